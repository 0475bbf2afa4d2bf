#pragma once
// A headless app with the hub built in a scene, and a restart that keeps the data folder: what a player
// sees when the game is closed and opened again.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/GameManager.h"
#include "core/GameStorage.h"
#include "core/SaveGameControl.h"
#include "support/TestApp.h"

class HubFixture : public testing_support::AppFixture {
protected:
    // Builds the hub and runs its first frame (and its save component's load).
    GameManager* SpawnHub() {
        GameManager* hub = GameManager::Spawn(scene());
        StepFrames(1);
        return hub;
    }

    // A new process on the same data folder: every shared object and asset is made again.
    void Restart() {
        engine::AppOptions o;
        o.headless = true;
        o.fixedDt = frameDt;
        o.seed = 1;
        o.seedGiven = true;
        StartApp(o);
    }

    std::filesystem::path DataFile(const char* name) const { return std::filesystem::path(dataDir()) / name; }

    static std::string ReadBytes(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    // The decoded JSON of a save file, read the way the game reads it.
    nlohmann::ordered_json Decoded(const char* name) {
        nlohmann::ordered_json doc;
        engine::SaveResult r = GameStorage::Saves().Load(DataFile(name), doc, true);
        EXPECT_EQ(r, engine::SaveResult::Success) << GameStorage::Saves().LastMessage();
        return doc;
    }
};
