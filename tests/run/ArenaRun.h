#pragma once
// The test arena standing in for the first maps of wave 1, so a scenario can load the real run scene:
// the character and its bullets, a target that stands in the line of fire, the run scene's builder, and
// the start point in the arena for maps 1 and 2.
#include <gtest/gtest.h>

#include <initializer_list>

#include "core/DataAssets.h"
#include "core/MapLayers.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/physics/Physics2D.h"
#include "player/PlayerTemplate.h"
#include "player/bullets/PlayerBulletTemplates.h"
#include "run/MainGameScene.h"
#include "run/TestTarget.h"
#include "run/TiledMap.h"

namespace run_test {

// Fails the calling test (ASSERT) when the arena map cannot be loaded.
inline void UseArenaForMaps(std::initializer_list<const char*> maps) {
    PlayerTemplate::Register();
    RegisterPlayerBulletTemplates();
    TestTarget::Register();
    engine::Physics2D::IgnoreLayerCollision(TestTarget::kLayer, MapLayers::kPlayer);
    const engine::EntityTemplate* arena = TiledMap::LoadTemplate("Test/Arena");
    ASSERT_NE(arena, nullptr);
    for (const char* name : maps) engine::Resources::RegisterTemplate(name, arena->build);
    engine::SceneManager::Get().Register("MainGame", BuildMainGameScene);
    for (size_t level : {1u, 2u}) DataAssets::Waves()->waveInfos[0].playerPos[level] = {-8, -2, 0};
}

}  // namespace run_test
