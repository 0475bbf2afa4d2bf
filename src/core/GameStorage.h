#pragma once
// Where the game keeps its preferences and save files: the running app's persistence module, or, when
// the app was started without one (tests, tools), one made for the app's data folder that lives as
// long as the app does.
#include <filesystem>

#include "platform/persist/PersistenceModule.h"

class GameStorage {
public:
    // Throws std::runtime_error when the data folder cannot be used.
    static engine::PersistenceModule& Get();
    static engine::PreferenceStore& Prefs() { return Get().prefs(); }
    static engine::SaveKit& Saves() { return Get().saves(); }
    static const std::filesystem::path& DataFolder() { return Get().folder().path(); }
};
