/*
 * Filters each log line by level, hands it to the live captures and then prints it to stderr
 * through spdlog. Captures add and remove themselves in a shared list guarded by g_captureMutex,
 * and each keeps its lines under its own mutex. The locks are taken in that order, list first, and
 * new code must keep to it to avoid a deadlock.
 */
#include "platform/Debug.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>

namespace engine {
namespace {
std::mutex g_captureMutex;
// A function-local static is built on first use, so a capture made during static start-up still
// finds a ready list.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> c;
    return c;
}
std::atomic<int> g_level{static_cast<int>(LogLevel::Info)};
std::atomic<bool> g_console{true};

spdlog::logger& Logger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        auto l = std::make_shared<spdlog::logger>("shardfall", sink);
        l->set_pattern("[%L] %v");
        // Lets everything through, because Write has already filtered by g_level.
        l->set_level(spdlog::level::trace);
        return l;
    }();
    return *logger;
}
}  // namespace

void Debug::Write(LogLevel level, std::string_view text) {
    if (static_cast<int>(level) < g_level.load()) return;
    {
        std::lock_guard<std::mutex> lock(g_captureMutex);
        for (LogCapture* c : Captures()) c->Add(level, text);
    }
    // Checked after the captures, so a silent console still leaves them every line.
    if (!g_console.load()) return;
    spdlog::level::level_enum l = spdlog::level::info;
    switch (level) {
        case LogLevel::Trace: l = spdlog::level::trace; break;
        case LogLevel::Debug: l = spdlog::level::debug; break;
        case LogLevel::Info: l = spdlog::level::info; break;
        case LogLevel::Warning: l = spdlog::level::warn; break;
        case LogLevel::Error: l = spdlog::level::err; break;
        case LogLevel::Off: return;
    }
    // The text is passed as an argument, so braces in it are not read as format fields.
    Logger().log(l, "{}", text);
}

void Debug::SetLevel(LogLevel level) { g_level = static_cast<int>(level); }
LogLevel Debug::Level() { return static_cast<LogLevel>(g_level.load()); }
void Debug::SetConsole(bool on) { g_console = on; }

// Matches exact lower-case names; out is untouched on false.
bool Debug::ParseLevel(std::string_view name, LogLevel& out) {
    static const std::pair<std::string_view, LogLevel> names[] = {
        {"trace", LogLevel::Trace}, {"debug", LogLevel::Debug}, {"info", LogLevel::Info},
        {"warning", LogLevel::Warning}, {"warn", LogLevel::Warning}, {"error", LogLevel::Error},
        {"off", LogLevel::Off}};
    for (auto& [n, l] : names)
        if (n == name) { out = l; return true; }
    return false;
}

LogCapture::LogCapture() {
    std::lock_guard<std::mutex> lock(g_captureMutex);
    Captures().push_back(this);
}
LogCapture::~LogCapture() {
    // Waits for a Write that is walking the list, so none is left using this object.
    std::lock_guard<std::mutex> lock(g_captureMutex);
    auto& c = Captures();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}
void LogCapture::Add(LogLevel level, std::string_view text) {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back({level, std::string(text)});
}
std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}
bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }
// Counts matching lines, not matches: two hits in one line add 1.
int LogCapture::Count(std::string_view fragment) const {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}
void LogCapture::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}

}  // namespace engine
