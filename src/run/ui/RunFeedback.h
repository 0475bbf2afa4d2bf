#pragma once
// The heads-up layer's feedback: the coin counter and the coins that fly to it from a kill, the boss's
// name and health bar along the top while a boss is in the fight, the red edge that flashes when the
// character is hit and beats while its health is low, and the first-run hints.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Math.h"

namespace engine {
class UiImage;
class CanvasGroup;
class UiText;
class RectTransform;
class ProgressBar;
}  // namespace engine
class Enemy;
namespace engine {
class Scene;
struct Sprite;
}  // namespace engine

class RunFeedback : public engine::Component {
public:
    engine::UiText* coinText = nullptr;
    engine::RectTransform* coinIcon = nullptr;  // where flying coins land; pops on arrival
    std::vector<engine::RectTransform*> flyers;  // pooled coin pictures
    engine::EntityRef bossRoot;
    engine::UiText* bossName = nullptr;
    engine::ProgressBar* bossBar = nullptr;
    engine::UiImage* vignette = nullptr;
    // While the completion or the defeat panel is up, the heads-up layer steps back so the panel's
    // title does not run over the bars.
    engine::EntityRef winPanel, losePanel;
    engine::CanvasGroup* hudGroup = nullptr;

    static constexpr float kLowHealth = 0.3f;   // share of the health under which the edge beats
    static constexpr float kFlightSeconds = 0.65f;

    // The name the heads-up bar gives a boss, from its template's name.
    static std::string BossDisplayName(const std::string& entityName);

    void Start() override;
    void LateUpdate() override;

private:
    struct Flight {
        engine::RectTransform* coin = nullptr;
        engine::Vector2 from, control;
        float t = 0, delay = 0;
    };
    void Launch(engine::Vector3 world, int coins);
    void UpdateFlights(float dt);
    void UpdateBoss(float dt);
    void UpdateVignette(float dt);

    std::vector<Flight> flights_;
    int shownCoins_ = -1;
    float pop_ = 0;
    float hurt_ = 0;
    float beat_ = 0;
    float bossSearch_ = 0;
    engine::ComponentRef<Enemy> boss_;
};

// Adds the feedback's elements to the heads-up canvas `hud` (and a canvas under it for the warning frame).
RunFeedback* BuildRunFeedback(engine::Scene& scene, engine::Entity* hud, const engine::Sprite& coin);
