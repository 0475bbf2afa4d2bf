// The data tables under assets/data: every input must either load or be refused with a RecordError
// naming the file and the field. Anything else escaping (another exception, a crash, undefined
// behaviour) is a finding.
#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/DataAssets.h"
#include "enemies/templates/EnemyData.h"
#include "services/AdsSettings.h"

namespace {

template <typename F>
void Refused(F&& parse) {
    try {
        parse();
    } catch (const RecordError&) {
    }
}

void CheckWaves(const WaveData& d) {
    for (const WaveInfo& w : d.waveInfos) {
        for (float e : w.ExpToPassLv)
            if (!std::isfinite(e) || !(e > 0)) fuzz_support::Violated("ExpToPassLv accepted a bad value");
        for (const auto& p : w.playerPos)
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                fuzz_support::Violated("playerPos accepted a non-finite position");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::QuietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    Refused([&] { CheckWaves(DataAssets::ParseWaveData(text)); });
    // The player table is checked against the wave count; a few counts cover the shape rules.
    for (size_t waves : {size_t{1}, size_t{5}}) Refused([&] { DataAssets::ParsePlayerData(text, waves); });
    Refused([&] { DataAssets::ParseWeaponsData(text); });
    Refused([&] { EnemyData::Parse(text); });
    AdsSettings settings;
    std::vector<std::string> problems;
    if (!AdsSettings::Parse(text, settings, problems) && problems.empty())
        fuzz_support::Violated("services.json refused without a reason");
    return 0;
}
