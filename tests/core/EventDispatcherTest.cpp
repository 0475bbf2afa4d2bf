/*
 * Pins down how the event bus keeps and runs its listeners. Callbacks are registered under an
 * event id, a post runs that id's chain in registration order, and a recorder turns the calls into
 * text such as ABC. Further tests follow arguments from the poster into typed handlers, exceptions
 * back out to the poster, and the life of the bus itself, which is made on first use in the active
 * scene and goes away with that scene. The bus is shared through Instance(), so cases that run in
 * one test have to clear it between them.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/EventDispatcher.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "support/TestApp.h"

using Observer::Callback;
using Observer::EventDispatcher;
using Observer::EventParam;

namespace {

// Records every call in one string, so order and repetition are visible at once.
struct Recorder {
    std::string calls;
    void A() { calls += "A"; }
    void B() { calls += "B"; }
    void C() { calls += "C"; }
};

class EventDispatcherTest : public testing_support::AppFixture {
protected:
    // Looks the bus up on each call instead of keeping a reference, because a scene change
    // destroys the bus and the next call makes another one.
    EventDispatcher& bus() { return EventDispatcher::Instance(); }
    Recorder r;
    // These hold the address of r, so they are of use only while the fixture lives. Callbacks
    // built from an object and a method compare by that pair, which is how a removal finds its
    // registration.
    Callback a{&r, &Recorder::A}, b{&r, &Recorder::B}, c{&r, &Recorder::C};
};

TEST_F(EventDispatcherTest, ChainRules) {
    struct Case {
        const char* what;
        std::vector<Callback> registered;
        std::vector<Callback> removed;
        const char* calls;
    };
    Recorder& rec = r;
    // Removal traced for a, b, a: taking out a drops the third entry and leaves a, b, so the post
    // writes AB. Dropping the first one instead would write BA.
    const std::vector<Case> cases = {
        {"registration order", {a, b, c}, {}, "ABC"},
        {"a callback registered twice runs twice", {a, a}, {}, "AA"},
        {"one removal leaves one call", {a, a}, {a}, "A"},
        {"removal takes the last occurrence", {a, b, a}, {a}, "AB"},
        {"removing an absent callback changes nothing", {a, b}, {c}, "AB"},
        {"a callback built the same way removes the registered one", {a}, {Callback(&rec, &Recorder::A)}, ""},
    };
    for (const Case& k : cases) {
        // The chain and the recording both outlive a case. Without the clear, the second case
        // would post to a, b, c, a, a and record ABCAA instead of AA.
        bus().ClearAllListener();
        r.calls.clear();
        for (auto& cb : k.registered) bus().RegisterListener(EventID::GateOpen, cb);
        for (auto& cb : k.removed) bus().RemoveListener(EventID::GateOpen, cb);
        bus().PostEvent(EventID::GateOpen);
        EXPECT_EQ(r.calls, k.calls) << k.what;
    }
}

TEST_F(EventDispatcherTest, EmptiedEntryIsDroppedByTheNextPost) {
    bus().RegisterListener(EventID::NextMap, a);
    bus().RemoveListener(EventID::NextMap, a);
    EXPECT_TRUE(bus().HasEntry(EventID::NextMap));  // removal keeps the entry
    // The empty entry goes away here and not during the removal, so HasEntry can be true for an
    // event that nobody listens to.
    bus().PostEvent(EventID::NextMap);
    EXPECT_FALSE(bus().HasEntry(EventID::NextMap));
    EXPECT_EQ(r.calls, "");
    // Removing from an event with no entry is silent, and does not make one.
    bus().RemoveListener(EventID::CheckExp, a);
    // The lookup during a removal must not insert, as the index operator of a standard map would.
    EXPECT_FALSE(bus().HasEntry(EventID::CheckExp));
}

TEST_F(EventDispatcherTest, PostSeesTheChainAsItStoodWhenItBegan) {
    bool changed = false;
    // Changes the chain while it is running, but only on the first post. That post began with
    // changer and b, so b still runs although it was just removed, and c has to wait: XB. The next
    // post begins with changer and c: XC.
    Callback changer([&] {
        r.calls += "X";
        if (changed) return;
        changed = true;
        bus().RemoveListener(EventID::SavePlayerData, b);
        bus().RegisterListener(EventID::SavePlayerData, c);
    });
    bus().RegisterListener(EventID::SavePlayerData, changer);
    bus().RegisterListener(EventID::SavePlayerData, b);
    bus().PostEvent(EventID::SavePlayerData);
    EXPECT_EQ(r.calls, "XB");
    r.calls.clear();
    bus().PostEvent(EventID::SavePlayerData);
    EXPECT_EQ(r.calls, "XC");

    // Clearing the whole bus from a callback still lets the post finish its own chain.
    r.calls.clear();
    // The clearing callback comes first in the chain, so a runs after its own registration is
    // already gone. The post must also cope with its entry having vanished by the time it ends.
    bus().RegisterListener(EventID::CheckRewards, Callback([&] { bus().ClearAllListener(); }));
    bus().RegisterListener(EventID::CheckRewards, a);
    bus().PostEvent(EventID::CheckRewards);
    EXPECT_EQ(r.calls, "A");
    EXPECT_FALSE(bus().HasEntry(EventID::CheckRewards));
}

TEST_F(EventDispatcherTest, ArgumentsReachTypedHandlers) {
    // One field for each kind of argument. The handlers only store what they get, so an argument
    // that does not arrive leaves its field at the default and fails the check.
    struct Typed {
        int i = 0;
        float f = 0;
        std::string s;
        engine::Vector3 v;
        Typed* self = nullptr;
        void OnInt(int x) { i = x; }
        void OnFloat(float x) { f = x; }
        void OnText(const std::string& x) { s = x; }
        void OnVector(engine::Vector3 x) { v = x; }
        void OnObject(Typed* x) { self = x; }
    } t;
    // Each kind of argument gets its own event id, because all listeners of one event receive the
    // same argument and a handler for another kind would throw. None serves as an ordinary id
    // here.
    bus().RegisterListener(EventID::UpdateActivePerks, Callback(&t, &Typed::OnInt));
    bus().RegisterListener(EventID::UpgradeJumpPercent, Callback(&t, &Typed::OnFloat));
    bus().RegisterListener(EventID::FloatingHP, Callback(&t, &Typed::OnText));
    bus().RegisterListener(EventID::VisualBossKill, Callback(&t, &Typed::OnVector));
    bus().RegisterListener(EventID::None, Callback(&t, &Typed::OnObject));
    bus().PostEvent(EventID::UpdateActivePerks, 7);
    bus().PostEvent(EventID::UpgradeJumpPercent, 0.25f);
    bus().PostEvent(EventID::FloatingHP, "-12");
    bus().PostEvent(EventID::VisualBossKill, engine::Vector3{1, 2, 3});
    // An object travels as a pointer and not as a copy: the handler has to receive the address of
    // t itself.
    bus().PostEvent(EventID::None, EventParam::Object(&t));
    EXPECT_EQ(t.i, 7);
    EXPECT_FLOAT_EQ(t.f, 0.25f);
    EXPECT_EQ(t.s, "-12");
    EXPECT_EQ(t.v, (engine::Vector3{1, 2, 3}));
    EXPECT_EQ(t.self, &t);

    // Unwrapping the wrong kind is a programming error that reaches the poster.
    EXPECT_THROW(bus().PostEvent(EventID::UpdateActivePerks, 1.5f), Observer::BadEventParam);
    // Posting without an argument counts as the wrong kind for a handler that takes a float.
    EXPECT_THROW(bus().PostEvent(EventID::UpgradeJumpPercent), Observer::BadEventParam);
    EXPECT_THROW(EventParam(3).AsObject<Typed>(), Observer::BadEventParam);
    // A wrapped pointer keeps the type it was wrapped with, so a Recorder does not unwrap as Typed
    // even though both are plain pointers.
    EXPECT_THROW(EventParam::Object(&r).AsObject<Typed>(), Observer::BadEventParam);
}

TEST_F(EventDispatcherTest, FailingListenerStopsThePostAndReachesThePoster) {
    bus().RegisterListener(EventID::OnPlayerWin, a);
    // Sits between a and b, so the single A shows both halves of the rule: earlier listeners keep
    // their effect and later ones are skipped.
    bus().RegisterListener(EventID::OnPlayerWin, Callback([] { throw std::runtime_error("boom"); }));
    bus().RegisterListener(EventID::OnPlayerWin, b);
    EXPECT_THROW(bus().PostEvent(EventID::OnPlayerWin), std::runtime_error);
    EXPECT_EQ(r.calls, "A");
}

TEST_F(EventDispatcherTest, CallbackIdentity) {
    Recorder other;
    EXPECT_EQ(a, Callback(&r, &Recorder::A));
    EXPECT_FALSE(a == Callback(&other, &Recorder::A));  // same method, other object
    EXPECT_FALSE(a == b);                               // same object, other method
    // A lambda offers no object and method to compare. A copy equals its source, but two callbacks
    // made separately differ even with the same empty body, so whoever wants to remove a lambda
    // listener has to keep a copy of its callback.
    Callback l1([] {});
    Callback copy = l1;
    EXPECT_EQ(l1, copy);
    EXPECT_FALSE(l1 == Callback([] {}));
    EXPECT_FALSE(l1 == a);
}

TEST_F(EventDispatcherTest, FirstUseMakesTheBusEntityInTheActiveScene) {
    // Has to come before any call of bus(), since that call creates the instance. HasInstance only
    // looks.
    EXPECT_FALSE(EventDispatcher::HasInstance());
    bus().PostEvent(EventID::GateOpen);  // nobody listens: nothing happens but the bus coming up
    ASSERT_TRUE(EventDispatcher::HasInstance());
    engine::Entity* e = scene().Find(EventDispatcher::kEntityName);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetComponent<EventDispatcher>(), &bus());
    EXPECT_FALSE(bus().HasEntry(EventID::GateOpen));
    // The repeated bus() calls above all reached one entity; a lookup that made a new one each
    // time would raise this count.
    EXPECT_EQ(scene().entityCount(), 1u);

    // A second dispatcher placed in the scene removes itself and leaves the live one alone.
    engine::Entity* extra = scene().CreateEntity("Another bus");
    auto* second = extra->AddComponent<EventDispatcher>();
    // The duplicate needs a frame to take itself out. Afterwards its pointer serves only for
    // comparing addresses and must not be followed.
    StepFrames(1);
    EXPECT_NE(&bus(), second);
    EXPECT_EQ(scene().Find("Another bus"), nullptr);
}

TEST_F(EventDispatcherTest, EverySceneStartsWithAnEmptyBus) {
    // Both builders leave their scene empty, so a bus found in either one was made by a bus()
    // call.
    engine::SceneManager::Get().Register("First", [](engine::Scene&) {});
    engine::SceneManager::Get().Register("Second", [](engine::Scene&) {});
    engine::SceneManager::Get().LoadImmediately("First");
    bus().RegisterListener(EventID::SavePlayerData, a);
    bus().PostEvent(EventID::SavePlayerData);
    EXPECT_EQ(r.calls, "A");

    // This load is given a frame to take effect, while the immediate load above is used straight
    // away. The check after it must precede bus(), which would make a new instance in the second
    // scene.
    engine::SceneManager::Get().LoadScene("Second");
    StepFrames(1);
    EXPECT_FALSE(EventDispatcher::HasInstance());
    bus().PostEvent(EventID::SavePlayerData);
    EXPECT_EQ(r.calls, "A");  // the listener of the first scene is gone
    EXPECT_NE(engine::SceneManager::Get().GetActiveScene()->Find(EventDispatcher::kEntityName), nullptr);
}

TEST_F(EventDispatcherTest, ExtensionFormsForwardToTheLiveBus) {
    engine::Entity* e = scene().CreateEntity("Listener");
    struct Probe : engine::Component {
        int got = -1;
        void OnPerk(int id) { got = id; }
    };
    auto* p = e->AddComponent<Probe>();
    // The component is both the listener and the object the extension is called on. The second
    // half registers on the bus directly and posts through the extension, which shows that both
    // routes share one set of chains.
    Observer::EventDispatcherExtension::RegisterListener(p, EventID::UpdatePerksPosRandom,
                                                         Callback(p, &Probe::OnPerk));
    Observer::EventDispatcherExtension::PostEvent(p, EventID::UpdatePerksPosRandom, 4);
    EXPECT_EQ(p->got, 4);
    bus().RegisterListener(EventID::Moveable, a);
    Observer::EventDispatcherExtension::PostEvent(p, EventID::Moveable);
    EXPECT_EQ(r.calls, "A");
}

TEST(EventIDTest, CatalogueNumbering) {
    // A few anchors across the list: a shifted value would break saved and posted numbers.
    EXPECT_EQ(kEventIDCount, 92);
    EXPECT_EQ(static_cast<int>(EventID::OnPlayerWin), 4);
    EXPECT_EQ(static_cast<int>(EventID::CompleteWave), 28);
    EXPECT_EQ(static_cast<int>(EventID::SavePlayerData), 63);
    EXPECT_EQ(static_cast<int>(EventID::UpgradePlayerPremium), 79);
    EXPECT_EQ(static_cast<int>(EventID::CheckKillBossWave5), 91);
    EXPECT_STREQ(EventIDName(EventID::CheckKillBigWalkingShotE), "CheckKillBigWalkingShotE");
    // The last event is 91, so 92 is the first number past the end and gets the fallback text
    // instead of a name.
    EXPECT_STREQ(EventIDName(static_cast<EventID>(92)), "EventID(92)");
}

}  // namespace

namespace {
class DestroyedListener : public engine::Component {
public:
    // Static, so the count can still be read once the component that raised it has been destroyed.
    static int calls;
    void OnPing() { ++calls; }
};
int DestroyedListener::calls = 0;
}  // namespace

TEST(EventDispatcherLifetimeTest, DestroyedComponentIsNeverCalledButDeactivatedOneIs) {
    engine::AppOptions o;
    o.headless = true;
    o.fixedDt = 1.0f / 60.0f;
    engine::App app(o);
    engine::Scene& s = engine::SceneManager::Get().CreateEmptyActive("Test");
    auto* listener = s.CreateEntity("listener")->AddComponent<DestroyedListener>();
    DestroyedListener::calls = 0;
    Observer::EventDispatcher::Instance().RegisterListener(EventID::None, Observer::Callback(listener, &DestroyedListener::OnPing));
    listener->entity()->SetActive(false);
    Observer::EventDispatcher::Instance().PostEvent(EventID::None);
    EXPECT_EQ(DestroyedListener::calls, 1) << "registrations outlive deactivation";
    // The listener is not unregistered: a post after its destruction has to skip it without any
    // RemoveListener call. The frame below lets the destruction finish first, and the count then
    // stays at 1.
    engine::Destroy(listener->entity());
    app.Frame(o.fixedDt);
    Observer::EventDispatcher::Instance().PostEvent(EventID::None);
    EXPECT_EQ(DestroyedListener::calls, 1);
}
