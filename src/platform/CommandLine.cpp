/*
 * Fills AppOptions from argv and reports whether to run, print help or stop with an error. Flags
 * and plain text options are bound straight to out, while numbers, the size and the log level are
 * first read into local strings. The arguments are tidied, parsed by CLI11, and then each value is
 * checked and copied. The checks that compare options with each other come after the single values
 * they need. The first failure ends the work, so later options are not looked at.
 */
#include "platform/CommandLine.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <filesystem>
#include <vector>
#include <regex>

#include "platform/Debug.h"

namespace engine {

// out should arrive with its defaults: options that were not given leave their fields alone, and
// the later checks read those fields. After an Error some fields may already hold new values, so
// don't start the app with it.
CommandLineResult ParseCommandLine(int argc, const char* const* argv, AppOptions& out,
                                   const std::function<void(CLI::App&)>& extraOptions) {
    CLI::App cli{"Shardfall: a side-view action shooter.", "shardfall"};
    cli.set_help_flag("-h,--help", "Print this help and exit");
    std::string size, logLevel, fixedDt, frames, atFrame, seed;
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
    // Runs outside the try block, so a clash with a name added above throws CLI11's construction
    // error to the caller instead of giving an Error result. Variables bound here must live until
    // the parse below is done.
    if (extraOptions) extraOptions(cli);

    CommandLineResult result;
    // Fills the shared result and returns a copy, so each check can report and leave in one
    // statement.
    auto fail = [&](const std::string& m) {
        result.kind = CommandLineResult::Error;
        result.message = "shardfall: " + m + " (see --help)";
        return result;
    };
    // Numbers are read as text and checked here, so a negative or odd value gets a plain message.
    std::vector<std::string> args;
    // Starts at 1 to skip the program name. A null entry becomes empty text, because building a
    // std::string from null is undefined.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    // Writing the bound as i + 1 keeps it right for an empty list, where size() - 1 would wrap to
    // a huge number.
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        // "--frames -1" would read the value as an option: glue values that start with '-' to their flag.
        static const char* const kValued[] = {"--frames", "--fixed-dt", "--seed", "--at-frame", "--size"};
        // Only '-' followed by a digit or '.' counts as a value. "--frames -1" becomes
        // "--frames=-1" and later fails the range check with its own message, while "--frames
        // --headless" stays two options and is reported as a missing value.
        for (const char* f : kValued)
            if (args[i] == f && args[i + 1].size() > 1 && args[i + 1][0] == '-' &&
                (std::isdigit(static_cast<unsigned char>(args[i + 1][1])) || args[i + 1][1] == '.')) {
                args[i] += "=" + args[i + 1];
                // The value now lives in element i, so its old element must go or it would be
                // parsed again as a stray argument.
                args.erase(args.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                break;
            }
    }
    try {
        // CLI11's vector overload takes the arguments last first, as it pops them from the back.
        // The handlers below run from special to general: all the others derive from ParseError,
        // so that one has to stay last.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        result.kind = CommandLineResult::Help;
        result.message = cli.help();
        return result;
    } catch (const CLI::ExtrasError& e) {
        // The exception carries only a finished sentence, so the culprit is found by looking for
        // each argument's text in it. A leading '-' then decides between "unknown option" and
        // "unexpected argument".
        std::string extra;
        for (const auto& a : args)
            if (!a.empty() && std::string(e.what()).find(a) != std::string::npos) {
                extra = a;
                break;
            }
        if (!extra.empty() && extra[0] == '-') return fail("unknown option '" + extra + "'");
        return fail(extra.empty() ? std::string("unexpected arguments") : "unexpected argument '" + extra + "'");
    } catch (const CLI::ArgumentMismatch& e) {
        // The option's name is likewise picked out of the message. Flags added through
        // extraOptions are not in this list and get the general wording.
        std::string what = e.what();
        for (const char* f : {"--frames", "--fixed-dt", "--seed", "--at-frame", "--size", "--data-dir",
                              "--screenshot", "--scene", "--log-level"})
            if (what.find(f) != std::string::npos) return fail(std::string(f) + " needs a value");
        return fail("an option is missing its value");
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        // The error is promised as one line, so a closing line break is dropped.
        if (!what.empty() && what.back() == '\n') what.pop_back();
        return fail(what);
    }
    // A whole number in [min, max].
    auto whole = [](const std::string& text, long long min, long long max, long long& v) {
        // At most 18 characters, sign included, always fit in a long long, so stoll below cannot
        // overflow. A sign alone is refused, and "+5" gives 5. v is also set when the range check
        // fails, so use it only after true.
        if (text.empty() || text.size() > 18) return false;
        size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
        if (i == text.size()) return false;
        for (size_t k = i; k < text.size(); ++k)
            if (!std::isdigit(static_cast<unsigned char>(text[k]))) return false;
        v = std::stoll(text);
        return v >= min && v <= max;
    };
    long long n = 0;
    // count() tells an option given with empty text from one not given at all; the text alone
    // would be empty in both cases.
    if (cli.count("--frames")) {
        if (!whole(frames, 0, 1000000000, n))
            return fail("--frames takes a whole number of frames, 0 or more, got '" + frames + "'");
        out.frames = static_cast<int>(n);
    }
    if (cli.count("--data-dir")) {
        bool blank = out.dataDir.find_first_not_of(" \t") == std::string::npos;
        if (blank) return fail("--data-dir needs a folder, got an empty name");
    }
    if (!fixedDt.empty()) {
        try {
            size_t used = 0;
            float v = std::stof(fixedDt, &used);
            // used must reach the end of the text, so "0.02s" is refused although stof reads 0.02
            // from it. The range is written as a negated test so that NaN fails too. The throw
            // joins stof's own errors in the handler below, giving one message for all of them.
            if (used != fixedDt.size() || !(v > 0.0f && v <= 1.0f)) throw std::invalid_argument("range");
            out.fixedDt = v;
        } catch (const std::exception&) {
            return fail("--fixed-dt must be a number of seconds above 0 and at most 1, got '" + fixedDt + "'");
        }
    }
    if (cli.count("--seed")) {
        if (!whole(seed, 0, 999999999999999999LL, n))
            return fail("--seed takes a whole number, 0 or more, got '" + seed + "'");
        out.seed = static_cast<uint64_t>(n);
        // Lets the app tell a chosen seed of 0 from the default 0.
        out.seedGiven = true;
    }
    if (!size.empty()) {
        // Two to five digits a side keep stoi within int. The pattern checks only the form:
        // 99999x99999 passes here and is stopped by the limits below.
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
        if (!whole(atFrame, 1, 1000000000, n))
            return fail("--at-frame takes a frame number, 1 or more, got '" + atFrame + "'");
        out.screenshotFrame = static_cast<int>(n);
    }
    if (!out.screenshot.empty()) {
        // screenshotFrame is -1 unless a frame was chosen, and --at-frame accepts nothing below 1,
        // so a negative value means it was not given.
        if (out.screenshotFrame < 0) return fail("--screenshot needs --at-frame N");
        // A bare file name has an empty parent and means the current folder, so there is nothing
        // to look up.
        auto parent = std::filesystem::path(out.screenshot).parent_path();
        if (!parent.empty() && !std::filesystem::is_directory(parent))
            return fail("the folder of --screenshot does not exist: '" + parent.string() + "'");
        // A negative frames means no limit. With --frames 100, --at-frame 100 is accepted and 101
        // is refused, as that frame would not be run.
        if (out.frames >= 0 && out.frames < out.screenshotFrame)
            return fail("--at-frame " + std::to_string(out.screenshotFrame) + " is after the last frame (--frames " +
                        std::to_string(out.frames) + ")");
    } else if (out.screenshotFrame >= 0) {
        return fail("--at-frame needs --screenshot FILE");
    }
    if (!logLevel.empty()) {
        LogLevel l;
        if (!Debug::ParseLevel(logLevel, l)) return fail("unknown --log-level '" + logLevel + "'");
        // Takes effect at once for the whole process, not through out.
        Debug::SetLevel(l);
    }
    if (cli.count("--scene") && out.startScene.empty()) return fail("--scene needs a scene name");
    return result;
}

}  // namespace engine
