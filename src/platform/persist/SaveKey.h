#pragma once
// The key that encrypts the save files. Never built into the program: it comes from configuration
// (a hex key or a key file given by the app, or $SHARDFALL_SAVE_KEY holding either), else from the
// per-install file "save.key" in the data folder, made with random bytes and mode 0600 on first use.
#include <array>
#include <filesystem>
#include <string>

namespace engine {

class SaveKey {
public:
    static constexpr const char* kFileName = "save.key";
    static constexpr const char* kEnvironmentVariable = "SHARDFALL_SAVE_KEY";
    static constexpr size_t kSize = 32;

    struct Config {
        std::filesystem::path dataFolder;  // where save.key lives when nothing else is configured
        std::string hexKey;                // 64 hex digits; wins over everything else
        std::filesystem::path keyFile;     // an existing key file (64 hex digits or 32 raw bytes)
        bool useEnvironment = true;        // consult $SHARDFALL_SAVE_KEY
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

private:
    bool ParseHex(std::string_view text, std::string& error);
    bool ReadKeyFile(const std::filesystem::path& path, std::string& error);

    Config config_;
    std::array<unsigned char, kSize> key_{};
    bool ready_ = false;
    std::string source_;
};

}  // namespace engine
