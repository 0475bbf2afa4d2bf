/*
 * Builds the skeleton of each enemy look on first request and shares it afterwards. Puppet asks
 * Resources for the look's key; on a miss BuildPuppet turns the painted bones and parts into
 * bones, slots and attachments, and AddClips then writes the animations to suit the bones it
 * finds. Sizes, muzzles and motion come from the table in Info, body colours from the one in
 * BodyColor. Both are indexed by the value of EnemyLook, so their rows must keep the enum's order.
 */
#include "enemies/art/EnemyArt.h"

#include <array>

#include "enemies/art/EnemyPaint.h"
#include "platform/Resources.h"
#include "platform/anim/SkeletonData.h"

using engine::KeyCurve;
using engine::SkeletonData;
using engine::Vector2;

namespace {

struct LookInfo {
    const char* name;
    LookMotion motion;
    Vector2 size;
    // Measured from the puppet's root. Looks with fewer than three muzzles leave the remaining
    // entries at their default.
    std::array<Vector2, 3> muzzles;
};

const LookInfo& Info(EnemyLook look) {
    // The array's length comes from EnemyLook::Count. A row too many does not compile, but a
    // missing one leaves a null name at the end, which the string building in BuildPuppet and
    // Puppet cannot take.
    static const std::array<LookInfo, static_cast<size_t>(EnemyLook::Count)> infos = {{
        {"Walker", LookMotion::Walker, {0.8f, 0.8f}, {}},
        {"WalkerGunner", LookMotion::Walker, {0.85f, 0.85f}, {{{0.5f, -0.04f}}}},
        {"Turret", LookMotion::Planted, {0.9f, 0.9f}, {{{0.5f, 0.04f}}}},
        {"Bat", LookMotion::Flyer, {1.2f, 0.8f}, {{{0.3f, -0.05f}}}},
        {"Brute", LookMotion::Walker, {1.6f, 1.6f}, {{{0.6f, 0.1f}}}},
        {"BruteGunner", LookMotion::Walker, {1.7f, 1.7f}, {{{0.95f, 0.14f}, {0.95f, -0.06f}, {0.95f, -0.26f}}}},
        {"BossFlyer", LookMotion::Flyer, {5.0f, 4.5f}, {{{0.8f, 0.25f}}}},
        {"BossGolem", LookMotion::Walker, {4.5f, 5.5f}, {{{2.5f, 0.5f}}}},
        {"BossTitan", LookMotion::Walker, {5.0f, 6.0f}, {{{1.0f, 0.95f}, {1.0f, 0.4f}, {1.0f, -0.15f}}}},
        {"Saucer", LookMotion::Flyer, {1.0f, 0.8f}, {{{0.0f, -0.28f}}}},
        {"Dart", LookMotion::Flyer, {1.0f, 0.7f}, {{{0.45f, 0.0f}}}},
        {"Spiker", LookMotion::Flyer, {0.82f, 0.82f}, {{{0.35f, 0.0f}}}},
        {"Jelly", LookMotion::Flyer, {0.9f, 0.9f}, {{{0.0f, 0.1f}}}},
        {"Brood", LookMotion::Walker, {1.1f, 1.0f}, {}},
        {"BroodChild", LookMotion::Walker, {0.5f, 0.45f}, {}},
        {"Totem", LookMotion::Planted, {1.0f, 1.0f}, {{{0.0f, 0.06f}}}},
        {"Minion", LookMotion::Walker, {0.56f, 0.56f}, {}},
    }};
    return infos.at(static_cast<size_t>(look));
}

const KeyCurve kSoft = KeyCurve::Eased(engine::Ease::InOutSine);

// The five clips, from the bones the look has. Amplitudes grow with the look's size so a boss sways
// as much, in proportion, as a walker.
void AddClips(SkeletonData& d, LookMotion motion, float k) {
    // A look opts into a movement by having the bone, so each track below is added just for bones
    // that exist. The body is the exception: every look must have one.
    auto has = [&](const char* bone) { return d.FindBone(bone) >= 0; };
    const bool feet = has("footL"), wings = has("wingL"), gun = has("gun"), tail = has("tail"),
               spikes = has("spikes");
    const bool flyer = motion == LookMotion::Flyer;

    // Lays 2 x beats + 1 keys, low on the even ones and high on the odd. For 0.6 seconds and 2
    // beats the body is up at 0.15 and 0.45 and low at 0, 0.3 and 0.6, so the clip ends as it
    // began and loops without a jump. It is stretched at the top and flattened at the bottom.
    auto bob = [&](engine::AnimationBuilder& b, float dur, int beats, float up, float squash) {
        for (int i = 0; i <= beats * 2; ++i) {
            float t = dur * i / (beats * 2);
            bool high = i % 2 == 1;
            b.Translate("body", t, {0, high ? up : 0}, kSoft);
            b.Scale("body", t, high ? Vector2{1 - squash, 1 + squash} : Vector2{1 + squash, 1 - squash}, kSoft);
        }
    };
    // The far wing swings less and starts from another angle, so the pair doesn't move as one: for
    // 40 degrees wingR goes between 0 and -40, wingL between 10 and -32.
    auto flap = [&](engine::AnimationBuilder& b, float dur, int beats, float deg) {
        for (int i = 0; i <= beats * 2; ++i) {
            float t = dur * i / (beats * 2);
            bool down = i % 2 == 1;
            b.Rotate("wingR", t, down ? -deg : 0, kSoft);
            b.Rotate("wingL", t, down ? -deg * 0.8f : 10, kSoft);
        }
    };
    // The feet run half a cycle apart. In the first half footL swings forward, lifted at the
    // quarter, while footR slides back along the floor; in the second half they swap. The last key
    // repeats the first to close the loop.
    auto stride = [&](engine::AnimationBuilder& b, float dur, float reach, float lift) {
        const char* f[2] = {"footL", "footR"};
        for (int leg = 0; leg < 2; ++leg) {
            float s = leg == 0 ? 1.f : -1.f;
            b.Translate(f[leg], 0, {-reach * s, 0}, kSoft);
            b.Translate(f[leg], dur * 0.25f, {0, leg == 0 ? lift : 0}, kSoft);
            b.Translate(f[leg], dur * 0.5f, {reach * s, 0}, kSoft);
            b.Translate(f[leg], dur * 0.75f, {0, leg == 1 ? lift : 0}, kSoft);
            b.Translate(f[leg], dur, {-reach * s, 0}, kSoft);
        }
    };
    // Ends short of a full turn, at -90 degrees for 0.25 turns, so a seamless loop relies on the
    // spikes looking the same after that turn.
    auto spin = [&](engine::AnimationBuilder& b, float dur, float turns) {
        b.Rotate("spikes", 0, 0);
        b.Rotate("spikes", dur, -360 * turns);
    };
    auto sway = [&](engine::AnimationBuilder& b, float dur, float deg) {
        b.Rotate("tail", 0, -deg, kSoft);
        b.Rotate("tail", dur * 0.5f, deg, kSoft);
        b.Rotate("tail", dur, -deg, kSoft);
    };

    {
        const float dur = flyer ? 0.6f : 1.2f;
        auto b = d.AddAnimation("idle", dur);
        bob(b, dur, 1, 0.03f * k, 0.02f);
        if (wings) flap(b, dur, 1, 40);
        if (tail) sway(b, dur, 8);
        if (spikes) spin(b, dur, 0.25f);
    }
    // The two moving clips share one recipe: "chay" is the shorter, with a longer stride and the
    // body tilted 8 degrees. The first entry spells out the tuple so that the second can be plain
    // braces.
    for (auto [name, dur, reach, lean] : {std::tuple{"dibo", 0.6f, 0.08f, 0.f}, {"chay", 0.36f, 0.13f, -8.f}}) {
        auto b = d.AddAnimation(name, dur);
        bob(b, dur, 2, (flyer ? 0.05f : 0.035f) * k, 0.03f);
        if (feet) stride(b, dur, reach * k, 0.07f * k);
        if (wings) flap(b, dur, 2, 50);
        if (tail) sway(b, dur, 14);
        if (spikes) spin(b, dur, 0.5f);
        // Two equal keys hold the tilt for the whole clip.
        if (lean != 0) {
            b.Rotate("body", 0, lean);
            b.Rotate("body", dur, lean);
        }
    }
    {
        // The wind-up: a squash, a kick back of the barrel, then the recoil settles.
        const float dur = 0.3f;
        auto b = d.AddAnimation("bansung", dur);
        b.Scale("body", 0, {1, 1});
        b.Scale("body", dur * 0.3f, {1.12f, 0.9f}, kSoft);
        b.Scale("body", dur * 0.55f, {0.94f, 1.06f}, kSoft);
        b.Scale("body", dur, {1, 1}, kSoft);
        if (gun) {
            b.Translate("gun", 0, {0, 0});
            // The barrel points along +x, so the kick goes to negative x, scaled by the look's
            // size and furthest at 0.15 seconds.
            b.Translate("gun", dur * 0.5f, {-0.1f * k, 0}, kSoft);
            b.Translate("gun", dur, {0, 0}, kSoft);
        }
        if (wings) {
            b.Rotate("wingR", 0, 0);
            b.Rotate("wingR", dur * 0.5f, 25, kSoft);
            b.Rotate("wingR", dur, 0, kSoft);
        }
    }
    {
        // Pops and fades; the death effect takes over from there.
        const float dur = 0.45f;
        auto b = d.AddAnimation("Destroyed", dur);
        b.Scale("body", 0, {1, 1});
        b.Scale("body", dur * 0.3f, {1.25f, 0.8f}, kSoft);
        b.Scale("body", dur, {1.4f, 0.15f}, kSoft);
        // Walks the slots already in the skeleton, so AddClips has to run after they are added.
        // Each fade starts from the slot's own colour; starting from white would make the shaded
        // far limbs flash brighter as the enemy dies.
        for (const engine::SlotData& s : d.slots()) {
            b.SlotColor(s.name, 0, s.color);
            b.SlotColor(s.name, dur, s.color.WithAlpha(0));
        }
    }
}

std::shared_ptr<const SkeletonData> BuildPuppet(EnemyLook look) {
    using namespace enemy_paint;
    const LookInfo& info = Info(look);
    LookArt art = PaintSmallLook(look);
    auto d = std::make_shared<SkeletonData>(std::string("EnemyArt/") + info.name);
    // Added ahead of the look's bones, which name it as their parent.
    d->AddBone("root");
    for (const LookBone& b : art.bones) d->AddBone(b.name, b.parent, b.position);
    for (const LookPart& p : art.parts) {
        // Limbs on the far side are shaded darker, so the puppet has depth.
        bool far = p.slot == "footL" || p.slot == "wingL";
        engine::Color c = far ? engine::Color(0.72f, 0.7f, 0.78f, 1) : engine::Color::white();
        // Slot, attachment and part share one name, which is also how the far limbs are recognised
        // above.
        d->AddSlot(p.slot, p.bone, p.slot, c);
        engine::SkeletonAttachment att;
        att.name = p.slot;
        att.texture = p.texture;
        att.size = p.size;
        att.offset = p.offset;
        d->AddAttachment(p.slot, std::move(att));
    }
    d->defaultMix = 0.08f;
    // The scale is the height over the 0.8 of the walker, at most 3: 1 for the Walker, 2 for the
    // Brute, and 3 for BossGolem, where 5.5 / 0.8 would give 6.9.
    AddClips(*d, info.motion, info.size.y / 0.8f > 3 ? 3 : info.size.y / 0.8f);
    return d;
}

}  // namespace

const char* EnemyArt::Name(EnemyLook look) {
    return Info(look).name;
}
LookMotion EnemyArt::Motion(EnemyLook look) {
    return Info(look).motion;
}
engine::Vector2 EnemyArt::Size(EnemyLook look) {
    return Info(look).size;
}
engine::Vector2 EnemyArt::Muzzle(EnemyLook look, int index) {
    // Takes 0 to 2; anything else throws, a negative index included, as the cast makes it huge. An
    // index past the look's own muzzles gives the default entry, not an error.
    return Info(look).muzzles.at(static_cast<size_t>(index));
}

std::shared_ptr<const SkeletonData> EnemyArt::Puppet(EnemyLook look) {
    const std::string key = std::string("EnemyArt/") + Info(look).name;
    // Painting and clip building happen once per look while the registered skeleton is found. It
    // is const because all enemies of that look share it.
    if (auto d = engine::Resources::Get<const SkeletonData>(key)) return d;
    auto d = BuildPuppet(look);
    engine::Resources::Register<const SkeletonData>(key, d);
    return d;
}

engine::Color EnemyArt::BodyColor(EnemyLook look) {
    using enemy_paint::Hex;
    // One colour per look, in the same order as the rows of Info; a look added to the enum needs
    // an entry in both.
    static const std::array<uint32_t, static_cast<size_t>(EnemyLook::Count)> colors = {
        0x9b55d6, 0x4a6fe0, 0x7a8798, 0xd23a86, 0xa02c3a, 0x6f8f28, 0x7b3fd0, 0xff6a00, 0xe9e4f5,
        0x6fd3f0, 0xe63950, 0x98c63a, 0xb596e8, 0xe07a9a, 0xf0a0bb, 0xd11fa8, 0x4f3aa0};
    return Hex(colors.at(static_cast<size_t>(look)));
}
