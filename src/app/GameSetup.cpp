/*
 * Takes the game from its command line to a first scene. AddGameFlags binds the options to a
 * GameFlags, CheckGameFlags turns down values and combinations that cannot work, SetUpGame
 * registers templates and scenes before it runs the content check or loads a scene, and FinishGame
 * prints the bot's summary at the end. CheckGameFlags and SetUpGame both report failure as a
 * message and success as an empty string.
 */
#include "app/GameSetup.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include "app/ContentCheck.h"
#include "app/StartScene.h"
#include "core/DataAssets.h"
#include "enemies/templates/EnemyTemplates.h"
#include "menu/MenuScene.h"
#include "menu/energy/DateTime.h"
#include "perks/PerkModule.h"
#include "platform/Entity.h"
#include "services/AdlinkBridge.h"
#include "services/AdsAdlinkManager.h"
#include "services/AdsSettings.h"
#include "platform/Debug.h"
#include "platform/PositionTrace.h"
#include "platform/SceneManager.h"
#include "player/PlayerTemplate.h"
#include "player/bullets/PlayerBulletTemplates.h"
#include "rig/CameraShake.h"
#include "run/MainGameScene.h"
#include "app/autoplay/AutoPlayer.h"

// CLI11 keeps references to the fields of flags and writes them while parsing, so flags must stay
// alive and in place until the parse is over.
void AddGameFlags(CLI::App& cli, GameFlags& flags) {
    cli.add_flag("--inspect", flags.inspect,
                 "Print the data folder's preferences and save files as one JSON document, then exit");
    cli.add_flag("--dev", flags.dev, "Show the developer strip (boss and video test entries) in the menu");
    cli.add_flag("--check-content", flags.checkContent,
                 "Load every data file, template and map; print 'content ok: ...' or one line per problem");
    cli.add_flag("--autoplay", flags.autoplay,
                 "A bot plays the game with the player's inputs; a headless run ends with a 'run summary:' line");
    // PositiveNumber refuses 0 and below, values that the `> 0` tests in CheckGameFlags would
    // treat as the option not being given.
    cli.add_option("--autoplay-waves", flags.autoplayWaves,
                   "With --autoplay: after N completed waves, run the menu errands once more and end the program")
        ->check(CLI::PositiveNumber);
    cli.add_option("--autoplay-start", flags.autoplayStart,
                   "With --autoplay: start runs with this menu button instead of Play (e.g. 'BOSS 3' with --dev)");
    cli.add_option("--autoplay-pause-at", flags.autoplayPauseAt,
                   "With --autoplay: from frame N (in a run) tap nothing more; pause the fight if one is on")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--shake", flags.shake, "With --headless: screen shake and hit-stop on, as in a window");
    cli.add_option("--write-icon", flags.writeIcon, "Write the 256 px desktop icon as a PNG to FILE and exit");
    cli.add_flag("--trace-player", flags.tracePlayer,
                 "Log the character's position four times a second (for tests that drive the game from outside)");
    cli.add_option("--show-ad", flags.showAd,
                   "Show one advert (interstitial or rewarded) as soon as it is loaded, to look at the ad panel");
}

// Returns the message of the first rule broken, so the order of the tests decides what the user
// reads: --inspect with both --scene and --autoplay gets the --inspect message, not the --autoplay
// one.
std::string CheckGameFlags(const GameFlags& flags, const engine::AppOptions& options) {
    if (flags.inspect && (!options.screenshot.empty() || !options.startScene.empty()))
        return "--inspect prints the data folder and exits; it takes no --scene or --screenshot";
    if (flags.checkContent && (flags.inspect || !options.startScene.empty()))
        return "--check-content runs no scene; it takes no --scene or --inspect";
    if (flags.autoplayWaves > 0 && !flags.autoplay) return "--autoplay-waves needs --autoplay";
    if (!flags.autoplayStart.empty() && !flags.autoplay) return "--autoplay-start needs --autoplay";
    if (flags.autoplayPauseAt > 0 && !flags.autoplay) return "--autoplay-pause-at needs --autoplay";
    if (flags.autoplay && (flags.inspect || flags.checkContent))
        return "--autoplay plays the game; it takes no --inspect or --check-content";
    // The match is exact and case-sensitive. SetUpGame later compares only with "rewarded", so
    // without this test a misspelt kind would quietly show an interstitial.
    if (!flags.showAd.empty() && flags.showAd != "interstitial" && flags.showAd != "rewarded")
        return "--show-ad takes interstitial or rewarded, got '" + flags.showAd + "'";
    // Checked here, before a window or sound starts.
    if (!options.startScene.empty() && options.startScene != GameScenes::kStart &&
        options.startScene != GameScenes::kMenu && options.startScene != GameScenes::kRun)
        return "unknown scene '" + options.startScene + "' (scenes: " + GameScenes::kStart + ", " + GameScenes::kMenu +
               ", " + GameScenes::kRun + ")";
    return {};
}

// A failed load does not stop the game: its problems become warnings and the settings are used as
// Load left them.
engine::LocalAdSettings ServiceSettingsFor(const engine::AppOptions& options, const GameFlags&) {
    AdsSettings settings;
    std::vector<std::string> problems;
    if (!AdsSettings::Load(settings, problems))
        for (const std::string& p : problems) engine::Debug::LogWarning(p);
    engine::LocalAdSettings s = settings.localAds;
    // Without a seed on the command line the advert service gets 1, so its seed is the same from
    // run to run.
    s.seed = options.seedGiven ? options.seed : 1;
    return s;
}

namespace {
// Asks for one advert once the ad service has one loaded (the --show-ad look at the panel).
class ShowAdWhenLoaded : public engine::Component {
public:
    explicit ShowAdWhenLoaded(bool rewarded) : rewarded_(rewarded) {}
    // Polls once a frame. While the bridge, the manager or a loaded advert of the wanted kind is
    // absent, nothing happens and the next frame tries again.
    void Update() override {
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
        // Only a show that succeeded removes the entity, which ends the polling and keeps it to
        // one advert; a refused show is tried again on the next frame.
        if (shown) engine::Destroy(entity());
    }

private:
    bool rewarded_;
};
}  // namespace

std::string SetUpGame(engine::App& app, const engine::AppOptions& options, const GameFlags& flags) {
    // Templates the hub and the run scene look up by name must exist before the start scene builds.
    PlayerTemplate::Register();
    RegisterPlayerBulletTemplates();
    RegisterEnemyTemplates();
    RegisterPerkTemplates();
    GameScenes::SetRunBuilder(BuildMainGameScene, PreloadMainGameScene);
    RegisterMenuScene(flags.dev);
    RegisterGameScenes();
    CameraShake::headlessAllowed = flags.shake;
    auto& sm = engine::SceneManager::Get();
    // Sits after the registrations because the check builds the registered templates, and before
    // the table loading below so that broken data is reported by the check itself. A failed check
    // is not a setup error: the result travels as the exit code given to Quit (0 or 1), and the
    // returned string stays empty.
    if (flags.checkContent) {
        app.Quit(ContentCheck::Print(ContentCheck::Run(sm.CreateEmptyActive("ContentCheck")), std::cout));
        return {};
    }
    // No scene can run without the three data tables: name the file and field at fault and stop,
    // rather than start with a scene that failed to build.
    try {
        // The results are ignored; the calls are made so that a broken table throws here, inside
        // the try, and becomes a message for the caller.
        DataAssets::Waves();
        DataAssets::Player();
        DataAssets::Weapons();
    } catch (const std::exception& e) {
        return std::string("cannot start, a data file is broken: ") + e.what();
    }
    std::string first = options.startScene;
    if (first.empty()) first = kStartSceneName;
    // CheckGameFlags compares the option with fixed names, while this looks in the registered
    // scenes and also covers the default name. A negative index means not registered, and the
    // message then lists what is.
    if (sm.BuildIndexOf(first) < 0) {
        std::string names;
        for (int i = 0; i < sm.sceneCountInBuildSettings(); ++i) {
            if (i) names += ", ";
            names += sm.SceneNameAt(i);
        }
        return "unknown scene '" + first + "' (scenes: " + names + ")";
    }
    sm.LoadImmediately(first);
    // One report every 0.25 seconds gives the four a second promised by the flag's help text.
    if (flags.tracePlayer) app.AddModule(std::make_unique<engine::PositionTrace>("Player", 0.25f));
    if (flags.autoplay) {
        // A headless bot waits for energy as a player does, on a clock that moves with its frames.
        if (options.headless) DateTime::FollowGameClock();
        // The bot lives in the persistent scene because it has to go on playing across the
        // switches between menu and run.
        engine::Entity* bot = sm.persistentScene().CreateEntity("AutoPlayer");
        auto* player = bot->AddComponent<AutoPlayer>();
        // These are set after AddComponent has constructed the bot, so its constructor cannot rely
        // on them.
        player->wavesToPlay = flags.autoplayWaves;
        player->startButton = flags.autoplayStart;
        player->pauseAtFrame = flags.autoplayPauseAt;
    }
    if (!flags.showAd.empty()) {
        engine::Entity* e = sm.persistentScene().CreateEntity("ShowAdWhenLoaded");
        // CheckGameFlags has let through just two spellings, so false here means interstitial.
        e->AddComponent<ShowAdWhenLoaded>(flags.showAd == "rewarded");
    }
    return {};
}

// The exit code passes through unchanged. The summary is printed only for a headless bot run, and
// std::endl flushes it so that it is out before the program ends.
int FinishGame(engine::App& app, const GameFlags& flags, int code) {
    if (flags.autoplay && app.options().headless)
        std::cout << AutoPlayer::LastSummary() << std::endl;
    return code;
}
