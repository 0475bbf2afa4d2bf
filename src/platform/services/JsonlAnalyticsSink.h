#pragma once
// Analytics kept on the device: one JSON object per line, {"name", "params", "timestamp"}, appended to
// "analytics.jsonl" in the data folder. Each line is flushed as it is written, so a crash loses at most
// the event being written; the file is opened on the first event.
#include <cstdio>
#include <filesystem>

#include "platform/services/IAnalytics.h"

namespace engine {

class JsonlAnalyticsSink final : public IAnalytics {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    explicit JsonlAnalyticsSink(std::filesystem::path file);
    ~JsonlAnalyticsSink() override;
    JsonlAnalyticsSink(const JsonlAnalyticsSink&) = delete;
    JsonlAnalyticsSink& operator=(const JsonlAnalyticsSink&) = delete;

    using IAnalytics::LogEvent;
    void LogEvent(std::string_view name, const nlohmann::json& params) override;

    const std::filesystem::path& file() const { return file_; }

private:
    bool EnsureOpen();
    void ReportFailure(const std::string& why);

    std::filesystem::path file_;
    std::FILE* out_ = nullptr;
    // A failing disk would otherwise put one error line in the log per event.
    bool failureLogged_ = false;
};

}  // namespace engine
