/*
 * Drives the game each frame through injected finger events and each physics step through the
 * pilot. Update first brings the counters up to date from the game state, the current map and the
 * stored wave, then runs the quit countdown, then advances a tap in progress or starts the next
 * one. NextButton picks the target by its rank in tapOrder. Once finishing_ is set, no new tap
 * starts and FixedUpdate only releases the pilot.
 */
#include "run/bot/AutoPlayer.h"

#include <SDL2/SDL_events.h>

#include <cstdio>

#include "core/DataGame.h"
#include "core/GameManager.h"
#include "core/StartScene.h"
#include "platform/App.h"
#include "platform/Debug.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "run/MapDetail.h"

AutoPlayer* AutoPlayer::Instance = nullptr;

namespace {
constexpr int kBotFinger = 7;
constexpr float kTapGap = 0.35f;  // real seconds between taps: panels animate in before they listen
constexpr float kQuitAfterWave = 1.5f;

// SDL wants finger positions as fractions of the window with y down, while screen has y up: at a
// height of 1000, y = 250 becomes 0.75. With no window size yet, the middle is used.
SDL_Event Finger(Uint32 type, engine::Vector2 screen) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = kBotFinger;
    float w = static_cast<float>(engine::Input::screenWidth());
    float h = static_cast<float>(engine::Input::screenHeight());
    e.tfinger.x = w > 0 ? screen.x / w : 0.5f;
    e.tfinger.y = h > 0 ? 1.0f - screen.y / h : 0.5f;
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

bool InRun() {
    engine::Scene* s = engine::SceneManager::Get().GetActiveScene();
    return s && s->name() == GameScenes::kRun;
}
}  // namespace

void AutoPlayer::Awake() {
    Instance = this;
    // A list filled in before Awake is kept as it is.
    if (tapOrder.empty()) {
        // Panels over the run first (they pause it), then the run's own screens, then the menu.
        tapOrder = {"Card*", "GiftPanel/*", "GiftPanelVideo/*", "ReviveButton", "CloseButton", "HomeButton",
                    "BtnPlay"};
    }
}

void AutoPlayer::OnDestroy() {
    // Taken while the counters still exist; LastSummary falls back on this copy once Instance is
    // null.
    lastSummary_ = SummaryLine();
    pilot_.Release();
    if (Instance == this) Instance = nullptr;
}

std::string AutoPlayer::SummaryLine() const {
    char line[256];
    std::snprintf(line, sizeof line, "run summary: frames=%d sim_s=%.1f maps_won=%d deaths=%d wave=%d level=%d coins=%d",
                  engine::Time::frameCount, engine::Time::time, mapsWon, deaths, DataGame::WaveIdData(),
                  DataGame::LevelIdData(), DataGame::CoinData());
    return line;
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
            // Only ranks better than the best so far are tried, so among equals the first one
            // found wins, and the active scene goes before the persistent one. With a rank 3
            // button held, a rank 0 "Card*" replaces it, and after that nothing can.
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

void AutoPlayer::BeginTap(engine::Vector2 screen) {
    // Kept so that the finger lifts where it went down, even if the button has moved meanwhile.
    tapAt_ = screen;
    engine::Input::Inject(Finger(SDL_FINGERDOWN, screen));
    fingerDown_ = 1;
}

void AutoPlayer::TrackRun() {
    GameManager* hub = GameManager::Instance;
    if (!hub) return;
    int state = static_cast<int>(hub->gameState);
    // Acting only on a change counts a death once, however many frames the Lose state lasts.
    if (state != lastState_) {
        engine::Debug::Log("autoplay: game state " + std::to_string(state) + " in scene " +
                           engine::SceneManager::Get().GetActiveScene()->name());
        if (hub->gameState == GameState::Lose) ++deaths;
        if (hub->gameState == GameState::Win) mapWasCleared_ = true;
        lastState_ = state;
    }
    if (!InRun()) return;
    engine::Scene* s = engine::SceneManager::Get().GetActiveScene();
    MapDetail* d = s->FindObjectOfType<MapDetail>();
    // A different MapDetail entity means the run has moved on, and the map left behind counts as
    // won only if Win was seen during it. The first map has none before it, hence hadMap_.
    if (d && d->entity() != lastMap_.get()) {
        // The old map's entity is gone by now: remember that there was one rather than asking it.
        if (hadMap_ && mapWasCleared_) ++mapsWon;
        hadMap_ = true;
        lastMap_ = d->entity()->ref();
        mapWasCleared_ = hub->gameState == GameState::Win;
    }
}

void AutoPlayer::Update() {
    if (startWave_ < 0) startWave_ = DataGame::WaveIdData();
    TrackRun();

    // A completed wave moves the stored wave on.
    int wave = DataGame::WaveIdData();
    // Starting at wave 3, a stored 4 exceeds 3 + 0 and counts one wave; next frame 4 is no longer
    // above 3 + 1. A jump of two waves is counted over two frames.
    if (wave > startWave_ + wavesDone) {
        ++wavesDone;
        ++mapsWon;  // the wave's last gate led to the completion panel, not to another map
        engine::Debug::Log("autoplay: wave " + std::to_string(wave) + " reached");
        if (wavesToPlay > 0 && wavesDone >= wavesToPlay && quitIn_ < 0) quitIn_ = kQuitAfterWave;
    }
    if (quitIn_ >= 0) {
        // Unscaled time keeps the countdown running while the game is paused.
        quitIn_ -= engine::Time::unscaledDeltaTime;
        if (quitIn_ < 0 && !finishing_) {
            finishing_ = true;
            pilot_.Release();
            if (engine::App* app = engine::App::current()) app->Quit(0);
        }
    }

    // Taps: down one frame, up two frames later, then a pause before the next.
    if (fingerDown_ > 0) {
        if (++fingerDown_ >= 3) {
            engine::Input::Inject(Finger(SDL_FINGERUP, tapAt_));
            fingerDown_ = 0;
            tapCooldown_ = kTapGap;
        }
        // No button is looked for while the finger is down, so taps never overlap.
        return;
    }
    tapCooldown_ -= engine::Time::unscaledDeltaTime;
    if (tapCooldown_ > 0 || finishing_) return;
    if (engine::Button* b = NextButton()) {
        // A button without a RectTransform gets no tap and sets no cooldown, so the search runs
        // again next frame.
        if (auto* rt = b->entity()->GetComponent<engine::RectTransform>()) {
            engine::Rect r = rt->screenRect();
            BeginTap(r.center());
        }
    }
}

void AutoPlayer::FixedUpdate() {
    if (InRun() && !finishing_) pilot_.Step(engine::Time::fixedDeltaTime);
    else pilot_.Release();
}
