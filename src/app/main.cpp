// Shardfall: command line, backends, the app loop.
#include <CLI/CLI.hpp>
#include <malloc.h>

#include <cstdio>
#include <iostream>
#include <memory>

#include "app/GameSetup.h"
#include "app/Inspect.h"
#include "menu/GameIcon.h"
#include "platform/App.h"
#include "platform/CommandLine.h"
#include "platform/Debug.h"
#include "platform/ErrorDialog.h"
#include "platform/SceneManager.h"
#include "platform/audio/AudioModule.h"
#include "platform/input/InputModule.h"
#include "platform/persist/PersistenceModule.h"
#include "platform/render/RenderModule.h"
#include "platform/services/ServicesModule.h"
#include "platform/ui/UiSystem.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's view of the data folder, the same document as --inspect prints (for the browser test and
// for support).
extern "C" EMSCRIPTEN_KEEPALIVE const char* shardfall_inspect(const char* dir) {
    static std::string text;
    text = InspectDataFolder(dir ? dir : "/data");
    return text.c_str();
}
#endif

int main(int argc, char** argv) {
    // Big blocks (painter buffers, music loops) get pages of their own that go back to the system when
    // freed; glibc's sliding threshold would otherwise keep them in the heap after the first one is freed.
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    engine::AppOptions options;
    GameFlags flags;
    auto parsed = engine::ParseCommandLine(argc, argv, options, [&flags](CLI::App& cli) { AddGameFlags(cli, flags); });
    if (parsed.kind == engine::CommandLineResult::Help) {
        std::cout << parsed.message;
        return 0;
    }
    if (parsed.kind == engine::CommandLineResult::Error) {
        std::cerr << parsed.message << "\n";
        return parsed.exitCode();
    }
    std::string flagError = CheckGameFlags(flags, options);
    if (!flagError.empty()) {
        std::cerr << "shardfall: " << flagError << " (see --help)\n";
        return 2;
    }
    if (!flags.writeIcon.empty()) {
        std::string error;
        if (!GameIcon::Write(flags.writeIcon, &error)) {
            std::cerr << "shardfall: cannot write the icon to '" << flags.writeIcon << "': " << error << "\n";
            return 1;
        }
        return 0;
    }

    // A headless bot run is a simulation: a steady 60 frames per simulated second, however fast the
    // machine runs them.
    if (flags.autoplay && options.headless && options.fixedDt <= 0) options.fixedDt = 1.0f / 60.0f;
    // The content check draws nothing: no window, and none of the graphics driver's own allocations.
    if (flags.checkContent) options.headless = true;

    engine::PersistenceModule::Options persistOptions;
    persistOptions.dataDir = options.dataDir;
    if (flags.inspect) {
        // Reads only: creates no key and no preference file in the folder.
        std::string dir = options.dataDir;
        if (dir.empty()) dir = engine::DataFolder::Resolve().path().string();
        std::cout << InspectDataFolder(dir) << "\n";
        return 0;
    }

    std::string error;
    auto persistence = engine::PersistenceModule::Create(persistOptions, error);
    if (!persistence) {
        std::cerr << "shardfall: " << error << "\n";
        return 1;
    }
    options.dataDir = persistence->folder().path().string();

    // On the heap: in the browser main returns while the game goes on.
    auto app = std::make_unique<engine::App>(options);
    app->AddModule(std::make_unique<engine::InputModule>());
    app->AddModule(std::make_unique<engine::UiSystem>());
    app->AddModule(engine::ServicesModule::MakeLocal(persistence->folder().path(), ServiceSettingsFor(options, flags)));
    app->AddModule(std::move(persistence));
    app->AddModule(std::make_unique<engine::AudioModule>(*app, engine::AudioMode::Auto));
    app->AddModule(std::make_unique<engine::RenderModule>(options));

    std::string setupError = SetUpGame(*app, options, flags);
    if (!setupError.empty()) {
        std::cerr << "shardfall: " << setupError << "\n";
        // Broken game data: a player who started the game from a menu sees no terminal.
        if (!options.headless && setupError.rfind("cannot start", 0) == 0)
            engine::ShowErrorDialog("Shardfall cannot start", setupError);
        return setupError.rfind("unknown scene", 0) == 0 ? 2 : 1;
    }
#ifdef __EMSCRIPTEN__
    engine::App* running = app.release();  // lives as long as the page
    running->RunInBrowser([running, flags](int code) { return FinishGame(*running, flags, code); });
    return 0;
#else
    int code = app->Run();
    code = FinishGame(*app, flags, code);
    return code;
#endif
}
