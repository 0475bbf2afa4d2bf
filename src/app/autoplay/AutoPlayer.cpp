#include "app/autoplay/AutoPlayer.h"

#include <SDL2/SDL_events.h>

#include <fmt/format.h>

#include <cstdio>

#include "core/DataGame.h"
#include "core/GameManager.h"
#include "core/WeaponsData.h"
#include "app/StartScene.h"
#include "platform/App.h"
#include "platform/Debug.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"
#include "menu/MenuController.h"
#include "menu/energy/EnergyController.h"
#include "perks/PerkCard.h"
#include "perks/SlotMachineController.h"
#include "player/Player.h"
#include "run/GameController.h"
#include "core/RunCharacter.h"
#include "run/MapDetail.h"
#include "run/ui/CompleteController.h"

AutoPlayer* AutoPlayer::Instance = nullptr;

namespace {
constexpr int kBotFinger = 7;
constexpr float kTapGap = 0.35f;      // real seconds between taps: panels animate in before they listen
constexpr float kMenuTapGap = 1.5f;  // the menu's panels open up to 1.3 s after the tap and slide in
constexpr float kRunLogDelay = 0.5f;  // run seconds before the run's set-up is read for the log

SDL_Event Finger(Uint32 type, engine::Vector2 screen) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = kBotFinger;
    // A finger is a fraction of the whole output; the game view may sit inside it between bars (a tall
    // phone shape), so the view's point goes to the output first.
    engine::Rect view(0, 0, static_cast<float>(engine::Input::screenWidth()),
                      static_cast<float>(engine::Input::screenHeight()));
    float w = view.width, h = view.height;
    if (const engine::Renderer* r = engine::Renderer::Current(); r && r->outputWidth() > 0 && r->outputHeight() > 0) {
        view = r->viewport();
        w = static_cast<float>(r->outputWidth());
        h = static_cast<float>(r->outputHeight());
    }
    e.tfinger.x = w > 0 ? (view.x + screen.x) / w : 0.5f;
    e.tfinger.y = h > 0 ? (view.y + view.height - screen.y) / h : 0.5f;
    return e;
}

// "Name" matches the button's entity, "Prefix*" any name starting so, "Panel/*" any button below an
// entity named Panel.
bool Matches(const std::string& rule, const engine::Entity& e) {
    if (rule.size() > 2 && rule.compare(rule.size() - 2, 2, "/*") == 0) {
        std::string_view panel(rule.data(), rule.size() - 2);
        for (engine::Transform* t = e.transform().parent(); t; t = t->parent())
            if (t->entity()->name() == panel) return true;
        return false;
    }
    if (!rule.empty() && rule.back() == '*') return e.name().rfind(rule.substr(0, rule.size() - 1), 0) == 0;
    return e.name() == rule;
}

bool InScene(const char* name) {
    engine::Scene* s = engine::SceneManager::Get().GetActiveScene();
    return s && s->name() == name;
}

bool InRun() { return InScene(GameScenes::kRun); }
bool InMenu() { return InScene(GameScenes::kMenu); }
}  // namespace

void AutoPlayer::Awake() {
    Instance = this;
    if (tapOrder.empty()) {
        // Panels over the run first (they pause it), then the run's own screens, then the menu.
        tapOrder = {"Card*", "GiftPanel/*", "GiftPanelVideo/*", "ReviveButton", "CloseButton", "HomeButton"};
    }
}

void AutoPlayer::OnDestroy() {
    lastSummary_ = SummaryLine();
    pilot_.Release();
    if (Instance == this) Instance = nullptr;
}

std::string AutoPlayer::SummaryLine() const {
    std::string line = fmt::format(
        "run summary: frames={} sim_s={:.1f} maps_won={} deaths={} wave={} level={} coins={} missions_claimed={} "
        "upgrades={} crafted={} revives={} energy_wait_s={:.0f} stray_taps={}",
        engine::Time::frameCount, engine::Time::time, mapsWon, deaths, DataGame::WaveIdData(), DataGame::LevelIdData(),
        DataGame::CoinData(), missionsClaimed, upgrades, crafted, revives, energyWaitSeconds, strayTaps);
    for (size_t i = 0; i < perWave.size(); ++i) {
        const WaveFigures& w = perWave[i];
        if (w.runs == 0) continue;
        line += fmt::format(" w{}=runs:{},deaths:{},revives:{},s:{:.0f},done:{}", i + 1, w.runs, w.deaths, w.revives,
                            w.seconds, w.done ? 1 : 0);
    }
    return line;
}

AutoPlayer::WaveFigures& AutoPlayer::RunWave() {
    const size_t i = static_cast<size_t>(runWave_ < 0 ? 0 : runWave_);
    if (perWave.size() <= i) perWave.resize(i + 1);
    return perWave[i];
}

std::string AutoPlayer::LastSummary() { return Instance ? Instance->SummaryLine() : lastSummary_; }

engine::Button* AutoPlayer::NextButton() const {
    engine::Button* best = nullptr;
    size_t bestRank = tapOrder.size();
    auto look = [&](engine::Scene& scene) {
        for (const auto& e : scene.entities()) {
            if (!e->activeInHierarchy()) continue;
            auto* b = e->GetComponent<engine::Button>();
            if (!b || !b->enabled() || !b->IsInteractable()) continue;
            // A card only while the roll takes a choice: a tap on a spinning or decided roll does nothing but,
            // once the roll has closed under it, lands on the heads-up layer's joystick and steers the fight.
            if (auto* card = e->GetComponent<PerkCard>();
                card && (!card->slotMachineC || !card->slotMachineC->takesChoice()))
                continue;
            // A button scaled to nothing is hidden (the defeat panel hides a used revive that way).
            auto* rt = e->GetComponent<engine::RectTransform>();
            if (!rt) continue;
            const engine::Rect r = rt->screenRect();
            if (r.width < 2 || r.height < 2) continue;
            for (size_t i = 0; i < bestRank; ++i)
                if (Matches(tapOrder[i], *e)) {
                    best = b;
                    bestRank = i;
                    break;
                }
        }
    };
    auto& sm = engine::SceneManager::Get();
    if (engine::Scene* s = sm.GetActiveScene()) look(*s);
    look(sm.persistentScene());
    return best;
}

engine::Button* AutoPlayer::FindButtonNamed(const std::string& name) const {
    engine::Scene* s = engine::SceneManager::Get().GetActiveScene();
    if (!s) return nullptr;
    for (const auto& e : s->entities())
        if (e->name() == name)
            if (engine::Button* b = MenuErrands::Tappable(e.get())) return b;
    return nullptr;
}

void AutoPlayer::BeginTap(engine::Vector2 screen, const std::string& meant) {
    tapAt_ = screen;
    tapMeant_ = meant;
    engine::Input::Inject(Finger(SDL_FINGERDOWN, screen));
    fingerDown_ = 1;
}

void AutoPlayer::CheckStrayTap() {
    if (!InRun()) return;
    engine::Scene* s = engine::SceneManager::Get().GetActiveScene();
    const auto* stick = s->FindObjectOfType<engine::Joystick>();
    const auto* jump = s->FindObjectOfType<engine::OnScreenButton>();
    const char* took = stick && stick->isPressed() ? "joystick" : jump && jump->isHeld() ? "jump button" : nullptr;
    if (!took) return;
    ++strayTaps;
    engine::Debug::LogWarning(
        fmt::format("autoplay: a tap meant for {} at ({:.0f}, {:.0f}) landed on the {} at frame {}",
                    tapMeant_.empty() ? std::string("a button") : tapMeant_, tapAt_.x, tapAt_.y, took,
                    engine::Time::frameCount));
}

void AutoPlayer::TrackRun() {
    GameManager* hub = GameManager::Instance;
    if (!hub) return;
    int state = static_cast<int>(hub->gameState);
    if (state != lastState_) {
        engine::Debug::Log("autoplay: game state " + std::to_string(state) + " in scene " +
                           engine::SceneManager::Get().GetActiveScene()->name());
        if (hub->gameState == GameState::Lose) {
            ++deaths;
            ++RunWave().deaths;
            engine::Debug::Log("autoplay: defeat on wave " + std::to_string(DataGame::WaveIdData() + 1) + " map " +
                               std::to_string(DataGame::LevelIdData()) + " at frame " +
                               std::to_string(engine::Time::frameCount) + " (" + std::to_string(deaths) + " so far)");
        }
        if (lastState_ == static_cast<int>(GameState::Lose) && hub->gameState == GameState::Playing && InRun()) {
            ++revives;
            ++RunWave().revives;
            Player* p = Player::Instance;
            engine::Debug::Log(p ? fmt::format("autoplay: revived with health {:.0f} of {:.0f}", p->playerCurrentHealth,
                                               p->MaxHealth())
                                 : std::string("autoplay: revived"));
        }
        if (hub->gameState == GameState::Win) mapWasCleared_ = true;
        lastState_ = state;
    }
    if (!InRun()) return;
    engine::Scene* s = engine::SceneManager::Get().GetActiveScene();
    MapDetail* d = s->FindObjectOfType<MapDetail>();
    if (d && d->entity() != lastMap_.get()) {
        // The old map's entity is gone by now: remember that there was one rather than asking it.
        if (hadMap_ && mapWasCleared_) ++mapsWon;
        hadMap_ = true;
        lastMap_ = d->entity()->ref();
        mapWasCleared_ = hub->gameState == GameState::Win;
    }
}

void AutoPlayer::Quit() {
    if (finishing_) return;
    finishing_ = true;
    pilot_.Release();
    if (engine::App* app = engine::App::current()) app->Quit(0);
}

void AutoPlayer::LogRunStart() {
    // Once per run, after its first map has set the character up: what the run really started with.
    engine::Scene* s = engine::SceneManager::Get().GetActiveScene();
    auto* gc = s ? s->FindObjectOfType<GameController>() : nullptr;
    GameManager* hub = GameManager::Instance;
    if (!gc || !gc->player || !hub || !hub->weaponsData || runTime_ < kRunLogDelay) return;
    runLogged_ = true;
    const WeaponsData& d = *hub->weaponsData;
    const int gun = DataGame::GunIdData(), armour = DataGame::ArmorIdData();
    auto name = [](const auto& list, int i) {
        return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)].name : std::string("?");
    };
    char line[320];
    std::snprintf(line, sizeof line,
                  "autoplay: run on wave %d from map %d with gun %s (id %d) and armour %s (id %d): base damage %.0f, "
                  "health %.0f",
                  DataGame::WaveIdData() + 1, DataGame::LevelIdData(), name(d.weaponInfos, gun).c_str(), gun,
                  name(d.armorInfos, armour).c_str(), armour, gc->run().stats.baseDamage(), gc->player->MaxHealth());
    engine::Debug::Log(line);
}

void AutoPlayer::TapInMenu() {
    MenuController* menu = MenuController::Instance;
    if (!menu) return;
    if (engine::Button* b = errands_.Next(*menu)) {
        engine::Vector2 at;
        MenuErrands::OnScreen(*b, &at);
        engine::Debug::Log("autoplay: menu tap " + b->entity()->name());
        BeginTap(at);
        errands_.Tapped();
        menuTap_ = true;
        return;
    }
    if (!errands_.done() || menu->countingCoins()) return;
    if (!menuLogged_) {
        // What a player reads on the counters once the errands are done.
        auto text = [](const engine::ComponentRef<engine::UiText>& t) { return t ? t->text() : std::string("?"); };
        engine::Debug::Log("autoplay: menu shows coins " + text(menu->coinText) + ", crystals " + text(menu->crystalTxt) +
                           ", energy " + text(menu->energyTxt) + ", " + text(menu->waveTxt));
        menuLogged_ = true;
    }
    if (wavesComplete_) {
        Quit();
        return;
    }
    engine::Button* b = nullptr;
    if (startButton.empty()) {
        // Play refuses a run below its energy: wait in the menu, as a player would, for the meter to refill.
        const int energy = DataGame::EnergyData();
        if (energy < EnergyController::kRunCost) {
            if (!waitingForEnergy_)
                engine::Debug::Log(fmt::format("autoplay: waiting for energy ({} of the {} a run takes)", energy,
                                               EnergyController::kRunCost));
            waitingForEnergy_ = true;
            energyWaitSeconds += engine::Time::unscaledDeltaTime;
            return;
        }
        if (waitingForEnergy_)
            engine::Debug::Log(fmt::format("autoplay: energy {} after {:.0f} s of waiting in all", energy,
                                           energyWaitSeconds));
        waitingForEnergy_ = false;
        b = MenuErrands::Tappable(menu->btnPlay.get());
    } else {
        b = FindButtonNamed(startButton);
        if (!b && !startMissingLogged_) {
            engine::Debug::LogWarning("autoplay: no button '" + startButton + "' in the menu (the developer strip "
                                      "needs --dev)");
            startMissingLogged_ = true;
        }
    }
    engine::Vector2 at;
    if (b && MenuErrands::OnScreen(*b, &at)) BeginTap(at);
}

void AutoPlayer::Update() {
    TrackRun();

    const bool menu = InMenu();
    if (menu && !inMenu_) {
        errands_.Begin();
        waveCounted_ = false;
        menuLogged_ = false;
        runLogged_ = false;
    }
    if (!menu && inMenu_ && InRun()) {
        runWave_ = DataGame::WaveIdData();
        ++RunWave().runs;
    }
    if (!menu && InRun() && runWave_ >= 0) RunWave().seconds += engine::Time::unscaledDeltaTime;
    inMenu_ = menu;
    if (menu) {
        errands_.Observe(missionsClaimed, upgrades, crafted);
        runTime_ = 0;
    } else if (InRun() && !runLogged_) {
        runTime_ += engine::Time::deltaTime;
        LogRunStart();
    }

    // A wave is done once its completion panel has settled it (the close button is out).
    if (!menu && !waveCounted_ && InRun()) {
        engine::Scene* s = engine::SceneManager::Get().GetActiveScene();
        auto* complete = s->FindObjectOfType<CompleteController>();
        if (complete && complete->finished()) {
            waveCounted_ = true;
            ++wavesDone;
            RunWave().done = true;
            ++mapsWon;  // the wave's last gate led to the completion panel, not to another map
            engine::Debug::Log("autoplay: wave complete at frame " + std::to_string(engine::Time::frameCount) +
                               "; the stored wave is now " + std::to_string(DataGame::WaveIdData() + 1));
            if (wavesToPlay > 0 && wavesDone >= wavesToPlay) wavesComplete_ = true;
        }
    }

    // Taps: down one frame, up two frames later, then a pause before the next.
    if (fingerDown_ > 0) {
        if (++fingerDown_ == 2) CheckStrayTap();
        if (fingerDown_ >= 3) {
            engine::Input::Inject(Finger(SDL_FINGERUP, tapAt_));
            fingerDown_ = 0;
            tapCooldown_ = menuTap_ ? kMenuTapGap : kTapGap;
            menuTap_ = false;
        }
        return;
    }
    tapCooldown_ -= engine::Time::unscaledDeltaTime;
    if (finishing_) return;
    if (menu) {
        // The errands look at the screen every frame (a button must hold still before a tap).
        if (tapCooldown_ <= 0) TapInMenu();
        else if (MenuController::Instance) errands_.Next(*MenuController::Instance);
        return;
    }
    if (tapCooldown_ > 0 || pausedForGood_) return;
    if (pauseAtFrame > 0 && engine::Time::frameCount >= pauseAtFrame && InRun()) {
        // Hands off from here on: pause if the run lets us, else leave the screen as it is.
        pausedForGood_ = true;
        engine::Button* b = FindButtonNamed("PauseButton");
        engine::Vector2 at;
        const bool canPause = b && MenuErrands::OnScreen(*b, &at) &&
                              GameManager::Instance && GameManager::Instance->gameState == GameState::Playing;
        engine::Debug::Log("autoplay: hands off at frame " + std::to_string(engine::Time::frameCount) +
                           (canPause ? ", game paused" : ""));
        if (canPause) BeginTap(at, "PauseButton");
        return;
    }
    if (engine::Button* b = NextButton()) {
        if (auto* rt = b->entity()->GetComponent<engine::RectTransform>()) {
            engine::Rect r = rt->screenRect();
            BeginTap(r.center(), b->entity()->name());
        }
    }
}

void AutoPlayer::FixedUpdate() {
    if (InRun() && !finishing_) pilot_.Step(engine::Time::fixedDeltaTime);
    else pilot_.Release();
}
