/*
 * Checks how the data folder is chosen and created, and what is reported when it cannot be used.
 * Each case sets up the environment variable or a path inside a temporary folder, calls Resolve,
 * and inspects the result's status, path, source or error text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/persist/DataFolder.h"
#include "support/TestApp.h"

namespace {
namespace fs = std::filesystem;
using engine::DataFolder;

class DataFolderTest : public ::testing::Test {
protected:
    // The environment belongs to the whole process, so a value left set would leak into later
    // tests.
    void TearDown() override { ::unsetenv(DataFolder::kEnvironmentVariable); }
    testing_support::TempDir dir;
};

TEST_F(DataFolderTest, CommandLineWinsOverEnvironmentAndMissingFoldersAreMade) {
    // Neither level exists yet, so resolving this path has to create the parent as well.
    const fs::path cli = dir.path() / "cli" / "nested";
    const fs::path env = dir.path() / "env";
    struct Case {
        const char* name;
        std::string cliValue;
        const char* envValue;
        fs::path expected;
        const char* source;
    };
    // The raw environment strings point into the path objects above, which live until the test
    // ends.
    const Case cases[] = {
        {"both", cli.string(), env.c_str(), cli, "--data-dir"},
        {"environment only", "", env.c_str(), env, "SHARDFALL_DATA_DIR"},
        {"trailing slash", cli.string() + "/", nullptr, cli, "--data-dir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.envValue)
            ::setenv(DataFolder::kEnvironmentVariable, c.envValue, 1);
        else
            ::unsetenv(DataFolder::kEnvironmentVariable);
        DataFolder f = DataFolder::Resolve(c.cliValue);
        ASSERT_TRUE(f.ok()) << f.error();
        // A path ending in a slash does not equal the same path without it, so the trailing slash
        // must have been removed.
        EXPECT_EQ(f.path(), c.expected);
        EXPECT_EQ(f.source(), c.source);
        EXPECT_TRUE(fs::is_directory(c.expected));
        EXPECT_EQ(f.File("preferences.db"), c.expected / "preferences.db");
    }
}

TEST_F(DataFolderTest, UnusablePathIsAClearError) {
    const fs::path file = dir.path() / "a-file";
    // The temporary stream closes at the end of this statement, so the file is on disk before
    // Resolve looks at it.
    std::ofstream(file) << "x";
    struct Case {
        fs::path path;
        const char* message;
    };
    // The first path exists but is a regular file. The second lies beneath that file, where no
    // folder can be created, so the failure comes from a different stage and has its own message.
    const Case cases[] = {
        {file, "is not a folder"},
        {file / "below", "cannot create data folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        DataFolder f = DataFolder::Resolve(c.path.string());
        EXPECT_FALSE(f.ok());
        EXPECT_NE(f.error().find(c.message), std::string::npos) << f.error();
        // The message must also name the offending path, so a user can tell which setting to
        // change.
        EXPECT_NE(f.error().find(c.path.string()), std::string::npos);
    }
}

}  // namespace
