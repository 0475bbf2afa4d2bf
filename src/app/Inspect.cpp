/*
 * Builds one JSON document from a data folder: the preferences from a temporary copy of their
 * store, then the two save files through a read-only SaveKit. The helpers share one errors object,
 * add an entry under the name of the part that failed and still return a value, so one broken part
 * does not hide the others. The "error" field appears only when that object has entries.
 */
#include "app/Inspect.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/RecordJson.h"
#include "core/SaveGameControl.h"
#include "platform/persist/PreferenceStore.h"
#include "platform/persist/SaveKit.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// The store is read from a copy in a temporary folder: opening the real file could replay its journal,
// and a damaged one would be set aside. The data folder is never changed.
Json Preferences(const fs::path& dir, Json& errors) {
    Json prefs = Json::object();
    const fs::path file = dir / engine::PreferenceStore::kFileName;
    std::error_code ec;
    if (!fs::exists(file, ec)) return prefs;  // nothing stored yet: every value reads as its default
    std::string tmpl = (fs::temp_directory_path(ec) / "shardfall-inspect-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, hence the writable string; tmpl then holds
    // the real folder name.
    if (!::mkdtemp(tmpl.data())) {
        errors["preferences"] = "cannot make a temporary folder to read the preference file";
        return prefs;
    }
    const fs::path copyDir(tmpl);
    bool copied = fs::copy_file(file, copyDir / file.filename(), ec) && !ec;
    // Recent writes may still be only in the write-ahead log, so it is copied too, under its own
    // name so that it still matches the copied store. If the first copy failed this step is
    // skipped and ec keeps that error.
    if (const fs::path wal = file.string() + "-wal"; copied && fs::exists(wal, ec))
        copied = fs::copy_file(wal, copyDir / wal.filename(), ec) && !ec;
    if (!copied) {
        errors["preferences"] = "cannot read the preference file " + file.string() + ": " + ec.message();
    } else {
        // The store is local to this branch, so it is closed before remove_all deletes the folder
        // beneath it.
        engine::PreferenceStore store(copyDir / file.filename());
        // There is one error slot for the preferences, so a damage message from the folder scan
        // below replaces this one.
        if (!store.persistent())
            errors["preferences"] = "the preference file cannot be opened: " + file.string();
        for (const auto& e : store.Keys()) {
            switch (e.type) {
                case engine::PreferenceStore::Type::Int:
                    prefs[e.key] = e.intValue;
                    break;
                case engine::PreferenceStore::Type::Float:
                    prefs[e.key] = record_json::CleanDouble(e.floatValue);
                    break;
                case engine::PreferenceStore::Type::String:
                    prefs[e.key] = e.stringValue;
                    break;
            }
        }
        // A damaged store was set aside in the copy and started fresh there: say so.
        for (auto& entry : fs::directory_iterator(copyDir, ec))
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
                errors["preferences"] = "the preference file is damaged: " + file.string();
    }
    fs::remove_all(copyDir, ec);
    return prefs;
}

engine::SaveKit::Options KeyOptions(const fs::path& dir) {
    engine::SaveKit::Options o;
    o.dataFolder = dir;
    // A missing or damaged key is an error here, never a reason to make or mend one.
    o.readOnly = true;
    return o;
}

// Returns null on failure and puts the reason in errors under name. A missing file counts as an
// error here, whereas a missing preference file does not.
Json SaveFile(engine::SaveKit& kit, const fs::path& file, const char* name, Json& errors) {
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        errors[name] = "no such file: " + file.string();
        return nullptr;
    }
    Json doc;
    engine::SaveResult r = kit.Load(file, doc, true);
    if (r == engine::SaveResult::Success) return doc;
    std::string why = kit.LastMessage();
    // The kit's own message comes first, then this text for an empty file, and last the name of
    // the result code, so the reason is not left blank when the kit gave none.
    if (r == engine::SaveResult::EmptyData && why.empty()) why = "the file holds no data";
    errors[name] = why.empty() ? std::string(engine::ToString(r)) : why;
    return nullptr;
}

}  // namespace

std::string InspectDataFolder(const std::string& dataDir) {
    const fs::path dir(dataDir);
    Json out = Json::object();
    Json errors = Json::object();
    out["dataFolder"] = dataDir;
    std::error_code ec;
    if (dataDir.empty() || !fs::is_directory(dir, ec)) {
        errors["dataFolder"] = "not a folder: " + dataDir;
        // The usual fields are still written, as empty or null, so a reader finds the same keys
        // whether or not the folder exists.
        out["preferences"] = Json::object();
        out["PlayerData.json"] = nullptr;
        out["WeaponsData.json"] = nullptr;
        out["error"] = errors;
        return out.dump(2);
    }
    out["preferences"] = Preferences(dir, errors);
    engine::SaveKit kit(KeyOptions(dir));
    // Adding 1 skips the first character of the constant. It matters with the path operator, where
    // a name starting with a slash would replace dir instead of extending it.
    out["PlayerData.json"] =
        SaveFile(kit, dir / (SaveGameControl::kPlayerFile + 1), "PlayerData.json", errors);
    out["WeaponsData.json"] =
        SaveFile(kit, dir / (SaveGameControl::kWeaponFile + 1), "WeaponsData.json", errors);
    if (!errors.empty()) out["error"] = errors;
    return out.dump(2);
}
