// The save decoder: the bytes of a save file, plain or sealed, read through the save kit and into the
// records a load restores (the run records, the weapon list and the lists a save carries beside them).
// A file either loads, or is refused as Error / EmptyData with a message; a RecordError names the
// field. Any other exception, a crash or undefined behaviour is a finding. A record that loads must
// save and load again to the same document.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/PlayerData.h"
#include "core/WeaponsData.h"
#include "platform/persist/SaveKit.h"

namespace {

using Json = nlohmann::ordered_json;

// The fixed key the corpus's sealed files were made with (fuzz/corpus/README.md); a setting of this
// tool only, never a key of the game.
constexpr const char* kFuzzKey = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

engine::SaveKit& Kit() {
    static std::unique_ptr<engine::SaveKit> kit = [] {
        engine::SaveKit::Options o;
        o.dataFolder = fuzz_support::Scratch().path();
        o.hexKey = kFuzzKey;
        o.useEnvironment = false;
        return std::make_unique<engine::SaveKit>(o);
    }();
    return *kit;
}

template <typename R>
void ReadAs(const Json& doc) {
    try {
        R r = ReadRecord<R>(doc, ReadMode::Lenient);
        // What loads writes back to something that loads the same.
        Json again = WriteRecord(r);
        R r2 = ReadRecord<R>(again, ReadMode::Lenient);
        if (WriteRecord(r2) != again) fuzz_support::Violated("a loaded record does not survive a save");
    } catch (const RecordError&) {
    }
}

template <typename T>
void ReadList(const Json& doc, const char* key) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    try {
        std::vector<T> v;
        record_json::FromJson(*it, key, ReadMode::Lenient, v);
    } catch (const RecordError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::QuietLog();
    const std::filesystem::path file = fuzz_support::Scratch().path() / "PlayerData.json";
    fuzz_support::WriteFile(file, data, size);
    engine::SaveKit& kit = Kit();
    Json doc;
    const engine::SaveResult r = kit.Load(file, doc, true);
    if (r != engine::SaveResult::Success) {
        if (kit.LastMessage().empty()) fuzz_support::Violated("a refused load says nothing");
        return 0;
    }
    if (doc.is_object()) {
        ReadAs<PlayerDataTemp>(doc);
        ReadAs<WeaponDataTemp>(doc);
        ReadList<Rewards>(doc, "rewards");
        ReadList<ArmorInfo>(doc, "armorInfos");
        ReadList<ShardGun>(doc, "shardsGunInfos");
        ReadList<ShardArmor>(doc, "shardsArmorInfos");
    }
    return 0;
}
