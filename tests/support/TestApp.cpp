/*
 * Gives each test a new headless app over its own temporary folder. SetUp resets engine state held
 * outside the app, makes the folder and then starts the app through StartApp; TearDown drops the
 * app before the log and the folder. The step functions drive it in frames of frameDt.
 */
#include "support/TestApp.h"

#include <cstdlib>
#include <random>

#include "platform/Resources.h"
#include "platform/input/Input.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics2D.h"

namespace testing_support {

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (int i = 0; i < 100; ++i) {
        auto p = base / ("shardfall-test-" + std::to_string(rd()));
        // False means the folder already exists, so another random number is tried, up to 100
        // times.
        if (std::filesystem::create_directory(p)) {
            path_ = p;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void AppFixture::SetUp() {
    engine::Debug::SetConsole(std::getenv("SHARDFALL_TEST_LOG") != nullptr);
    log_ = std::make_unique<engine::LogCapture>();
    engine::Input::Reset();
    engine::Physics2D::ResetSettings();
    engine::LayerMask::ResetNames();
    temp_ = std::make_unique<TempDir>();
    dataDir_ = temp_->str();
    ::setenv("SHARDFALL_DATA_DIR", dataDir_.c_str(), 1);
    engine::AppOptions o;
    o.headless = true;
    o.fixedDt = frameDt;
    o.seed = 1;
    o.seedGiven = true;
    StartApp(o);
}

void AppFixture::StartApp(engine::AppOptions options) {
    // The old app goes first; assigning alone would build the new one while the old still lived.
    app_.reset();
    if (options.dataDir.empty()) options.dataDir = dataDir_;
    app_ = std::make_unique<engine::App>(options);
    engine::SceneManager::Get().CreateEmptyActive("Test");
}

void AppFixture::TearDown() {
    app_.reset();
    engine::SceneManager::Get().ClearRegistry();
    log_.reset();
    temp_.reset();
    ::unsetenv("SHARDFALL_DATA_DIR");
}

void AppFixture::StepFrames(int n) {
    for (int i = 0; i < n; ++i) {
        app_->Frame(frameDt);
        // The frames of a scene switch made in steps run no game: they are not counted.
        while (engine::SceneManager::Get().loading()) app_->Frame(frameDt);
    }
}

void AppFixture::StepSeconds(float seconds) {
    // The small tolerance keeps a rounding shortfall in the summed time from costing an extra
    // frame.
    float start = engine::Time::unscaledTime;
    while (engine::Time::unscaledTime - start + 1e-6f < seconds) app_->Frame(frameDt);
}

}  // namespace testing_support
