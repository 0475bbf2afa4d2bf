// Component look-ups by class: exact classes, base classes and interfaces beside Component, in
// the entity's order, skipping destroyed components; the remembered answers must not leak from one
// class to another.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Entity.h"
#include "platform/Scene.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

class Shape : public Component {};
class Round final : public Shape {};
class Square final : public Shape {};
class Plain final : public Component {};

// An interface on a second base: the pointer to it sits at an offset inside the component.
class IScore {
public:
    virtual ~IScore() = default;
    virtual int Score() const = 0;
};
class Scored final : public Component, public IScore {
public:
    explicit Scored(int s) : s_(s) {}
    int Score() const override { return s_; }

private:
    int s_;
};

class ComponentLookupTest : public testing_support::AppFixture {};

TEST_F(ComponentLookupTest, FindsByClassBaseAndInterfaceInOrder) {
    Entity* a = scene().CreateEntity("A");
    auto* plain = a->AddComponent<Plain>();
    auto* square = a->AddComponent<Square>();
    auto* round = a->AddComponent<Round>();
    auto* scored = a->AddComponent<Scored>(7);
    Entity* b = scene().CreateEntity("B");
    auto* roundB = b->AddComponent<Round>();

    // Asked twice each: the second answer comes from what the first one learned.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(a->GetComponent<Plain>(), plain);
        EXPECT_EQ(a->GetComponent<Round>(), round);
        EXPECT_EQ(a->GetComponent<Square>(), square);
        EXPECT_EQ(a->GetComponent<Shape>(), square);  // the first in the entity's order
        EXPECT_EQ(a->GetComponent<Component>(), plain);
        IScore* score = a->GetComponent<IScore>();
        ASSERT_EQ(score, static_cast<IScore*>(scored));
        EXPECT_EQ(score->Score(), 7);
        EXPECT_EQ(b->GetComponent<Square>(), nullptr);
        EXPECT_EQ(b->GetComponent<Shape>(), roundB);
        EXPECT_EQ(b->GetComponent<IScore>(), nullptr);
        EXPECT_EQ(b->GetComponent<Scored>(), nullptr);
        std::vector<Shape*> shapes;
        a->GetComponents<Shape>(shapes);
        EXPECT_EQ(shapes, (std::vector<Shape*>{square, round}));
    }

    scene().Destroy(square);
    EXPECT_EQ(a->GetComponent<Square>(), nullptr);
    EXPECT_EQ(a->GetComponent<Shape>(), round);
}

}  // namespace
