#pragma once
// The perks' pictures, painted once and kept by resource name: a glyph on a coloured disc per perk (one
// colour family per kind), the pause-screen icons 0..17, the card faces and the roll's furniture.
#include "perks/PerkCatalog.h"
#include "platform/render/Texture.h"

namespace PerkArt {

constexpr int kGlyphSize = 192;
constexpr int kIconCount = 18;

// "Perks/Glyph/<operation name>".
engine::Sprite Glyph(PerkId id);
// The icon the pause screen shows for an id posted with UpdateActivePerks (0..17), "Perks/Icon<N>";
// an empty sprite for any other id.
engine::Sprite Icon(int iconId);
// The perk an icon id stands for (16 is shared by Heal and Crit Up and shows Heal).
PerkId IconPerk(int iconId);
// A card's background in its kind's colours.
engine::Sprite CardFace(PerkKind kind);
engine::Color KindColor(PerkKind kind);
// Roll furniture.
engine::Sprite ReelFrame();
engine::Sprite ReelWindow();
engine::Sprite Highlight();
engine::Sprite Panel();
engine::Sprite Crystal();
engine::Sprite ButtonFace(engine::Color c);
// The angel, in parts for its puppet.
engine::Sprite AngelBody();
// The right wing, or its mirror image.
engine::Sprite AngelWing(bool left = false);
engine::Sprite AngelHalo();
engine::Sprite GiftBox();

}  // namespace PerkArt
