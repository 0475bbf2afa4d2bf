/*
 * Carries the game's own command-line options through to start-up: they are added to the parser,
 * checked against the engine's options, and then steer the first scene load and the single-advert
 * request. Problems with the options or the scene name come back as text, and an empty string
 * means success. The advert request outlives start-up as a component that polls the ad bridge each
 * frame until an advert is shown.
 */
#include "core/GameSetup.h"

#include <CLI/CLI.hpp>

#include "core/StartScene.h"
#include "platform/Entity.h"
#include "services/AdlinkBridge.h"
#include "services/AdsAdlinkManager.h"
#include "services/AdsSettings.h"
#include "platform/Debug.h"
#include "platform/SceneManager.h"
#include "player/PlayerTemplate.h"
#include "player/bullets/PlayerBulletTemplates.h"
#include "run/MainGameScene.h"

void AddGameFlags(CLI::App& cli, GameFlags& flags) {
    cli.add_flag("--inspect", flags.inspect,
                 "Print the data folder's preferences and save files as one JSON document, then exit");
    cli.add_flag("--dev", flags.dev, "Show the developer strip (boss and video test entries) in the menu");
    cli.add_option("--show-ad", flags.showAd,
                   "Show one advert (interstitial or rewarded) as soon as it is loaded, to look at the ad panel");
}

// An empty showAd counts as not given and passes. Other values must match exactly, so "Rewarded"
// with a capital is refused.
std::string CheckGameFlags(const GameFlags& flags, const engine::AppOptions& options) {
    if (flags.inspect && (!options.screenshot.empty() || !options.startScene.empty()))
        return "--inspect prints the data folder and exits; it takes no --scene or --screenshot";
    if (!flags.showAd.empty() && flags.showAd != "interstitial" && flags.showAd != "rewarded")
        return "--show-ad takes interstitial or rewarded, got '" + flags.showAd + "'";
    return {};
}

engine::LocalAdSettings ServiceSettingsFor(const engine::AppOptions& options, const GameFlags&) {
    AdsSettings settings;
    std::vector<std::string> problems;
    // A failed load only logs its problems; start-up goes on with whatever settings holds
    // afterwards.
    if (!AdsSettings::Load(settings, problems))
        for (const std::string& p : problems) engine::Debug::LogWarning(p);
    engine::LocalAdSettings s = settings.localAds;
    // Without a seed on the command line the fixed value 1 is used, so runs stay repeatable.
    s.seed = options.seedGiven ? options.seed : 1;
    return s;
}

namespace {
// Asks for one advert once the ad service has one loaded (the --show-ad look at the panel).
class ShowAdWhenLoaded : public engine::Component {
public:
    explicit ShowAdWhenLoaded(bool rewarded) : rewarded_(rewarded) {}
    void Update() override {
        // Looked up again each frame: a bridge that is not up yet just means waiting.
        AdlinkBridge* bridge = AdlinkBridge::instance;
        AdsAdlinkManager* ads = bridge ? bridge->adsAdlink.get() : nullptr;
        if (!ads) return;
        bool shown = false;
        if (rewarded_ && ads->isAvailableVideo()) {
            shown = ads->ShowReward([] { engine::Debug::Log("--show-ad: reward granted"); },
                                    [] { engine::Debug::Log("--show-ad: video closed without reward"); });
        } else if (!rewarded_ && ads->isAvailableInter()) {
            shown = ads->ShowInterstitial([] { engine::Debug::Log("--show-ad: interstitial closed"); });
        }
        // A refused request leaves shown false and is tried again next frame. The callbacks
        // capture nothing, so they can run after this component is gone.
        if (shown) engine::Destroy(entity());
    }

private:
    bool rewarded_;
};
}  // namespace

std::string SetUpGame(engine::App&, const engine::AppOptions& options, const GameFlags& flags) {
    // Templates the hub and the run scene look up by name must exist before the start scene builds.
    PlayerTemplate::Register();
    RegisterPlayerBulletTemplates();
    GameScenes::SetRunBuilder(BuildMainGameScene, PreloadMainGameScene);
    RegisterGameScenes();
    auto& sm = engine::SceneManager::Get();
    std::string first = options.startScene;
    if (first.empty()) first = kStartSceneName;
    // A negative index means no such scene. The check needs the scenes registered above and comes
    // before the load, so a bad name changes no scene.
    if (sm.BuildIndexOf(first) < 0) {
        std::string names;
        for (int i = 0; i < sm.sceneCountInBuildSettings(); ++i) {
            if (i) names += ", ";
            names += sm.SceneNameAt(i);
        }
        return "unknown scene '" + first + "' (scenes: " + names + ")";
    }
    sm.LoadImmediately(first);
    if (!flags.showAd.empty()) {
        // The persistent scene keeps the request alive if the scene changes before an advert has
        // loaded.
        engine::Entity* e = sm.persistentScene().CreateEntity("ShowAdWhenLoaded");
        e->AddComponent<ShowAdWhenLoaded>(flags.showAd == "rewarded");
    }
    return {};
}

int FinishGame(engine::App&, const GameFlags&, int code) { return code; }
