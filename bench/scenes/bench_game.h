// What the whole-game benchmarks share: the game as a player runs it (its own command line, modules and
// set-up), headless at the bot's 60 steps a second, on a fresh data folder in the temporary folder that
// goes when the benchmark ends.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/GameSetup.h"
#include "platform/App.h"
#include "platform/CommandLine.h"
#include "platform/audio/AudioModule.h"
#include "platform/input/InputModule.h"
#include "platform/persist/PersistenceModule.h"
#include "platform/render/RenderModule.h"
#include "platform/services/ServicesModule.h"
#include "platform/ui/UiSystem.h"

namespace bench {

inline std::string Env(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

class GameRun {
public:
    explicit GameRun(const char* name) : name_(name) {}

    // Makes the data folder and reads `args` as the game's command line, with --data-dir pointing at
    // the folder. 0 when ready, else the exit code (the reason is printed).
    int Prepare(std::vector<std::string> args) {
        namespace fs = std::filesystem;
        std::string dir = (fs::temp_directory_path() / (name_ + ".XXXXXX")).string();
        if (!mkdtemp(dir.data())) {
            std::perror((name_ + ": no temporary folder").c_str());
            return 1;
        }
        dataDir_ = dir;
        args.insert(args.begin(), name_);
        args.insert(args.end(), {"--data-dir", dataDir_});
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        auto parsed = engine::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options,
                                               [this](CLI::App& cli) { AddGameFlags(cli, flags); });
        if (parsed.kind != engine::CommandLineResult::Run) return Fail(parsed.message, 2);
        if (std::string e = CheckGameFlags(flags, options); !e.empty()) return Fail(e, 2);
        options.fixedDt = 1.0f / 60.0f;  // as the game's own headless bot run

        engine::PersistenceModule::Options persistOptions;
        persistOptions.dataDir = options.dataDir;
        std::string error;
        persistence_ = engine::PersistenceModule::Create(persistOptions, error);
        return persistence_ ? 0 : Fail(error, 1);
    }

    // Adds the game's modules in the game's order and sets the game up; a benchmark that keeps a handle
    // on the UI or the renderer hands its own in. False when the game could not be set up (printed).
    bool SetUp(engine::App& app, std::unique_ptr<engine::UiSystem> ui = nullptr,
               std::unique_ptr<engine::RenderModule> render = nullptr) {
        app.AddModule(std::make_unique<engine::InputModule>());
        app.AddModule(ui ? std::move(ui) : std::make_unique<engine::UiSystem>());
        app.AddModule(engine::ServicesModule::MakeLocal(persistence_->folder().path(),
                                                        ServiceSettingsFor(options, flags)));
        app.AddModule(std::move(persistence_));
        app.AddModule(std::make_unique<engine::AudioModule>(app, engine::AudioMode::Auto));
        app.AddModule(render ? std::move(render) : std::make_unique<engine::RenderModule>(options));
        if (std::string e = SetUpGame(app, options, flags); !e.empty()) return Fail(e, 1) == 0;
        return true;
    }

    // Removes the data folder, or with KEEP=1 prints where it is. Call it once the app is gone, so the
    // store's files are closed first.
    void Finish() const {
        if (Env("KEEP", "0") == "1") {
            std::printf("# data_dir=%s\n", dataDir_.c_str());
            return;
        }
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    const std::string& name() const { return name_; }

    engine::AppOptions options;
    GameFlags flags;

private:
    int Fail(const std::string& why, int code) const {
        std::fprintf(stderr, "%s: %s\n", name_.c_str(), why.c_str());
        return code;
    }

    std::string name_;
    std::string dataDir_;
    std::unique_ptr<engine::PersistenceModule> persistence_;
};

}  // namespace bench
