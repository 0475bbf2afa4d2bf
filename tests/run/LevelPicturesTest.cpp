#include <gtest/gtest.h>

#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/render/Texture.h"
#include "run/LevelPictures.h"

using engine::Resources;
using engine::Texture;

namespace {
bool Kept(const char* name) { return Resources::Get<Texture>(name) != nullptr; }
}  // namespace

// Only the look being played keeps its pictures; two looks drawn in the same frames keep both.
TEST(LevelPicturesTest, ALookLetsItsPicturesGoOnceAnotherIsPlayed) {
    engine::Time::Reset();
    engine::Time::frameCount = 10;
    level_pictures::Backdrop(LevelLook::Forest, 0);
    level_pictures::Decor(LevelLook::Forest, "bush");
    EXPECT_TRUE(Kept("Level/Backdrop/forest0"));

    // Both drawn, frame after frame: nothing goes.
    for (int f = 11; f < 14; ++f) {
        engine::Time::frameCount = f;
        level_pictures::GroundTile(LevelLook::Forest);
        level_pictures::GroundTile(LevelLook::Desert);
    }
    EXPECT_TRUE(Kept("Level/Backdrop/forest0"));
    EXPECT_TRUE(Kept("Level/Ground/desert"));

    // The forest not asked for since: it goes, desert stays.
    engine::Time::frameCount = 20;
    level_pictures::Backdrop(LevelLook::Desert, 1);
    EXPECT_FALSE(Kept("Level/Backdrop/forest0"));
    EXPECT_FALSE(Kept("Level/Ground/forest"));
    EXPECT_FALSE(Kept("Level/Decor/bush/forest"));
    EXPECT_TRUE(Kept("Level/Ground/desert"));

    // Asked for again, it is painted again, the same size.
    const engine::Sprite again = level_pictures::Backdrop(LevelLook::Forest, 0);
    EXPECT_EQ(again.texture->width(), 1024);
    EXPECT_FALSE(again.texture->image().empty());
    engine::Time::Reset();
}
