// Floating damage texts, the self-fading flash, effects that outlive their owner, and dropped
// pick-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "menu/CoinFly.h"
#include "enemies/core/EnemyFixture.h"
#include "enemies/core/ItemDrop.h"
#include "enemies/feedback/FloatingHPController.h"
#include "enemies/feedback/TakeDamageEffect.h"
#include "enemies/feedback/Unparent.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/RectTransform.h"
#include "core/MapLayers.h"

namespace {

// Follows the short-lived things around a hit or a kill: numbers, flashes, trails, drops and
// flying coins. The text tests share one path: Hit takes a text from the pool, posts a number that
// every listening text of that kind shows, and hands the text back 0.6 s later. Because the pool
// reuses texts, the tests also check that a second life starts clean, with its colour, height and
// listener reset. The other tests build their object by hand and step time past each stage, so the
// waits are tied to the durations of the code under test.
class FeedbackTest : public EnemyFixture {
protected:
    // What a spawner does: take a text, post the number, hand the text back 0.6 s later.
    engine::TextMesh* Hit(const char* path, EventID id, const std::string& number) {
        engine::ObjectPool& pool = engine::ObjectPool::Of(scene());
        // The text has to be active before the post, since it starts listening when it is
        // activated and would miss an earlier number.
        engine::Entity* e = pool.Take(T(path), {1, 1, 0});
        Observer::EventDispatcher::Instance().PostEvent(id, number);
        // The text goes back by itself after the delay. The returned pointer stays usable because
        // the pool keeps the object, but a later Hit may hand out the same one.
        pool.GiveBack(e, 0.6f);
        return e->GetComponent<FloatingHPController>()->text;
    }
};

// A number goes to every text that is listening, so a new hit also rewrites the older texts still
// on screen. At 0.62 s the first text has left while the second is only 0.32 s old, so the third
// number reaches the second text too.
TEST_F(FeedbackTest, EnemyTextsStillListeningShowTheLatestNumber) {
    const char* kind = kEnemyText;
    engine::TextMesh* first = Hit(kind, EventID::FloatingHPEnemy, "-5");
    EXPECT_EQ(first->text(), "-5");
    StepSeconds(0.3f);
    EXPECT_EQ(first->text(), "-5");
    engine::TextMesh* second = Hit(kind, EventID::FloatingHPEnemy, "-7");
    EXPECT_NE(first, second);
    EXPECT_EQ(first->text(), "-7");
    EXPECT_EQ(second->text(), "-7");
    StepSeconds(0.32f);  // the first stopped listening at 0.6 s and went back to the pool
    EXPECT_FALSE(first->entity()->activeInHierarchy());
    engine::TextMesh* third = Hit(kind, EventID::FloatingHPEnemy, "-9");
    EXPECT_EQ(third, first);  // the pool hands the first one out again
    EXPECT_EQ(third->text(), "-9");
    EXPECT_EQ(second->text(), "-9");
    // Its new life starts opaque and white again, then fades.
    EXPECT_EQ(third->color, engine::Color::white());
    EXPECT_EQ(third->outlineColor, engine::Color::black());
    // About half faded after 0.15 s and gone by 0.35 s, well before the text is handed back at 0.6
    // s.
    StepSeconds(0.15f);
    EXPECT_NEAR(third->color.a, 0.5f, 0.1f);
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(third->color.a, 0);
}

// Two quick hits (a boss hit twice; the character caught by a boss's volley): the second number starts a
// line above the first and drifts the other way, so the two never print over each other ("-43-43"); a
// hit elsewhere starts at its own spot.
TEST_F(FeedbackTest, QuickHitsOnOneSpotStackTheirNumbers) {
    auto drawnAt = [](engine::TextMesh* t) { return t->entity()->transform().position(); };
    // The text sits on a child entity, so its controller is found one level up.
    auto controller = [](engine::TextMesh* t) {
        return t->entity()->transform().parent()->entity()->GetComponent<FloatingHPController>();
    };
    for (auto [kind, id] : {std::pair{kEnemyText, EventID::FloatingHPEnemy}, {kCharacterText, EventID::FloatingHP}}) {
        SCOPED_TRACE(kind);
        engine::TextMesh* first = Hit(kind, id, "-43");
        // Hits in the same frame, one frame apart and 0.1 s apart all have to stack.
        for (float gap : {0.0f, 1.0f / 60, 0.1f}) {
            SCOPED_TRACE(gap);
            StepSeconds(gap);
            engine::TextMesh* second = Hit(kind, id, "-43");
            ASSERT_NE(first, second);
            for (int frame = 0; frame < 30; ++frame) {
                // The distance must hold in every frame and not only at the start, because both
                // numbers drift. The factor 0.9 leaves a little room for that drift.
                EXPECT_GE(drawnAt(second).y - drawnAt(first).y, FloatingHPController::kStackStep * 0.9f) << frame;
                StepFrames(1);
            }
            EXPECT_NE(controller(first)->LR, controller(second)->LR);
            // Once both numbers are gone the stack has to start over, so the next one has no lift.
            // It also serves as the first number of the next gap.
            StepSeconds(1);  // both gone
            first = Hit(kind, id, "-43");
            EXPECT_FLOAT_EQ(controller(first)->lift(), 0);
        }
        // A volley: a hit every 50 ms for a second; the numbers showing never print over each other.
        std::vector<engine::TextMesh*> volley;
        for (int hit = 0; hit < 20; ++hit) {
            volley.push_back(Hit(kind, id, "-43"));
            // If fewer than two numbers are showing, this start value stays and the check passes.
            float closest = 1e9f;  // the nearest two numbers showing, over the frames to the next hit
            for (int frame = 0; frame < 3; ++frame) {
                for (engine::TextMesh* a : volley)
                    for (engine::TextMesh* b : volley) {
                        // The pool may hand out the same text twice during a volley, so equal
                        // pointers are skipped along with hidden texts and those too faint to be
                        // read.
                        if (a == b || !a->entity()->activeInHierarchy() || !b->entity()->activeInHierarchy() ||
                            a->color.a < 0.05f || b->color.a < 0.05f)
                            continue;
                        closest = std::min(closest, std::fabs(drawnAt(a).y - drawnAt(b).y));
                    }
                StepFrames(1);
            }
            EXPECT_GE(closest, FloatingHPController::kStackStep * 0.9f) << "after hit " << hit;
        }
        // Clears the spot before the other kind of text is tried there.
        StepSeconds(1);
    }
    // Another enemy, a few units away: its number is not lifted.
    engine::ObjectPool& pool = engine::ObjectPool::Of(scene());
    engine::Entity* far = pool.Take(T(kEnemyText), {6, 1, 0});
    EXPECT_FLOAT_EQ(far->GetComponent<FloatingHPController>()->lift(), 0);
    pool.GiveBack(far, 0.6f);
}

// Red and full alpha set the character's texts apart from the enemies' white, fading ones.
TEST_F(FeedbackTest, CharacterTextsAreRedAndDoNotFade) {
    engine::TextMesh* t = Hit(kCharacterText, EventID::FloatingHP, "-3");
    EXPECT_EQ(t->text(), "-3");
    EXPECT_EQ(t->color, engine::Color::red());
    // Still inside the listening window of 0.6 s, so when the enemies' number is ignored below, it
    // is because of its event and not because this text has stopped listening.
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(t->color.a, 1);
    // The enemies' event is not theirs.
    Observer::EventDispatcher::Instance().PostEvent(EventID::FloatingHPEnemy, std::string("-8"));
    EXPECT_EQ(t->text(), "-3");
}

// A pooled text is activated again and again, so each activation may add just one listener and has
// to take it away again. A leftover would pile up with every reuse.
TEST_F(FeedbackTest, AListenerRegistersOncePerActivation) {
    auto& bus = Observer::EventDispatcher::Instance();
    const size_t base = bus.ListenerCount(EventID::FloatingHPEnemy);
    engine::ObjectPool& pool = engine::ObjectPool::Of(scene());
    engine::Entity* e = pool.Take(T(kEnemyText));
    EXPECT_EQ(bus.ListenerCount(EventID::FloatingHPEnemy), base + 1);
    pool.GiveBack(e);  // deactivated before its window ends
    EXPECT_EQ(bus.ListenerCount(EventID::FloatingHPEnemy), base);
    pool.Take(T(kEnemyText));
    EXPECT_EQ(bus.ListenerCount(EventID::FloatingHPEnemy), base + 1);
    // This text is never given back, so the count can drop only because the listening window
    // closes by itself.
    StepSeconds(0.65f);
    EXPECT_EQ(bus.ListenerCount(EventID::FloatingHPEnemy), base);
}

// Each frame moves a tenth of the remaining way to white and to zero alpha. Green goes from 0 to
// 0.1 while red is already 1, and alpha falls to 0.9, then to 0.9^10, about 0.35, after ten
// frames. The step depends on frames and not on seconds.
TEST_F(FeedbackTest, FlashFadesATenthOfTheWayEachFrame) {
    engine::Entity* e = scene().CreateEntity("Flashing");
    auto* puppetHere = e->AddComponent<engine::SkeletonAnimation>();
    e->AddComponent<TakeDamageEffect>();
    puppetHere->SetMaterialColor(TakeDamageEffect::kFillColor, engine::Color::red());
    puppetHere->SetMaterialFloat(TakeDamageEffect::kFillAlpha, 1);
    StepFrames(1);
    engine::Color c = puppetHere->GetMaterialColor(TakeDamageEffect::kFillColor);
    EXPECT_FLOAT_EQ(c.r, 1);
    EXPECT_FLOAT_EQ(c.g, 0.1f);
    EXPECT_FLOAT_EQ(puppetHere->GetMaterialFloat(TakeDamageEffect::kFillAlpha), 0.9f);
    StepFrames(9);
    EXPECT_NEAR(puppetHere->GetMaterialFloat(TakeDamageEffect::kFillAlpha), std::pow(0.9f, 10.0f), 1e-4f);
}

// The effect leaves its parent but keeps a reference to the former owner, so it can follow it and
// notice its end. The delay of 0.5 s starts when the owner is destroyed; switching the owner off
// does not count.
TEST_F(FeedbackTest, UnparentedEffectOutlivesItsOwnerByTheDelay) {
    engine::Entity* owner = scene().CreateEntity("Owner");
    owner->transform().SetPosition({2, 0, 0});
    engine::Entity* fx = owner->CreateChild("Trail");
    fx->transform().SetLocalPosition({0, 1, 0});
    auto* u = fx->AddComponent<Unparent>();
    u->follow = true;
    u->destroyDelay = 0.5f;
    StepFrames(3);
    EXPECT_EQ(fx->transform().parent(), nullptr);
    EXPECT_EQ(u->parent.get(), owner);
    owner->transform().SetPosition({4, 0, 0});
    StepFrames(3);
    // Following puts the effect exactly on the owner: the local offset of 1 in y is gone.
    EXPECT_EQ(fx->transform().position(), (engine::Vector3{4, 0, 0}));
    owner->SetActive(false);  // not the owner's end
    StepSeconds(0.7f);
    EXPECT_FALSE(u->done);
    scene().Destroy(owner);
    StepFrames(3);
    EXPECT_TRUE(u->done);
    // The raw pointer can't tell when the effect is destroyed, but the reference turns false. At
    // 0.3 s the effect must still exist, and at 0.6 s it must be gone.
    engine::EntityRef ref = fx->ref();
    StepSeconds(0.3f);
    ASSERT_TRUE(ref);
    EXPECT_EQ(fx->transform().position(), (engine::Vector3{4, 0, 0}));
    StepSeconds(0.3f);
    EXPECT_FALSE(ref);
}

// The drop has three stages: it pops up under a random force, comes to rest on the ground with its
// physics switched off, and waits there until the game is won. Only then does it fly to the
// character and disappear.
TEST_F(FeedbackTest, DropSettlesOnTheGroundThenFliesToTheCharacterAfterTheWin) {
    MapLayers::EnsureNames();
    engine::Entity* ground = scene().CreateEntity("Ground");
    ground->SetLayer(MapLayers::kGround);
    ground->transform().SetPosition({0, -1, 0});
    // The box is 1 high around y -1, so the coin comes to rest on a surface at y -0.5.
    ground->AddComponent<engine::BoxCollider2D>()->SetSize({40, 1});
    player->entity()->SetLayer(MapLayers::kPlayer);
    player->transform()->SetPosition({6, 0.5f, 0});
    player->entity()->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);

    engine::Entity* e = scene().CreateEntity("Coin");
    e->transform().SetPosition({0, 1, 0});
    e->AddComponent<engine::Rigidbody2D>();
    e->AddComponent<engine::CircleCollider2D>()->SetRadius(0.15f);
    auto* drop = e->AddComponent<ItemDrop>();
    // The fields are bit masks, so the layer number has to be shifted into a bit.
    drop->layerGround = 1 << MapLayers::kGround;
    drop->playerLayer = 1 << MapLayers::kPlayer;
    drop->speed = 8;
    const int coins = DataGame::CoinData();
    // The force is chosen at the first frame, so its range can be checked only after it.
    StepFrames(1);
    EXPECT_GE(drop->force.y, ItemDrop::kForceYMin);
    EXPECT_LE(drop->force.y, ItemDrop::kForceYMax);
    EXPECT_LE(std::abs(drop->force.x), ItemDrop::kForceX);
    StepSeconds(0.2f);
    EXPECT_GT(e->transform().position().y, 1.5f);  // popped up
    StepSeconds(6);
    ASSERT_TRUE(drop->once);
    EXPECT_TRUE(drop->rb2d->isKinematic());
    EXPECT_FALSE(drop->rb2d->simulated());
    EXPECT_TRUE(e->activeSelf());  // waits for the win
    hub->gameState = GameState::Win;
    // At speed 8 the roughly 6 units to the character take less than a second, so two seconds are
    // ample.
    StepSeconds(2);
    EXPECT_FALSE(e->activeSelf());
    EXPECT_EQ(DataGame::CoinData(), coins);  // the kill credited the coins already
}

TEST_F(FeedbackTest, CoinBurstScattersTheCoinsThenFliesThemToTheCounter) {
    engine::Resources::RegisterTemplate("Test/CoinImage",
                                        [](engine::Entity& e) { e.AddComponent<engine::RectTransform>(); });
    engine::Entity* layer = scene().CreateEntity("Layer");
    layer->AddComponent<engine::RectTransform>();
    auto anchor = [&](const char* name, engine::Vector2 at) {
        auto* rt = layer->CreateChild(name)->AddComponent<engine::RectTransform>();
        rt->SetAnchoredPosition(at);
        return rt;
    };
    auto* fly = scene().CreateEntity("CoinFly")->AddComponent<CoinFly>();
    fly->coinTemplate = T("Test/CoinImage");
    fly->startPos = anchor("Start", {300, -200});
    fly->endPos = anchor("End", {-700, 450});
    fly->coinLayer = layer->GetComponent<engine::RectTransform>();
    // Nine coins at 0.1 s each take 0.9 s, and 0.3 s more lands in the pause before they fly off.
    StepSeconds(9 * 0.1f + 0.3f);  // the burst, and into the hold
    ASSERT_EQ(fly->coinEach.size(), 9u);
    for (auto& ref : fly->coinEach) {
        ASSERT_TRUE(ref);
        EXPECT_EQ(ref->transform().parent(), &layer->transform());
        engine::Vector2 p = ref->GetComponent<engine::RectTransform>()->anchoredPosition();
        // The coins scatter up to 80 to each side of the layer's anchor point; the extra 0.001
        // allows for float rounding.
        EXPECT_LE(std::abs(p.x), 80.001f);
        EXPECT_LE(std::abs(p.y), 80.001f);
    }
    // Covers the rest of the pause, nine departures 0.1 s apart and the flight of the last coin.
    StepSeconds(0.3f + 9 * 0.1f + 0.4f);
    for (auto& ref : fly->coinEach)
        EXPECT_EQ(ref->GetComponent<engine::RectTransform>()->anchoredPosition(),
                  (engine::Vector2{-700, 450}));
    // A restart flies the old coins again along with nine new ones.
    fly->StartFlying();
    // Too short for a second new coin, so the list holds the nine old ones and the first new one.
    StepSeconds(0.05f);
    EXPECT_EQ(fly->coinEach.size(), 10u);
}

}  // namespace
