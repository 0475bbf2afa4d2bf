/*
 * Turns an event into one line of JSON and appends it to a file that stays open between events.
 * LogEvent builds the whole line in memory first, then opens the file if needed, writes and
 * flushes. A failed write closes the file, so the next event tries to open it afresh. The
 * failureLogged_ flag spans these calls: the first failure sets it and the next successful write
 * clears it.
 */
#include "platform/services/JsonlAnalyticsSink.h"

#include <fmt/format.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include "platform/Debug.h"

namespace engine {

namespace {
// ISO 8601 in UTC with milliseconds: "2024-05-01T12:00:00.123Z".
std::string Timestamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    return fmt::format("{}.{:03}Z", buf, ms);
}
}  // namespace

JsonlAnalyticsSink::JsonlAnalyticsSink(std::filesystem::path file) : file_(std::move(file)) {}

JsonlAnalyticsSink::~JsonlAnalyticsSink() {
    if (out_) std::fclose(out_);
}

void JsonlAnalyticsSink::ReportFailure(const std::string& why) {
    if (failureLogged_) return;
    failureLogged_ = true;
    Debug::LogErrorf("Analytics: cannot write {}: {}; events are dropped until it works again",
                     file_.string(), why);
}

bool JsonlAnalyticsSink::EnsureOpen() {
    if (out_) return true;
    // Append mode keeps the events of earlier runs.
    out_ = std::fopen(file_.c_str(), "ae");
    if (!out_) {
        ReportFailure(std::strerror(errno));
        return false;
    }
    return true;
}

void JsonlAnalyticsSink::LogEvent(std::string_view name, const nlohmann::json& params) {
    if (name.empty()) {
        Debug::LogWarning("Analytics: an event without a name was dropped");
        return;
    }
    std::string line;
    try {
        nlohmann::json event;
        event["name"] = std::string(name);
        // Null params are stored as {}, so "params" is never null in the file.
        event["params"] = params.is_null() ? nlohmann::json::object() : params;
        event["timestamp"] = Timestamp();
        // One line per event: dump() without indent never writes a raw newline.
        line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception& ex) {
        Debug::LogErrorf("Analytics: cannot record event '{}': {}", name, ex.what());
        return;
    }
    line.push_back('\n');
    if (!EnsureOpen()) return;
    // fwrite may only fill the buffer, so a full disk can first show up in fflush; both results
    // count.
    if (std::fwrite(line.data(), 1, line.size(), out_) != line.size() || std::fflush(out_) != 0) {
        // Reported before fclose, which could overwrite errno.
        ReportFailure(std::strerror(errno));
        // Reopened on the next event: the disk may have room again by then.
        std::fclose(out_);
        out_ = nullptr;
        return;
    }
    if (failureLogged_) {
        failureLogged_ = false;
        Debug::Logf("Analytics: writing {} again", file_.string());
    }
}

}  // namespace engine
