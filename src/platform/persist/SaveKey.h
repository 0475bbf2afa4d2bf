#pragma once
// The key that encrypts the save files. Never built into the program: it comes from configuration
// (a hex key or a key file given by the app, or $SHARDFALL_SAVE_KEY holding either), else from the
// per-install file "save.key" in the data folder, made with random bytes and mode 0600 on first use.
//
// The per-install key is kept twice ("save.key" and "save.key.bak"), each as 64 hex digits and a
// check line ("check " + 16 hex digits of a hash of the key), so one damaged copy is found by its
// check and the other one takes its place. Files from older builds (hex digits without a check) still
// load and get their check and second copy on first use.
#include <array>
#include <filesystem>
#include <string>

namespace engine {

class SaveKey {
public:
    static constexpr const char* kFileName = "save.key";
    static constexpr const char* kBackupSuffix = ".bak";
    static constexpr const char* kEnvironmentVariable = "SHARDFALL_SAVE_KEY";
    static constexpr size_t kSize = 32;

    struct Config {
        std::filesystem::path dataFolder;  // where save.key lives when nothing else is configured
        std::string hexKey;                // 64 hex digits; wins over everything else
        std::filesystem::path keyFile;     // an existing key file (64 hex digits or 32 raw bytes)
        bool useEnvironment = true;        // consult $SHARDFALL_SAVE_KEY
        class PersistNotices* notices = nullptr;  // told when a copy of the key was restored
        bool readOnly = false;                    // never make, mend or set aside a key file
    };

    explicit SaveKey(Config config);
    ~SaveKey();
    SaveKey(const SaveKey&) = delete;
    SaveKey& operator=(const SaveKey&) = delete;

    // The key, resolved on first use. Null with error set when no usable key can be had; a broken
    // configured key is an error, never a reason to fall back to another key.
    const unsigned char* Get(std::string& error);
    // Where the key came from ("configured key", "key file /x/save.key", ...); empty before Get.
    const std::string& source() const { return source_; }

    // Makes a new random key file at path (0600); fails if the file already exists.
    static bool CreateKeyFile(const std::filesystem::path& path, std::string& error);
    // The text of a per-install key file: hex digits and the check line.
    static std::string KeyFileText(const unsigned char* key);

private:
    bool ParseHex(std::string_view text, std::string& error);
    bool ReadKeyFile(const std::filesystem::path& path, std::string& error);
    // The per-install key of the data folder, with its second copy.
    bool GetInstallKey(std::string& error);

    Config config_;
    std::array<unsigned char, kSize> key_{};
    bool ready_ = false;
    std::string source_;
};

}  // namespace engine
