/*
 * Reads the puppet's fill colour and alpha back each frame, moves them towards white and 0, and
 * writes them again, so the material itself holds the flash state.
 */
#include "enemies/feedback/TakeDamageEffect.h"

#include "platform/Entity.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/input/Input.h"

void TakeDamageEffect::Awake() {
    if (!material) material = entity()->GetComponentInChildren<engine::SkeletonAnimation>(true);
}

void TakeDamageEffect::Update() {
    if (!material) return;
    const engine::Color white = engine::Color::white();
    engine::Color c = material->GetMaterialColor(kFillColor, white);
    float a = material->GetMaterialFloat(kFillAlpha, 0);
    c = engine::Color{c.r + (white.r - c.r) * kFadePerFrame, c.g + (white.g - c.g) * kFadePerFrame,
                      c.b + (white.b - c.b) * kFadePerFrame, c.a + (white.a - c.a) * kFadePerFrame};
    // Shrinks by a factor, so it nears 0 without a fixed end: a flash at 1 is at about 0.35 after
    // ten frames.
    a *= 1 - kFadePerFrame;
    material->SetMaterialColor(kFillColor, c);
    material->SetMaterialFloat(kFillAlpha, a);
    // Checked after the fade is written, so the flash shows at full strength for its first frame.
    if (engine::Input::GetKeyDown(engine::KeyCode::Keypad9)) {
        material->SetMaterialColor(kFillColor, engine::Color::red());
        material->SetMaterialFloat(kFillAlpha, 1);
    }
}
