/*
 * Passes argument lists to ParseCommandLine and checks the kind of result, the exit code, the
 * message and the options filled in. Good input gives Run, bad input gives Error with code 2 and a
 * single line of text, and a request for help gives code 0. The log level is set on Debug for the
 * whole process, not in the options, so it outlasts the test that changes it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/CommandLine.h"
#include "platform/Debug.h"

using namespace engine;

namespace {
CommandLineResult Parse(std::vector<const char*> args, AppOptions& o) {
    // The parser expects the program's name first, as in main. Unlike main's argv, no null pointer
    // follows the last entry, so the count alone marks the end.
    args.insert(args.begin(), "shardfall");
    return ParseCommandLine(static_cast<int>(args.size()), args.data(), o);
}
}  // namespace

TEST(CommandLineTest, GoodValuesFillTheOptions) {
    AppOptions o;
    auto r = Parse({"--headless", "--frames", "120", "--fixed-dt", "0.02", "--seed", "7", "--size", "800x450",
                    "--screenshot", "shot.png", "--at-frame", "60", "--scene", "MainGame", "--log-level", "warning"},
                   o);
    ASSERT_EQ(r.kind, CommandLineResult::Run) << r.message;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_FLOAT_EQ(o.fixedDt, 0.02f);
    EXPECT_TRUE(o.seedGiven);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 450);
    EXPECT_EQ(o.screenshotFrame, 60);
    EXPECT_EQ(o.startScene, "MainGame");
    EXPECT_EQ(Debug::Level(), LogLevel::Warning);
    // Puts the shared level back so that later tests log as usual.
    Debug::SetLevel(LogLevel::Info);
}

TEST(CommandLineTest, BadValuesGiveOneLineAndExitCode2) {
    struct Case {
        std::vector<const char*> args;
        const char* fragment;
    };
    // --screenshot and --at-frame need each other, so each is tried alone. With 10 frames to run,
    // a shot at frame 20 would never be taken and is refused as well.
    const Case cases[] = {
        {{"--frames", "-3"}, "--frames"},
        {{"--frames", "ten"}, "frames"},
        {{"--fixed-dt", "0"}, "--fixed-dt"},
        {{"--fixed-dt", "abc"}, "--fixed-dt"},
        {{"--size", "800"}, "--size"},
        {{"--size", "20x20"}, "between"},
        {{"--screenshot", "a.png"}, "--at-frame"},
        {{"--at-frame", "5"}, "--screenshot"},
        {{"--screenshot", "/no/such/folder/a.png", "--at-frame", "2"}, "does not exist"},
        {{"--frames", "10", "--screenshot", "a.png", "--at-frame", "20"}, "after the last frame"},
        {{"--log-level", "loud"}, "--log-level"},
        {{"--bogus"}, "unknown option '--bogus'"},
        // Negative numbers are read as values, not as options, and get a plain message.
        {{"--frames", "-1"}, "--frames takes a whole number of frames, 0 or more, got '-1'"},
        {{"--frames=-1"}, "got '-1'"},
        {{"--seed", "-5"}, "--seed takes a whole number"},
        {{"--at-frame", "0", "--screenshot", "a.png"}, "--at-frame takes a frame number"},
        {{"--frames"}, "--frames needs a value"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--data-dir", "  "}, "--data-dir needs a folder"},
    };
    for (const Case& c : cases) {
        AppOptions o;
        auto r = Parse(c.args, o);
        EXPECT_EQ(r.kind, CommandLineResult::Error) << c.args[0];
        EXPECT_EQ(r.exitCode(), 2);
        // Looks for a fragment, so the wording around it can change freely.
        EXPECT_NE(r.message.find(c.fragment), std::string::npos) << r.message;
        EXPECT_EQ(r.message.find('\n'), std::string::npos) << "one line: " << r.message;
    }
}

TEST(CommandLineTest, HelpExplainsEveryOption) {
    AppOptions o;
    auto r = Parse({"--help"}, o);
    EXPECT_EQ(r.kind, CommandLineResult::Help);
    EXPECT_EQ(r.exitCode(), 0);
    // This list is kept by hand: a new option is checked only once it is added here.
    for (const char* opt : {"--headless", "--frames", "--fixed-dt", "--seed", "--data-dir", "--size", "--fullscreen",
                            "--screenshot", "--at-frame", "--scene", "--log-level"})
        EXPECT_NE(r.message.find(opt), std::string::npos) << opt;
}
