#pragma once
// First-run hints: one short line at a time near the top of the screen, each shown once and remembered
// in the preferences (ints, 1 = seen): how to move and jump, that the gate opens when the room is clear,
// what the perk roll is, what the angel is. A hint goes when its action is done or after a few seconds.
#include <string>

#include "platform/Component.h"
#include "platform/Entity.h"

namespace engine {
class UiImage;
class UiText;
class Scene;
}  // namespace engine

class RunHints : public engine::Component {
public:
    enum class Hint { None, Move, Jump, Gate, Perk, Angel };
    struct Entry {
        Hint hint;
        const char* key;   // preference key
        const char* text;  // what the line says
    };
    static const Entry& EntryOf(Hint h);
    static bool Seen(Hint h);

    engine::EntityRef root;      // the banner
    engine::UiText* text = nullptr;
    engine::EntityRef perkRoll;  // the perk roll's panel
    engine::EntityRef giftPanel, giftPanelVideo;

    static constexpr float kShowSeconds = 5;
    static constexpr float kFadeSeconds = 0.25f;
    // The banner around its line, canvas units: the line's widest before it wraps, the banner's least
    // width and the margins inside it.
    static constexpr float kMaxTextWidth = 1400;
    static constexpr float kMinWidth = 600, kMinHeight = 96;
    static constexpr float kPadX = 40, kPadY = 12;

    Hint showing() const { return showing_; }

    void Start() override;
    void LateUpdate() override;

private:
    Hint Wanted() const;
    void MarkSeen(Hint h);

    Hint showing_ = Hint::None;
    float shownFor_ = 0;
    float moved_ = 0;
    float alpha_ = 0;
};

// Adds the banner on a canvas of its own, over the perk roll and under the run's panels.
RunHints* BuildRunHints(engine::Scene& scene, engine::Entity* perkCanvas);
