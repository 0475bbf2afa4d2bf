/*
 * Builds the angel pickups and the perk panels from code. Registering stores two templates whose
 * builder runs when an angel is made: it attaches a shared animated puppet, a touch trigger and an
 * AngelBuff that carries the free or video choice. Building the panels creates the roll and two
 * gift panels under one canvas, then stores the roll's entity in the scene's RunContext so that
 * the run can open it.
 */
#include "perks/PerkModule.h"

#include <memory>

#include "perks/AngelBuff.h"
#include "perks/GiftController.h"
#include "perks/GiftPanel.h"
#include "perks/PerkArt.h"
#include "perks/PerkRollPanel.h"
#include "perks/SlotMachineController.h"
#include "platform/Entity.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/physics/CircleCollider2D.h"
#include "core/RunContext.h"

using engine::Color;
using engine::Vector2;

namespace {

// With the collider's offset of 0.4, the touch circle reaches from 0.9 below the angel's origin to
// 1.7 above it.
constexpr float kAngelTouchRadius = 1.3f;

// The pivot is a fraction of the size, centred by default. It is the point the picture turns
// about, so the wings pass an edge instead of the middle.
engine::SkeletonAttachment Part(const char* name, const engine::Sprite& s, Vector2 size,
                                Vector2 pivot = {0.5f, 0.5f}, Vector2 offset = {}) {
    engine::SkeletonAttachment a;
    a.name = name;
    a.texture = s.texture;
    a.size = size;
    a.pivot = pivot;
    a.offset = offset;
    return a;
}

// A floating figure with two wings and a halo: "Idle" bobs and flaps, "Destroyed" rises, shrinks and
// fades out.
std::shared_ptr<const engine::SkeletonData> AngelPuppet() {
    // A weak pointer lets angels that exist together share one skeleton without keeping it alive
    // for good. Once the last holder lets go, the next call builds it again.
    static std::weak_ptr<const engine::SkeletonData> cache;
    if (auto d = cache.lock()) return d;
    auto d = std::make_shared<engine::SkeletonData>("Angel");
    d->AddBone("root");
    d->AddBone("body", "root");
    d->AddBone("wingL", "body", {-0.25f, 0.45f});
    d->AddBone("wingR", "body", {0.25f, 0.45f});
    d->AddBone("halo", "body", {0, 1.55f});
    const Color white = Color::white();
    d->AddSlot("wingL", "wingL", "wing", white);
    d->AddSlot("wingR", "wingR", "wing", white);
    d->AddSlot("body", "body", "body", white);
    d->AddSlot("halo", "halo", "halo", white);
    // The left wing is pinned at its right edge and the right wing at its left edge, so both swing
    // from the shoulder. Both slots use the attachment name "wing", each with its own picture.
    d->AddAttachment("wingL", Part("wing", PerkArt::AngelWing(true), {1.5f, 1.3f}, {1, 0.3f}));
    d->AddAttachment("wingR", Part("wing", PerkArt::AngelWing(), {1.5f, 1.3f}, {0, 0.3f}));
    d->AddAttachment("body", Part("body", PerkArt::AngelBody(), {1.45f, 2.0f}, {0.5f, 0.0f}, {0, -0.6f}));
    d->AddAttachment("halo", Part("halo", PerkArt::AngelHalo(), {1.0f, 0.5f}));
    const auto ease = engine::KeyCurve::Eased(engine::Ease::InOutSine);
    // The first and last keys of each track match, so the clip can repeat without a jump. The
    // wings beat twice, at 0.4 and 1.2 seconds, during one bob of the body, and their angles have
    // opposite signs to mirror each other.
    d->AddAnimation("Idle", 1.6f)
        .Translate("body", 0, {0, 0}, ease)
        .Translate("body", 0.8f, {0, 0.25f}, ease)
        .Translate("body", 1.6f, {0, 0})
        .Rotate("wingL", 0, 0, ease)
        .Rotate("wingL", 0.4f, -18, ease)
        .Rotate("wingL", 0.8f, 0, ease)
        .Rotate("wingL", 1.2f, -18, ease)
        .Rotate("wingL", 1.6f, 0)
        .Rotate("wingR", 0, 0, ease)
        .Rotate("wingR", 0.4f, 18, ease)
        .Rotate("wingR", 0.8f, 0, ease)
        .Rotate("wingR", 1.2f, 18, ease)
        .Rotate("wingR", 1.6f, 0);
    // Moves and shrinks the root bone, so body, wings and halo go together. The InQuad curve makes
    // the rise start slowly.
    engine::AnimationBuilder gone = d->AddAnimation("Destroyed", 1.0f);
    gone.Translate("root", 0, {0, 0}, engine::KeyCurve::Eased(engine::Ease::InQuad))
        .Translate("root", 1.0f, {0, 2.5f})
        .Scale("root", 0, {1, 1})
        .Scale("root", 1.0f, {0.3f, 0.3f})
        .Rotate("wingL", 0, 0)
        .Rotate("wingL", 0.25f, -35)
        .Rotate("wingL", 0.5f, 0)
        .Rotate("wingL", 0.75f, -35)
        .Rotate("wingR", 0, 0)
        .Rotate("wingR", 0.25f, 35)
        .Rotate("wingR", 0.5f, 0)
        .Rotate("wingR", 0.75f, 35);
    // The slots stay opaque until 0.4 seconds and then fade to nothing at 1.0. A slot added to the
    // puppet must be named here too, or it would remain visible.
    for (const char* slot : {"wingL", "wingR", "body", "halo"})
        gone.SlotColor(slot, 0, white).SlotColor(slot, 0.4f, white).SlotColor(slot, 1.0f, white.WithAlpha(0));
    cache = d;
    return d;
}

// Both kinds of angel are the same apart from the video flag handed to AngelBuff. The puppet is
// added first because AngelBuff needs a pointer to it.
void BuildAngel(engine::Entity& root, bool video) {
    root.SetTag("Angel");
    auto* puppet = root.AddComponent<engine::SkeletonAnimation>(AngelPuppet());
    puppet->initialAnimation = "Idle";
    auto* col = root.AddComponent<engine::CircleCollider2D>();
    col->SetRadius(kAngelTouchRadius);
    col->SetOffset({0, 0.4f});
    // A trigger reports the touch without blocking whoever walks through.
    col->SetIsTrigger(true);
    auto* angel = root.AddComponent<AngelBuff>();
    angel->skeletonAnimation = puppet;
    angel->videoPanel = video;
}

}  // namespace

void RegisterPerkTemplates() {
    // The lookup makes a repeated call harmless and leaves a template already registered under
    // this name in place.
    if (!engine::Resources::FindTemplate("Angel"))
        engine::Resources::RegisterTemplate("Angel", [](engine::Entity& e) { BuildAngel(e, false); });
    if (!engine::Resources::FindTemplate("AngelVideo"))
        engine::Resources::RegisterTemplate("AngelVideo", [](engine::Entity& e) { BuildAngel(e, true); });
}

// The canvas must already belong to a scene, since its RunContext is looked up through it. The two
// gift panels differ in name, in their three gifts and in the video flag.
PerkPanels BuildPerkPanels(engine::Entity* canvas) {
    PerkPanels out;
    out.roll = BuildPerkRollPanel(canvas);
    GiftPanelConfig free;
    free.name = "GiftPanel";
    free.gifts = {GiftId::HealPerk, GiftId::MaxHpUp, GiftId::SmallAttackUp};
    out.gift = BuildGiftPanel(canvas, free);
    GiftPanelConfig video;
    video.name = "GiftPanelVideo";
    video.isWatchVideo = true;
    video.gifts = {GiftId::BigCritUp, GiftId::LifeSteal, GiftId::CombatMedic};
    out.giftVideo = BuildGiftPanel(canvas, video);
    RunContext::Of(*canvas->scene()).slotMachine = out.roll->entity()->ref();
    return out;
}
