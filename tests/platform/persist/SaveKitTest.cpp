/*
 * Checks how JSON documents and records are saved and loaded, in plain or encrypted form, with a
 * backup and key files in the same folder. Kits built on one folder stand for successive runs of
 * the program: they share what is on disk but no memory. A save turns the previous file into the
 * backup and then writes the new one; a load that fails leaves its output alone and blocks later
 * saves until SetAside has moved the bad file away. Many tests write bytes past the kit to plant
 * such files, then compare raw contents or the exact list of names in the folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Debug.h"
#include "platform/persist/JsonRecord.h"
#include "platform/persist/SaveKit.h"
#include "support/TestApp.h"

namespace {
namespace fs = std::filesystem;
using engine::SaveKit;
using engine::SaveResult;
using nlohmann::ordered_json;

// The fields are declared out of alphabetical order on purpose of the order test: a JSON object
// that sorted its keys would give alpha, mid, zeta.
struct Record {
    int zeta = 0;
    std::string alpha;
    std::vector<float> mid;
};
// Makes the record convertible to and from JSON, with the field names as keys. Doc() below spells
// the same keys by hand, so a renamed field has to change there too.
SHARDFALL_JSON_RECORD(Record, zeta, alpha, mid)

std::string ReadFile(const fs::path& p) {
    // Binary mode keeps encrypted bytes unchanged. A file that cannot be opened reads as an empty
    // string, not as an error.
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
// Replaces the whole content directly, past the kit, so tests can plant damaged or foreign files.
void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// 'a' is a hexadecimal digit, so this is a well-formed key. The mismatch shows when data is
// decrypted, not when the key is read.
const std::string kOtherKey(64, 'a');

class SaveKitTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Debug::SetConsole(false); }
    // In order: the folder, a key in hex, the path of a key file, and whether the environment
    // variable is consulted. The last is false so that a variable set on the developer's machine
    // cannot change the results.
    SaveKit::Options Opts(std::string hex = {}) const { return {dir.path(), std::move(hex), {}, false}; }
    fs::path File() const { return dir.path() / "PlayerData.json"; }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir.path())) out.push_back(e.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted before they are compared
        // as a whole. Such a comparison also catches leftover temporary files.
        std::sort(out.begin(), out.end());
        return out;
    }
    // v marks which save a document came from, so a test can tell the current file from its
    // backup.
    ordered_json Doc(int v) const {
        ordered_json d;
        d["zeta"] = v;
        d["alpha"] = "x";
        d["mid"] = {1.5, 2.5};
        return d;
    }
    testing_support::TempDir dir;
};

TEST_F(SaveKitTest, RoundTripKeepsFieldOrderPlainAndEncrypted) {
    for (bool encrypt : {false, true}) {
        SCOPED_TRACE(encrypt ? "encrypted" : "plain");
        // No key is configured, so the encrypted pass uses the one the kit creates in the folder.
        SaveKit kit(Opts());
        Record in{7, "name with \"quotes\"", {0.1f, 2.0f}};
        ASSERT_EQ(kit.SaveRecord(File(), in, encrypt), SaveResult::Success) << kit.LastMessage();
        const std::string bytes = ReadFile(File());
        // The left side is true when the text is absent, and that must be the case exactly when
        // encryption is on.
        EXPECT_EQ(bytes.find("quotes") == std::string::npos, encrypt);
        if (!encrypt) {
            EXPECT_LT(bytes.find("zeta"), bytes.find("alpha"));
        }

        SaveKit fresh(Opts());  // a later run: same key file
        ordered_json doc;
        ASSERT_EQ(fresh.Load(File(), doc, encrypt), SaveResult::Success) << fresh.LastMessage();
        std::vector<std::string> order;
        for (auto& [k, v] : doc.items()) order.push_back(k);
        EXPECT_EQ(order, (std::vector<std::string>{"zeta", "alpha", "mid"}));
        Record out;
        ASSERT_EQ(fresh.LoadRecord(File(), out, encrypt), SaveResult::Success);
        EXPECT_EQ(out.zeta, 7);
        EXPECT_EQ(out.alpha, in.alpha);
        EXPECT_EQ(out.mid, in.mid);
        // Both files go, so the second pass neither reads nor backs up what the first one left.
        fs::remove(File());
        fs::remove(SaveKit::BackupPath(File()));
    }
}

TEST_F(SaveKitTest, EitherFormLoadsWhateverTheSwitchSays) {
    SaveKit kit(Opts());
    for (bool writeEncrypted : {false, true}) {
        ASSERT_EQ(kit.Save(File(), Doc(1), writeEncrypted), SaveResult::Success);
        ordered_json doc;
        // The flag passed is the opposite of the one used for writing, so the form has to be
        // recognised from the file itself.
        EXPECT_EQ(kit.Load(File(), doc, !writeEncrypted), SaveResult::Success) << kit.LastMessage();
        EXPECT_EQ(doc, Doc(1));
    }
}

// A missing file, a file of zero bytes and a JSON null all count as no data, which is distinct
// from an error. The caller's document must come through the three loads unchanged.
TEST_F(SaveKitTest, NothingToReadIsEmptyData) {
    SaveKit kit(Opts());
    ordered_json doc = {{"keep", true}};
    EXPECT_EQ(kit.Load(File(), doc, true), SaveResult::EmptyData);
    WriteFile(File(), "");
    EXPECT_EQ(kit.Load(File(), doc, true), SaveResult::EmptyData);
    WriteFile(File(), "null");
    EXPECT_EQ(kit.Load(File(), doc, false), SaveResult::EmptyData);
    EXPECT_EQ(doc, (ordered_json{{"keep", true}}));
    // An empty file is replaced by a save, with nothing to back up.
    WriteFile(File(), "");
    EXPECT_EQ(kit.Save(File(), Doc(2), false), SaveResult::Success);
    EXPECT_FALSE(fs::exists(SaveKit::BackupPath(File())));
    // A null document is refused before it can replace the file; the load that follows still finds
    // Doc(2).
    EXPECT_EQ(kit.Save(File(), ordered_json(), false), SaveResult::EmptyData);
    EXPECT_EQ(kit.Load(File(), doc, false), SaveResult::Success);
    EXPECT_EQ(doc, Doc(2));
}

// An unreadable file is reported, left alone by later saves until set aside, and the backup is there
// to fall back to.
TEST_F(SaveKitTest, UnreadableFileIsNeverOverwrittenUntilSetAside) {
    struct Case {
        const char* name;
        void (*damage)(const fs::path&);
        const char* message;
    };
    // The first case leaves plain text where an encrypted file was; as either form loads, it is
    // judged as JSON. The other two keep the encrypted form and damage it.
    const Case cases[] = {
        {"bad JSON", [](const fs::path& f) { WriteFile(f, "{\"zeta\": 1,"); }, "not valid JSON"},
        {"flipped byte",
         [](const fs::path& f) {
             std::string b = ReadFile(f);
             // Flips a single bit and keeps the length, so the damage can be found only by
             // checking the content. A wrong key looks the same, hence the shared message.
             b[b.size() / 2] ^= 0x40;
             WriteFile(f, b);
         },
         "wrong key or damaged"},
        {"cut short", [](const fs::path& f) { WriteFile(f, ReadFile(f).substr(0, 20)); }, "cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
        SaveKit kit(Opts());
        ASSERT_EQ(kit.Save(File(), Doc(1), true), SaveResult::Success);
        // The second save is what creates the backup: Doc(1) moves there while the file holds
        // Doc(2).
        ASSERT_EQ(kit.Save(File(), Doc(2), true), SaveResult::Success);
        c.damage(File());
        const std::string damaged = ReadFile(File());

        ordered_json doc;
        EXPECT_EQ(kit.Load(File(), doc, true), SaveResult::Error);
        EXPECT_NE(kit.LastMessage().find(c.message), std::string::npos) << kit.LastMessage();
        EXPECT_EQ(kit.Save(File(), Doc(3), true), SaveResult::Error);
        // Another kit (a later run that skipped the load) refuses too.
        SaveKit later(Opts());
        EXPECT_EQ(later.Save(File(), Doc(3), true), SaveResult::Error);
        // Neither refused save may have changed a byte, so that the damaged file remains available
        // for recovery.
        EXPECT_EQ(ReadFile(File()), damaged);

        // Returns the new path, or an empty one on failure.
        fs::path aside = kit.SetAside(File());
        ASSERT_FALSE(aside.empty()) << kit.LastMessage();
        EXPECT_NE(aside.filename().string().find("PlayerData.json.unreadable-"), std::string::npos);
        EXPECT_EQ(ReadFile(aside), damaged);
        EXPECT_EQ(kit.LoadBackup(File(), doc, true), SaveResult::Success);
        EXPECT_EQ(doc, Doc(1));
        // With the bad file moved away there is nothing to back up, so this save leaves the backup
        // alone.
        EXPECT_EQ(kit.Save(File(), Doc(3), true), SaveResult::Success) << kit.LastMessage();
        EXPECT_EQ(kit.LoadBackup(File(), doc, true), SaveResult::Success);
        EXPECT_EQ(doc, Doc(1));  // the backup stays the last good file, not the damaged one
    }
}

TEST_F(SaveKitTest, RecordReadsLooselyButAWrongTypeIsAnErrorAndGuardsTheFile) {
    SaveKit kit(Opts());
    // An older or newer build's file: unknown keys ignored, missing ones keep their defaults.
    WriteFile(File(), R"({"alpha": "old", "retired": 3})");
    Record loose{5, "x", {1.0f}};
    EXPECT_EQ(kit.LoadRecord(File(), loose, false), SaveResult::Success) << kit.LastMessage();
    // Fields missing from the file take the value of a new Record, not what the caller's object
    // held: zeta was 5 and becomes 0, and mid loses its element.
    EXPECT_EQ(loose.zeta, 0);
    EXPECT_EQ(loose.alpha, "old");
    EXPECT_TRUE(loose.mid.empty());

    // Valid JSON, but zeta is text where an int is needed, so the failure comes in the conversion
    // to Record. The caller's record must stay as it was, and the file is then protected like one
    // that cannot be parsed.
    WriteFile(File(), R"({"zeta": "seven", "alpha": "x", "mid": []})");
    Record r{5, "kept", {}};
    EXPECT_EQ(kit.LoadRecord(File(), r, false), SaveResult::Error);
    EXPECT_EQ(r.zeta, 5);
    EXPECT_EQ(kit.SaveRecord(File(), r, false), SaveResult::Error);
    EXPECT_NE(ReadFile(File()).find("seven"), std::string::npos);
}

TEST_F(SaveKitTest, WrongKeyIsAnError) {
    SaveKit writer(Opts());
    ASSERT_EQ(writer.Save(File(), Doc(1), true), SaveResult::Success);
    SaveKit reader(Opts(kOtherKey));
    ordered_json doc;
    EXPECT_EQ(reader.Load(File(), doc, true), SaveResult::Error);
    EXPECT_NE(reader.LastMessage().find("wrong key"), std::string::npos);
    // Failed decryption must not hand out partial content.
    EXPECT_TRUE(doc.is_null());
}

// A save writes the backup, then the file; either write may be cut off at either stage.
TEST_F(SaveKitTest, InterruptedWriteLeavesTheOldFile) {
    using Stage = engine::SafeFile::Stage;
    struct Case {
        const char* name;
        Stage stage;
        int write;  // 1: the backup, 2: the file itself
    };
    const Case cases[] = {
        {"backup before flush", Stage::TempWritten, 1},
        {"backup before rename", Stage::BeforeRename, 1},
        {"file before flush", Stage::TempWritten, 2},
        {"file before rename", Stage::BeforeRename, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
        SaveKit kit(Opts());
        // The hook is set only after this save, so the creation of the key files cannot enter its
        // count. With no earlier file, this save makes no backup either.
        ASSERT_EQ(kit.Save(File(), Doc(1), true), SaveResult::Success);
        int seen = 0;
        // Returning true cuts the write off. The && keeps seen from counting other stages: for
        // "file before flush" the backup's TempWritten makes it 1, which is not 2, and the file's
        // own makes it 2 and triggers the fault.
        kit.SetFaultHook([&](Stage s) { return s == c.stage && ++seen == c.write; });
        EXPECT_EQ(kit.Save(File(), Doc(2), true), SaveResult::Error);
        // Confirms that the fault really struck; otherwise a hook that was never reached could go
        // unnoticed.
        EXPECT_EQ(seen, c.write);
        kit.SetFaultHook({});
        ordered_json doc;
        EXPECT_EQ(kit.Load(File(), doc, true), SaveResult::Success);
        EXPECT_EQ(doc, Doc(1));
        // When the backup write is cut off there is no backup yet. When the file write is cut off
        // the backup is complete, and it sorts right behind the file. The full comparison also
        // shows that no temporary file stays.
        std::vector<std::string> expected = {"PlayerData.json", "save.key", "save.key.bak"};
        if (c.write == 2) expected.insert(expected.begin() + 1, "PlayerData.json.bak");
        EXPECT_EQ(Names(), expected);
        // The next save goes through.
        EXPECT_EQ(kit.Save(File(), Doc(2), true), SaveResult::Success);
    }
}

TEST_F(SaveKitTest, TempFileLeftByACrashIsIgnoredThenCleaned) {
    SaveKit kit(Opts());
    ASSERT_EQ(kit.Save(File(), Doc(1), false), SaveResult::Success);
    // Named like a temporary file of a process that died, with JSON that breaks off. Loading must
    // not pick it up, and the next save of the same file removes it.
    WriteFile(dir.path() / "PlayerData.json.tmp-123-deadbeef", "{\"zeta\": 99");
    ordered_json doc;
    EXPECT_EQ(kit.Load(File(), doc, false), SaveResult::Success);
    EXPECT_EQ(doc, Doc(1));
    EXPECT_EQ(kit.Save(File(), Doc(2), false), SaveResult::Success);
    // No key files in the list, because plain saves do not create a key.
    EXPECT_EQ(Names(), (std::vector<std::string>{"PlayerData.json", "PlayerData.json.bak"}));
}

TEST_F(SaveKitTest, DeleteRemovesFileAndBackup) {
    SaveKit kit(Opts());
    kit.Save(File(), Doc(1), false);
    // Needed so that a backup exists for Delete to remove.
    kit.Save(File(), Doc(2), false);
    EXPECT_TRUE(kit.Delete(File()));
    EXPECT_TRUE(kit.Delete(File()));  // nothing there is fine
    ordered_json doc;
    EXPECT_EQ(kit.Load(File(), doc, false), SaveResult::EmptyData);
    EXPECT_EQ(kit.LoadBackup(File(), doc, false), SaveResult::EmptyData);
}

TEST_F(SaveKitTest, KeyFileIsMadeOncePrivateAndRandom) {
    SaveKit kit(Opts());
    ASSERT_EQ(kit.Save(File(), Doc(1), true), SaveResult::Success);
    const fs::path keyFile = dir.path() / engine::SaveKey::kFileName;
    struct stat st {};
    ASSERT_EQ(::stat(keyFile.c_str(), &st), 0);
    // The mask drops the file type bits; 0600 lets only the owner read and write.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string key = ReadFile(keyFile);
    EXPECT_EQ(key.size(), 88u);  // 64 hex digits, a newline, "check " and 16 hex digits, a newline
    EXPECT_EQ(ReadFile(dir.path() / "save.key.bak"), key);  // the second copy

    testing_support::TempDir other;
    // A separate folder stands for another installation, which must get a key of its own.
    SaveKit elsewhere({other.path(), {}, {}, false});
    ASSERT_EQ(elsewhere.Save(other.path() / "x.json", Doc(1), true), SaveResult::Success);
    EXPECT_NE(ReadFile(other.path() / engine::SaveKey::kFileName), key);

    // A later kit on the first folder must reuse the key, or earlier encrypted files could no
    // longer be read.
    SaveKit again(Opts());
    ASSERT_EQ(again.Save(File(), Doc(2), true), SaveResult::Success);
    EXPECT_EQ(ReadFile(keyFile), key);
}

// Every configured source of the key must give the key it names.
TEST_F(SaveKitTest, ConfiguredKeySources) {
    const std::string hex = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
    const fs::path keyFile = dir.path() / "custom.key";
    WriteFile(keyFile, hex + "\n");
    ::chmod(keyFile.c_str(), 0600);
    struct Case {
        const char* name;
        SaveKit::Options options;
        const char* env;
    };
    // The environment variable may hold either the digits themselves or the path of a key file.
    const Case cases[] = {
        {"configured hex", {dir.path(), hex, {}, false}, nullptr},
        {"configured file", {dir.path(), {}, keyFile, false}, nullptr},
        {"environment hex", {dir.path(), {}, {}, true}, hex.c_str()},
        {"environment path", {dir.path(), {}, {}, true}, keyFile.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.env) ::setenv(engine::SaveKey::kEnvironmentVariable, c.env, 1);
        SaveKit kit(c.options);
        EXPECT_EQ(kit.Save(File(), Doc(1), true), SaveResult::Success) << kit.LastMessage();
        ::unsetenv(engine::SaveKey::kEnvironmentVariable);
        // Given the digits directly, so a successful load proves that the writer used this very
        // key and not a generated one.
        SaveKit reader(Opts(hex));
        ordered_json doc;
        EXPECT_EQ(reader.Load(File(), doc, true), SaveResult::Success) << reader.LastMessage();
        EXPECT_FALSE(fs::exists(dir.path() / engine::SaveKey::kFileName));
        fs::remove(File());
        fs::remove(SaveKit::BackupPath(File()));
    }
}

// A broken configured key is an error, never a reason to use another key.
TEST_F(SaveKitTest, BrokenConfiguredKeyRefusesToEncrypt) {
    const fs::path shortKey = dir.path() / "short.key";
    WriteFile(shortKey, "abcd\n");
    struct Case {
        const char* name;
        SaveKit::Options options;
        const char* message;
    };
    // The digits are malformed, the file is absent, or the file holds 4 digits where 64 are
    // needed.
    const Case cases[] = {
        {"bad hex", {dir.path(), "xyz", {}, false}, "64 hexadecimal digits"},
        {"missing file", {dir.path(), {}, dir.path() / "nope.key", false}, "does not exist"},
        {"no key in file", {dir.path(), {}, shortKey, false}, "holds no key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveKit kit(c.options);
        EXPECT_EQ(kit.Save(File(), Doc(1), true), SaveResult::Error);
        EXPECT_NE(kit.LastMessage().find(c.message), std::string::npos) << kit.LastMessage();
        EXPECT_FALSE(fs::exists(File()));
        // Generating a key here would hide the wrong setting and tie the data to a key nobody
        // configured.
        EXPECT_FALSE(fs::exists(dir.path() / engine::SaveKey::kFileName));
        EXPECT_EQ(kit.Save(File(), Doc(1), false), SaveResult::Success);  // plain saves need no key
        fs::remove(File());
    }
}

}  // namespace
