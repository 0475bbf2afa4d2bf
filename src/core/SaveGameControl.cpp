/*
 * Moves the player and weapon records between memory and two JSON files, with the same path for
 * each. Saving converts the shared asset to JSON and passes it to the store. Loading runs
 * ReadFile, then the loaded step, which calls Recover on an error, applies what was read list by
 * list, and saves again after an error. The file names and kind checks are set in Awake, so they
 * must be in place before Start runs the first loads. Every step adds to one text journal, and the
 * two mirror pointers show which list is in force.
 */
#include "core/SaveGameControl.h"

#include <fmt/format.h>

#include "core/DataAssets.h"
#include "core/EventDispatcher.h"
#include "core/GameManager.h"
#include "core/GameStorage.h"
#include "core/Wallet.h"
#include "platform/Debug.h"

using engine::SaveKit;
using engine::SaveResult;
using Json = nlohmann::ordered_json;

namespace {

// Leaves exactly one of the two fields filled: the list on success, or the problem text when the
// key is absent or the parse throws. Restore relies on that to choose between the list and the
// reason.
template <typename T>
void ReadList(const Json& doc, const char* key, SaveGameControl::ListRead<T>& out) {
    auto it = doc.find(key);
    if (it == doc.end()) {
        out.problem = "not in the file";
        return;
    }
    try {
        // Parsed into a local first, so an exception halfway through cannot leave a partial list
        // in the result.
        std::vector<T> v;
        record_json::FromJson(*it, key, ReadMode::Lenient, v);
        out.list = std::move(v);
    } catch (const RecordError& e) {
        out.problem = e.what();
    }
}

// What a good file holds: the record's own lists, so a swapped file, an empty object or another
// record counts as damaged instead of as a file with nothing in it.
std::string KindProblem(const Json& doc, const char* listKey, const char* otherKey) {
    // The checks run from outside in, because find by key only makes sense on an object. The
    // second key is checked for presence alone; its contents are left to ReadList, so a bad second
    // list does not condemn the whole file.
    if (!doc.is_object()) return std::string("expected an object, found ") + record_json::TypeOf(doc);
    auto it = doc.find(listKey);
    if (it == doc.end()) return std::string("no \"") + listKey + "\" list: not this file's record";
    if (!it->is_array()) return std::string("\"") + listKey + "\" is not a list";
    if (doc.find(otherKey) == doc.end()) return std::string("no \"") + otherKey + "\" list: not this file's record";
    return {};
}

std::string PlayerKind(const Json& doc) {
    return KindProblem(doc, "playerInfos", "rewards");
}

std::string WeaponKind(const Json& doc) {
    return KindProblem(doc, "weaponInfos", "armorInfos");
}

// Turns a parse exception into false plus a reason, so ReadFile can treat it like any other
// unusable file.
template <typename Temp>
bool ReadTemp(const Json& doc, Temp& out, std::string& error) {
    if (!doc.is_object()) {
        error = std::string("expected an object, found ") + record_json::TypeOf(doc);
        return false;
    }
    try {
        out = ReadRecord<Temp>(doc, ReadMode::Lenient);
    } catch (const RecordError& e) {
        error = e.what();
        return false;
    }
    return true;
}

// Faults have two weights here. A wrong kind or an unreadable main record fails the whole file and
// leads to Recover, while a fault in rewards is only noted in its ListRead and costs that list
// alone. ReadFile picks this overload or the weapon one by its File type.
bool Parse(const Json& doc, SaveGameControl::PlayerFile& out, std::string& error) {
    if (error = PlayerKind(doc); !error.empty()) return false;
    if (!ReadTemp(doc, out.temp, error)) return false;
    ReadList(doc, "rewards", out.rewards);
    return true;
}

bool Parse(const Json& doc, SaveGameControl::WeaponFile& out, std::string& error) {
    if (error = WeaponKind(doc); !error.empty()) return false;
    if (!ReadTemp(doc, out.temp, error)) return false;
    ReadList(doc, "armorInfos", out.armorInfos);
    ReadList(doc, "shardsGunInfos", out.shardsGunInfos);
    ReadList(doc, "shardsArmorInfos", out.shardsArmorInfos);
    return true;
}

// Returns an empty string when the list is absent, since Restore then reports the read problem
// instead. With 3 entries read and 4 configured it returns "3 entries, the configured list has 4".
template <typename T>
std::string CountProblem(const SaveGameControl::ListRead<T>& read, size_t configured) {
    if (!read.list || read.list->size() == configured) return {};
    return fmt::format("{} entries, the configured list has {}", read.list->size(), configured);
}

// Wraps a list that was already parsed with the main record, so that it can go through the same
// Restore as the separately parsed ones.
template <typename T>
SaveGameControl::ListRead<T> Present(const std::vector<T>& list) {
    SaveGameControl::ListRead<T> r;
    r.list = list;
    return r;
}

}  // namespace

void SaveGameControl::Awake() {
    if (!playerData) playerData = DataAssets::Player();
    if (!weaponsData) weaponsData = DataAssets::Weapons();
    const std::string folder = GameStorage::DataFolder().string();
    fullPath = folder + kPlayerFile;
    PathWeapon = folder + kWeaponFile;
    engine::Debug::Log("Path: " + fullPath);
    SaveKit& kit = GameStorage::Saves();
    // The kit gets the same test that Parse applies, so both judge a file's kind alike.
    kit.SetKindCheck(fullPath, PlayerKind);
    kit.SetKindCheck(PathWeapon, WeaponKind);
    RegisterSave();
}

void SaveGameControl::Start() {
    // Both mirrors start on the asset's own lists; the loads below may move them to an empty list
    // when no file can be used.
    playerInfos = &playerData->playerInfos;
    weaponInfos = &weaponsData->weaponInfos;
    LoadGameValues();
    LoadWeaponValues();
}

void SaveGameControl::RegisterSave() {
    auto& bus = Observer::EventDispatcher::Instance();
    bus.RegisterListener(EventID::SavePlayerData, Observer::Callback(this, &SaveGameControl::SaveGameValues));
    bus.RegisterListener(EventID::LoadPlayerData, Observer::Callback(this, &SaveGameControl::LoadGameValues));
    bus.RegisterListener(EventID::SaveWeaponData,
                         Observer::Callback(this, &SaveGameControl::SaveWeaponValues));
}

// ---- writing ----

template <typename Record>
SaveResult SaveGameControl::Write(const std::string& path, const Record& record, std::string& message) {
    Json doc;
    try {
        // Conversion can throw, and it does so before the store is called, so a record that cannot
        // be converted leaves the file untouched.
        doc = record;
    } catch (const std::exception& ex) {
        message = "cannot write the record for " + path + ": " + ex.what();
        return SaveResult::Error;
    }
    // Through the store's journal: inside a purchase or a claim the file commits with its values, and
    // a write that fails now is kept and tried again.
    SaveResult r = GameStorage::Get().SaveFile(path, doc, encrypt);
    message = r == SaveResult::Success ? "Saved " + path + (encrypt ? " (encrypted)" : "")
                                       : "not yet on the disk (kept and tried again): " +
                                             GameStorage::Saves().LastMessage();
    return r;
}

// Runs on the save event and also from DataWasLoaded, to write back what replaced a damaged file.
void SaveGameControl::SaveGameValues() {
    logText += "\nSave Started";
    // The run's coins go with the record they were earned beside.
    Wallet::Commit();
    std::string message;
    SaveResult r = Write(fullPath, *playerData, message);
    DataWasSaved(r, message);
}

void SaveGameControl::SaveWeaponValues() {
    logText += "\nSave Started";
    std::string message;
    SaveResult r = Write(PathWeapon, *weaponsData, message);
    WeaponDataWasSaved(r, message);
}

void SaveGameControl::DataWasSaved(SaveResult result, const std::string& message) {
    SavedNote(result, message, fullPath);
}

void SaveGameControl::WeaponDataWasSaved(SaveResult result, const std::string& message) {
    SavedNote(result, message, PathWeapon);
}

// Each result goes into the journal, but only Error also reaches the debug log.
void SaveGameControl::SavedNote(SaveResult result, const std::string& message, const std::string& path) {
    logText += "\nData Was Saved";
    logText += std::string("\nresult: ") + engine::ToString(result) + ", message: " + message;
    if (result == SaveResult::Error) {
        logText += "\nError saving data";
        engine::Debug::LogErrorf("Saving {} failed: {}", path, message);
    }
}

// ---- reading ----

template <typename File>
SaveResult SaveGameControl::ReadFile(const std::string& path, bool backup, std::optional<File>& out,
                                     std::string& message) {
    SaveKit& kit = GameStorage::Saves();
    Json doc;
    // The first load and the recovery share this function; the flag selects which of the two files
    // is read and named in messages.
    SaveResult r = backup ? kit.LoadBackup(path, doc, encrypt) : kit.Load(path, doc, encrypt);
    message = kit.LastMessage();
    const std::filesystem::path file = backup ? SaveKit::BackupPath(path) : std::filesystem::path(path);
    std::error_code ec;
    // A file that is there but holds nothing (cut to zero bytes, a JSON null) is damaged, not new.
    if (r == SaveResult::EmptyData && std::filesystem::exists(file, ec)) {
        message = file.string() + " holds no data";
        return SaveResult::Error;
    }
    // Gone while its backup is still there: not a new install, a lost generation.
    if (r == SaveResult::EmptyData && !backup && std::filesystem::exists(SaveKit::BackupPath(path), ec)) {
        message = path + " is missing";
        return SaveResult::Error;
    }
    // For the main file, EmptyData that gets this far means neither it nor its backup was found,
    // which the callers treat as a fresh start. For the backup it means there is none.
    if (r != SaveResult::Success) return r;
    // Parsed into a local so that the caller's optional stays empty unless the whole read
    // succeeds.
    File f;
    std::string error;
    if (!Parse(doc, f, error)) {
        message = (backup ? SaveKit::BackupPath(path).string() : path) +
                  " does not hold the expected record: " + error;
        return SaveResult::Error;
    }
    out = std::move(f);
    return r;
}

// Called only after a load error. It has to run before the caller saves again, because that save
// goes to the same path. An empty return tells the caller to go on with the configured data.
template <typename File>
std::optional<File> SaveGameControl::Recover(const std::string& path, const std::string& why) {
    SaveKit& kit = GameStorage::Saves();
    // Keep the unreadable file out of the way of the next save; it may still be mended by hand.
    std::error_code ec;
    // The main file may simply be missing while its backup exists; then there is nothing to set
    // aside and neither warning below applies.
    const bool there = std::filesystem::exists(path, ec);
    std::filesystem::path aside = there ? kit.SetAside(path) : std::filesystem::path();
    engine::Debug::LogWarningf("{} cannot be read: {}", path, why);
    // An empty path from SetAside is taken as failure; recovery still goes on.
    if (there && aside.empty())
        Warn(path, "Unreadable save file could not be kept aside: " + kit.LastMessage());
    else if (there)
        Warn(path, "Unreadable save file kept aside as " + aside.string());
    std::optional<File> out;
    std::string message;
    SaveResult r = ReadFile(path, true, out, message);
    // In the player's words: what the file holds.
    const std::string what = path == fullPath ? "your run and missions" : "your weapons and shards";
    if (r == SaveResult::Success) {
        Warn(path, "Restored from the last good backup " + SaveKit::BackupPath(path).string());
        GameStorage::Notices().Restored(what);
        return out;
    }
    if (r == SaveResult::EmptyData)
        Warn(path, "No backup to restore from -> going on with the configured data");
    else
        Warn(path, "The backup cannot be used either (" + message + ") -> going on with the configured data");
    GameStorage::Notices().StartedAfresh(what);
    return std::nullopt;
}

void SaveGameControl::LoadGameValues() {
    logText += "\nLoad Started (File): " + fullPath;
    std::optional<PlayerFile> file;
    std::string message;
    SaveResult r = ReadFile(fullPath, false, file, message);
    // The pointer refers to the local optional, so it is good only during this call. It is null
    // when nothing was read.
    DataWasLoaded(file ? &*file : nullptr, r, message);
}

void SaveGameControl::LoadWeaponValues() {
    logText += "\nLoad Started (File): " + PathWeapon;
    std::optional<WeaponFile> file;
    std::string message;
    SaveResult r = ReadFile(PathWeapon, false, file, message);
    WeaponDataWasLoaded(file ? &*file : nullptr, r, message);
}

// Three outcomes: Success applies the data passed in, Error applies the backup if Recover found
// one, and EmptyData applies nothing. For example, with the main file gone but a good backup
// present, ReadFile reports Error, Recover returns the backup's contents, they are applied, and
// the save at the end creates the main file again.
void SaveGameControl::DataWasLoaded(const PlayerFile* data, SaveResult result, const std::string& message) {
    logText += "\nData Was Loaded";
    logText += std::string("\nresult: ") + engine::ToString(result) + ", message: " + message;
    std::optional<PlayerFile> recovered;
    if (result == SaveResult::Error) recovered = Recover<PlayerFile>(fullPath, message);
    const PlayerFile* use = result == SaveResult::Success ? data : (recovered ? &*recovered : nullptr);
    if (use) {
        ApplyPlayerFile(*use);
    } else {
        // The asset keeps its configured lists; they reach the file with the next save.
        logText += "\nNo Data File Found -> Creating new data...";
        // Readers of the mirror see zero entries, which sets this case apart from a loaded file,
        // while the asset itself is not changed.
        playerInfos = &emptyPlayerInfos_;
    }
    engine::Debug::Log(engine::ToString(result));
    // What replaced a damaged file is written back at once, so a quit now keeps it.
    if (result == SaveResult::Error) SaveGameValues();
}

// Follows the same three outcomes as DataWasLoaded, with the weapon asset and its own empty list.
void SaveGameControl::WeaponDataWasLoaded(const WeaponFile* data, SaveResult result,
                                          const std::string& message) {
    logText += "\nData Was Loaded";
    logText += std::string("\nresult: ") + engine::ToString(result) + ", message: " + message;
    std::optional<WeaponFile> recovered;
    if (result == SaveResult::Error) recovered = Recover<WeaponFile>(PathWeapon, message);
    const WeaponFile* use = result == SaveResult::Success ? data : (recovered ? &*recovered : nullptr);
    if (use) {
        ApplyWeaponFile(*use);
    } else {
        logText += "\nNo Data File Found -> Creating new data...";
        weaponInfos = &emptyWeaponInfos_;
    }
    engine::Debug::Log(engine::ToString(result));
    // EmptyData does not write anything here; the file first appears with the next requested save.
    if (result == SaveResult::Error) SaveWeaponValues();
}

// Replaces the target whole or not at all. Assigning into the existing vector keeps the mirror
// pointers valid, but pointers or iterators to its elements may not survive.
template <typename T>
void SaveGameControl::Restore(const char* file, const char* name, std::vector<T>& target,
                              const ListRead<T>& read, const std::string& shapeProblem) {
    // A missing list takes precedence, so its read problem is reported and the shape text is
    // ignored.
    std::string why = !read.list ? read.problem : shapeProblem;
    if (!why.empty()) {
        Warn(file, fmt::format("{} not restored ({}) -> keeping the configured list", name, why));
        return;
    }
    target = *read.list;
}

void SaveGameControl::ApplyPlayerFile(const PlayerFile& f) {
    // This list was parsed with the main record, so only its count can still reject it. The count
    // is compared with what the asset holds now, before Restore overwrites it.
    auto infos = Present(f.temp.playerInfos);
    Restore(fullPath.c_str(), "playerInfos", playerData->playerInfos, infos,
            CountProblem(infos, playerData->playerInfos.size()));
    playerInfos = &playerData->playerInfos;
    std::string shape;
    // The shape can be checked only on a list that was read; otherwise the text stays empty and
    // Restore uses the read problem.
    if (f.rewards.list)
        shape = DataAssets::RewardsShapeProblem(*f.rewards.list, playerData->rewards.size(),
                                                DataAssets::Waves()->waveInfos.size());
    Restore(fullPath.c_str(), "rewards", playerData->rewards, f.rewards, shape);
    RefreshHub();
}

// Each list is judged separately. If armorInfos is absent, CountProblem returns nothing, Restore
// warns "not in the file", and the guns and both shard lists are still restored.
void SaveGameControl::ApplyWeaponFile(const WeaponFile& f) {
    WeaponsData& w = *weaponsData;
    auto guns = Present(f.temp.weaponInfos);
    Restore(PathWeapon.c_str(), "weaponInfos", w.weaponInfos, guns, CountProblem(guns, w.weaponInfos.size()));
    weaponInfos = &w.weaponInfos;
    Restore(PathWeapon.c_str(), "armorInfos", w.armorInfos, f.armorInfos,
            CountProblem(f.armorInfos, w.armorInfos.size()));
    Restore(PathWeapon.c_str(), "shardsGunInfos", w.shardsGunInfos, f.shardsGunInfos,
            CountProblem(f.shardsGunInfos, w.shardsGunInfos.size()));
    Restore(PathWeapon.c_str(), "shardsArmorInfos", w.shardsArmorInfos, f.shardsArmorInfos,
            CountProblem(f.shardsArmorInfos, w.shardsArmorInfos.size()));
    RefreshHub();
}

// Runs after the lists are replaced, so the hub's caches are rebuilt from the new contents. It
// does nothing without a hub, or when the hub holds other assets than this component.
void SaveGameControl::RefreshHub() {
    GameManager* hub = GameManager::Instance;
    if (hub && hub->playerData == playerData && hub->weaponsData == weaponsData) hub->RefreshCaches();
}

void SaveGameControl::Note(const std::string& line) {
    logText += "\n" + line;
}

void SaveGameControl::Warn(const std::string& path, const std::string& line) {
    Note(line);
    engine::Debug::LogWarning(path + ": " + line);
}

// ---- clearing ----

void SaveGameControl::Clear() {
    // Deletes the file only; the record in memory stays, so a later save writes the file again.
    GameStorage::Saves().Delete(fullPath);
    logText += "\nClear";
}

void SaveGameControl::Clear2() {
    GameStorage::Saves().Delete(PathWeapon);
    logText += "\nClear";
}
