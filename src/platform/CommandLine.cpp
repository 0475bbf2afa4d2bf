#include "platform/CommandLine.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <regex>

#include "platform/Debug.h"

namespace engine {

CommandLineResult ParseCommandLine(int argc, const char* const* argv, AppOptions& out,
                                   const std::function<void(CLI::App&)>& extraOptions) {
    CLI::App cli{"Shardfall: a side-view action shooter.", "shardfall"};
    cli.set_help_flag("-h,--help", "Print this help and exit");
    std::string size, logLevel, fixedDt;
    int frames = -1, atFrame = -1;
    long long seed = -1;
    cli.add_flag("--headless", out.headless, "Run without a window or sound: offscreen renderer, silent audio");
    cli.add_option("--frames", frames, "Stop after N frames (N >= 0)");
    cli.add_option("--fixed-dt", fixedDt, "Advance the clock by S seconds every frame (0 < S <= 1), for repeatable runs");
    cli.add_option("--seed", seed, "Seed of the random numbers (N >= 0)");
    cli.add_option("--data-dir", out.dataDir, "Folder for preferences and save files (default: the per-user folder)");
    cli.add_option("--size", size, "Window or offscreen size as WxH, e.g. 1920x1080");
    cli.add_flag("--fullscreen", out.fullscreen, "Start in fullscreen");
    cli.add_option("--screenshot", out.screenshot, "Save a PNG of frame --at-frame to FILE");
    cli.add_option("--at-frame", atFrame, "Frame number for --screenshot (N >= 1)");
    cli.add_option("--scene", out.startScene, "Start in this scene instead of the start scene");
    cli.add_option("--log-level", logLevel, "trace, debug, info, warning, error or off (default info)");
    if (extraOptions) extraOptions(cli);

    CommandLineResult result;
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        result.kind = CommandLineResult::Help;
        result.message = cli.help();
        return result;
    } catch (const CLI::ParseError& e) {
        result.kind = CommandLineResult::Error;
        result.message = std::string("shardfall: ") + e.what() + " (see --help)";
        return result;
    }
    auto fail = [&](const std::string& m) {
        result.kind = CommandLineResult::Error;
        result.message = "shardfall: " + m + " (see --help)";
        return result;
    };
    if (cli.count("--frames")) {
        if (frames < 0) return fail("--frames must be 0 or more, got " + std::to_string(frames));
        out.frames = frames;
    }
    if (!fixedDt.empty()) {
        try {
            size_t used = 0;
            float v = std::stof(fixedDt, &used);
            if (used != fixedDt.size() || !(v > 0.0f && v <= 1.0f)) throw std::invalid_argument("range");
            out.fixedDt = v;
        } catch (const std::exception&) {
            return fail("--fixed-dt must be a number of seconds above 0 and at most 1, got '" + fixedDt + "'");
        }
    }
    if (cli.count("--seed")) {
        if (seed < 0) return fail("--seed must be 0 or more");
        out.seed = static_cast<uint64_t>(seed);
        out.seedGiven = true;
    }
    if (!size.empty()) {
        static const std::regex re(R"(^(\d{2,5})x(\d{2,5})$)");
        std::smatch m;
        if (!std::regex_match(size, m, re)) return fail("--size must look like 1920x1080, got '" + size + "'");
        int w = std::stoi(m[1]), h = std::stoi(m[2]);
        if (w < 160 || h < 90 || w > 7680 || h > 4320)
            return fail("--size must be between 160x90 and 7680x4320, got '" + size + "'");
        out.width = w;
        out.height = h;
    }
    if (cli.count("--at-frame")) {
        if (atFrame < 1) return fail("--at-frame must be 1 or more");
        out.screenshotFrame = atFrame;
    }
    if (!out.screenshot.empty()) {
        if (out.screenshotFrame < 0) return fail("--screenshot needs --at-frame N");
        auto parent = std::filesystem::path(out.screenshot).parent_path();
        if (!parent.empty() && !std::filesystem::is_directory(parent))
            return fail("the folder of --screenshot does not exist: '" + parent.string() + "'");
        if (out.frames >= 0 && out.frames < out.screenshotFrame)
            return fail("--at-frame " + std::to_string(out.screenshotFrame) + " is after the last frame (--frames " +
                        std::to_string(out.frames) + ")");
    } else if (out.screenshotFrame >= 0) {
        return fail("--at-frame needs --screenshot FILE");
    }
    if (!logLevel.empty()) {
        LogLevel l;
        if (!Debug::ParseLevel(logLevel, l)) return fail("unknown --log-level '" + logLevel + "'");
        Debug::SetLevel(l);
    }
    if (cli.count("--scene") && out.startScene.empty()) return fail("--scene needs a scene name");
    return result;
}

}  // namespace engine
