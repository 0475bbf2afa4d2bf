#pragma once
// The one debug log of the game and the engine (spdlog underneath). Tests capture its lines.
#include <fmt/format.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Trace = 0, Debug = 1, Info = 2, Warning = 3, Error = 4, Off = 5 };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Debug {
public:
    static void Log(std::string_view text) { Write(LogLevel::Info, text); }
    static void LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void LogError(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    template <typename... Args>
    static void Logf(fmt::format_string<Args...> f, Args&&... args) {
        Log(fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void LogWarningf(fmt::format_string<Args...> f, Args&&... args) {
        LogWarning(fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void LogErrorf(fmt::format_string<Args...> f, Args&&... args) {
        LogError(fmt::format(f, std::forward<Args>(args)...));
    }

    // Lines below this level are neither printed nor captured.
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    static bool ParseLevel(std::string_view name, LogLevel& out);
    // Printing to the console can be switched off (tests keep capture only).
    static void SetConsole(bool on);
};

// Collects every log line written while it lives (nested captures each see all lines).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear();

private:
    friend class Debug;
    void Add(LogLevel level, std::string_view text);
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

}  // namespace engine
