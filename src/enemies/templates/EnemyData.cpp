/*
 * Turns the tuning JSON into a checked table and serves entries by name. Parse reads the records
 * and tests each number against Fields(), throwing at the first fault; Check returns that fault as
 * text, while Table logs it and carries on with an empty table. Get searches the table and falls
 * back to default entries held in a second map. Both stores are static and unlocked, and Reset and
 * Use clear or replace them together.
 */
#include "enemies/templates/EnemyData.h"

#include <fmt/format.h>

#include <map>
#include <set>

#include "core/RecordJson.h"
#include "platform/Debug.h"
#include "platform/Resources.h"

namespace {

// Each member pointer produces its own plain function, which fits the get pointer in Field and
// lets int and float members be checked through one double interface.
template <auto Member>
double Read(const EnemyTuning& t) {
    return static_cast<double>(t.*Member);
}

}  // namespace

const std::vector<EnemyData::Field>& EnemyData::Fields() {
    static const std::vector<Field> fields = {
        {"health", 1, 1000000, "maximum health", &Read<&EnemyTuning::health>},
        {"damage", 0, 10000, "contact damage and the damage of the enemy's bullets", &Read<&EnemyTuning::damage>},
        {"speed", 0, 2000,
         "walkers: walkSpeed, units per physics step x 1/step (100 walks 2 units/s); flyers: units/s; "
         "chaser: push force; drifter: units/s",
         &Read<&EnemyTuning::speed>},
        {"bodyRadius", 0.05, 5, "radius of the body collider, world units", &Read<&EnemyTuning::bodyRadius>},
        {"scanRadius", 0, 6, "radius of the contact-damage circle (0: no contact damage)",
         &Read<&EnemyTuning::scanRadius>},
        {"shotInterval", 0, 60, "seconds between the shooter's shot cycles (0: the template has no timed shooter)",
         &Read<&EnemyTuning::shotInterval>},
        {"range", 0, 30,
         "pacing range right of the start / waypoint spread / wander half-size / detection radius",
         &Read<&EnemyTuning::range>},
        {"critChance", 0, 1, "chance of the enemy-side crit, 0..1", &Read<&EnemyTuning::critChance>},
        {"critBonus", 0, 10, "enemy-side crit bonus as a fraction of the hit", &Read<&EnemyTuning::critBonus>},
    };
    return fields;
}

EnemyDataFile EnemyData::Parse(const std::string& text) {
    // Throws on every call, so the code after a failed test can rely on the condition it tested.
    auto fail = [](const std::string& where, const std::string& what) {
        throw RecordError(fmt::format("{}: {}: {}", kFile, where, what));
    };
    nlohmann::ordered_json doc;
    try {
        doc = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::exception& e) {  // syntax, and numbers past the double range (1e999)
        throw RecordError(fmt::format("{}: not valid JSON: {}", kFile, e.what()));
    }
    EnemyDataFile file;
    try {
        file = ReadRecord<EnemyDataFile>(doc, ReadMode::Strict);
    } catch (const RecordError& e) {
        throw RecordError(fmt::format("{}: {}", kFile, e.what()));
    }
    if (file.enemies.empty()) fail("enemies", "no entries");
    // Names must be unique because Get stops at the first match and a second entry would never be
    // used.
    std::set<std::string> seen;
    for (size_t i = 0; i < file.enemies.size(); ++i) {
        const EnemyTuning& t = file.enemies[i];
        const std::string at = fmt::format("enemies[{}]", i);
        if (t.name.empty()) fail(at + ".name", "empty");
        if (!seen.insert(t.name).second) fail(at + ".name", fmt::format("'{}' is listed twice", t.name));
        for (const Field& f : Fields()) {
            double v = f.get(t);
            // Both limits are inclusive. The comparisons are negated so that a NaN, which compares
            // false with everything, is rejected instead of slipping through.
            if (!(v >= f.min)) fail(at + "." + f.name, fmt::format("{} is below {}", v, f.min));
            if (!(v <= f.max)) fail(at + "." + f.name, fmt::format("{} is above {}", v, f.max));
        }
    }
    return file;
}

// Parses the file afresh and discards the result, leaving the shared table untouched. Since Parse
// stops at its first fault, a bad file gives one line.
std::vector<std::string> EnemyData::Check() {
    std::string error;
    auto text = engine::Resources::LoadDataFile(kFile, &error);
    if (!text) return {fmt::format("{}: {}", kFile, error)};
    try {
        Parse(*text);
    } catch (const RecordError& e) {
        return {e.what()};
    }
    return {};
}

namespace {
// Defaults handed out for names the table lacks, kept per name so each is reported once.
std::map<std::string, EnemyTuning>& Fallbacks() {
    // References into a std::map survive later insertions, so Get can hand out its entries while
    // new names are still being added.
    static std::map<std::string, EnemyTuning> fallbacks;
    return fallbacks;
}
}  // namespace

std::shared_ptr<EnemyDataFile>& EnemyData::Current() {
    static std::shared_ptr<EnemyDataFile> current;
    return current;
}

const EnemyDataFile& EnemyData::Table() {
    auto& current = Current();
    if (current) return *current;
    // The empty table is installed before loading, so a failed load is not tried, or logged, again
    // on the next call.
    current = std::make_shared<EnemyDataFile>();
    std::string error;
    auto text = engine::Resources::LoadDataFile(kFile, &error);
    if (!text) {
        engine::Debug::LogError(fmt::format("{}: {}; enemies use their construction defaults", kFile, error));
        return *current;
    }
    try {
        *current = Parse(*text);
    } catch (const RecordError& e) {
        // Parse throws before the assignment happens, so the table stays empty rather than half
        // filled.
        engine::Debug::LogError(std::string(e.what()) + "; enemies use their construction defaults");
    }
    return *current;
}

const EnemyTuning& EnemyData::Get(const std::string& name) {
    const EnemyDataFile& table = Table();
    for (const EnemyTuning& t : table.enemies)
        if (t.name == name) return t;
    // An entry is inserted only if the name is new; added is then true, and this first request is
    // the one that logs.
    auto [it, added] = Fallbacks().try_emplace(name);
    if (added) {
        it->second.name = name;
        engine::Debug::LogError(fmt::format("{}: no entry for '{}'; it uses the construction defaults", kFile, name));
    }
    return it->second;
}

// References obtained from Table or Get must not be kept across this call, or across Use, as their
// storage may be freed.
void EnemyData::Reset() {
    Current().reset();
    Fallbacks().clear();
}

void EnemyData::Use(EnemyDataFile table) {
    Current() = std::make_shared<EnemyDataFile>(std::move(table));
    Fallbacks().clear();
}
