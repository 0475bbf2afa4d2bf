#pragma once
// Test fixture: a headless app with a hand-driven clock and a temporary data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/App.h"
#include "platform/Debug.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"

namespace testing_support {

class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the app (done by SetUp with the defaults; call again to change options).
    void StartApp(engine::AppOptions options);
    engine::Scene& scene() { return engine::ActiveScene(); }
    // Steps whole frames of frameDt; a scene switch made in steps completes within the frame that began it.
    void StepFrames(int n);
    // Steps frames until at least this much unscaled time has passed.
    void StepSeconds(float seconds);

    engine::App& app() { return *app_; }
    const std::string& dataDir() const { return dataDir_; }
    engine::LogCapture& log() { return *log_; }

    float frameDt = 1.0f / 60.0f;

private:
    std::unique_ptr<TempDir> temp_;
    std::string dataDir_;
    std::unique_ptr<engine::LogCapture> log_;
    std::unique_ptr<engine::App> app_;
};

}  // namespace testing_support
