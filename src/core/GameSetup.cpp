#include "core/GameSetup.h"

#include <CLI/CLI.hpp>

#include "core/StartScene.h"
#include "platform/Debug.h"
#include "platform/SceneManager.h"

void AddGameFlags(CLI::App& cli, GameFlags& flags) {
    cli.add_flag("--inspect", flags.inspect,
                 "Print the data folder's preferences and save files as one JSON document, then exit");
    cli.add_flag("--dev", flags.dev, "Show the developer strip (boss and video test entries) in the menu");
}

std::string CheckGameFlags(const GameFlags& flags, const engine::AppOptions& options) {
    if (flags.inspect && (!options.screenshot.empty() || !options.startScene.empty()))
        return "--inspect prints the data folder and exits; it takes no --scene or --screenshot";
    return {};
}

engine::LocalAdSettings ServiceSettingsFor(const engine::AppOptions& options, const GameFlags&) {
    engine::LocalAdSettings s;
    s.seed = options.seedGiven ? options.seed : 1;
    return s;
}

std::string SetUpGame(engine::App&, const engine::AppOptions& options, const GameFlags&) {
    RegisterGameScenes();
    auto& sm = engine::SceneManager::Get();
    std::string first = options.startScene;
    if (first.empty()) first = kStartSceneName;
    if (sm.BuildIndexOf(first) < 0) {
        std::string names;
        for (int i = 0; i < sm.sceneCountInBuildSettings(); ++i) {
            if (i) names += ", ";
            names += sm.SceneNameAt(i);
        }
        return "unknown scene '" + first + "' (scenes: " + names + ")";
    }
    sm.LoadImmediately(first);
    return {};
}

int FinishGame(engine::App&, const GameFlags&, int code) { return code; }
