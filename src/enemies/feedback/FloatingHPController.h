#pragma once
// The floating damage number: a pooled world text that shows "-" and the damage over whoever was hit,
// drifts off to one side and is handed back by its spawner 0.6 s later. The character's kind listens
// to FloatingHP and stays red; the enemies' kind listens to FloatingHPEnemy, is white with a black
// outline and fades by itself. Every text of a kind still listening shows the latest number.
#include <string>

#include "core/EventCallback.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {
class TextMesh;
}

class FloatingHPController : public engine::Component {
public:
    // The two drift animations, picked at random on each activation.
    static constexpr const char* kDriftLeft = "floatHP";
    static constexpr const char* kDriftRight = "hpfloatR";
    static constexpr float kListenSeconds = 0.6f;
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr float kDriftSeconds = 0.6f;
    static constexpr float kDriftRise = 1.0f;   // world units up over the drift
    static constexpr float kDriftSide = 0.45f;  // world units to the side
    static constexpr float kPopScale = 0.6f;    // starts this small and grows to full size
    // Quick hits on one enemy (or on the character by a boss's volley): each new number starts a line
    // above the highest one of its kind still showing there, so two never print over each other
    // ("-43-43"); past kMaxLift the column clears and starts again.
    static constexpr float kStackStep = 0.7f;
    static constexpr float kMaxLift = 2.2f;
    static constexpr float kStackReach = 1.2f;  // world units around the hit that count as the same spot

    engine::TextMesh* text = nullptr;  // on a child that the drift moves; found at creation when unset
    bool isEnemy = false;              // the enemies' kind
    int LR = 0;                        // 1: drifts right

    FloatingHPController();

    // Bigger and gold for a critical hit, the plain look otherwise (an enemies' text).
    void SetCrit(bool crit);
    static constexpr float kCritScale = 1.45f;

    void SetFloatingHP(std::string t);
    void SetFloatingHPE(std::string t);

    // The drift animation playing and how far into it.
    const std::string& animation() const { return animation_; }
    float animationTime() const { return animationTime_; }
    bool listening() const { return listening_; }
    float lift() const { return lift_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Play(const char* state);
    void ApplyDrift();
    void StopListening();
    void StackOverNeighbours();
    engine::Routine ListenWindow();

    Observer::Callback onFloatingHP_;
    Observer::Callback onFloatingHPEnemy_;
    bool listening_ = false;
    std::string animation_;
    float animationTime_ = 0;
    bool fading_ = false;
    float fadeTime_ = 0;
    float fadeFrom_ = 1;
    engine::Vector3 restPosition_{};  // the text child's local position before any drift
    engine::Vector3 restScale_{1, 1, 1};
    float critScale_ = 1;
    float lift_ = 0;  // world units above the rest position, to clear the numbers already showing here
};
