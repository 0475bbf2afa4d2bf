/*
 * Runs entities, components and scenes through whole frames and checks which callbacks ran and in
 * what order. Recorder components append to the shared g_log, which the fixture empties before
 * each test and which tests clear again to look at one phase alone; other small components count
 * their updates, throw, or move themselves to another scene. The scene tests register builders
 * with SceneManager and step frames to see when a load takes effect. Destroy and LoadScene act at
 * the end of a frame or later, so those tests check the state before and after stepping.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Entity.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "support/TestApp.h"

using namespace engine;

namespace {
// Lives outside the components, so entries written by OnDestroy can still be read once the
// component is gone.
std::vector<std::string> g_log;

// Puts its own name before each entry, so several recorders can share one log and still be told
// apart.
class Recorder : public Component {
public:
    explicit Recorder(std::string n) : name(std::move(n)) {}
    std::string name;
    void Awake() override { g_log.push_back(name + ".Awake"); }
    void OnEnable() override { g_log.push_back(name + ".OnEnable"); }
    void Start() override { g_log.push_back(name + ".Start"); }
    void Update() override { g_log.push_back(name + ".Update"); }
    void OnDisable() override { g_log.push_back(name + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(name + ".OnDestroy"); }
};

// Looks for its sibling in Awake: must already exist when built from a template.
class NeedsSibling : public Component {
public:
    bool found = false;
    void Awake() override { found = entity()->GetComponent<Recorder>() != nullptr; }
};

// Fails in every frame, not just once, so a test can also see whether it goes on being called.
class Thrower : public Component {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

class Counter : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

class NoCallbacks : public Component {};

struct LifecycleTest : testing_support::AppFixture {
    void SetUp() override {
        AppFixture::SetUp();
        g_log.clear();
    }
};
}  // namespace

TEST_F(LifecycleTest, OrderThroughCreationFramesActivationAndDestroy) {
    Entity* e = scene().CreateEntity("e");
    e->AddComponent<Recorder>("a");
    // AddComponent has already called Awake and OnEnable by the time it returns. Start waits for
    // the first frame, where it comes right before the first Update.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    StepFrames(2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));

    g_log.clear();
    // The frame stepped while inactive adds no entry, so two frames leave a single Update in the
    // log.
    e->SetActive(false);
    StepFrames(1);
    e->SetActive(true);
    StepFrames(1);
    // Start does not run again; Awake neither.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.OnDisable", "a.OnEnable", "a.Update"}));

    g_log.clear();
    Destroy(e);
    EXPECT_TRUE(g_log.empty()) << "destroying is deferred to the end of the frame";
    // Taken while the entity still exists. Afterwards the plain pointer must not be used, but the
    // reference can still be asked and turns false.
    EntityRef ref = e->ref();
    StepFrames(1);
    // The component gets a last Update in the frame that destroys it.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Update", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, InactiveParentDefersAwakeUntilFirstActivation) {
    Entity* parent = scene().CreateEntity("p");
    // Has to come before the component is added: on an active parent, Awake would run at once.
    parent->SetActive(false);
    Entity* child = parent->CreateChild("c");
    child->AddComponent<Recorder>("c");
    StepFrames(1);
    EXPECT_TRUE(g_log.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    // Activating the parent delivers the held-back Awake and OnEnable inside the call, with no
    // frame in between.
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    StepFrames(1);
    EXPECT_EQ(g_log.back(), "c.Update");
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateButKeepsAwake) {
    Entity* e = scene().CreateEntity("e");
    auto* r = e->AddComponent<Recorder>("a");
    // Disabled before its first frame, the component has been awake but has not started. Start
    // then runs in the first frame in which it is enabled.
    r->SetEnabled(false);
    StepFrames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    r->SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable",
                                               "a.Start", "a.Update"}));
}

TEST_F(LifecycleTest, TemplateBuildsWholeEntityBeforeAwake) {
    Resources::RegisterTemplate("Test/Pair", [](Entity& e) {
        // Added before the sibling it looks for, so it can find the Recorder only if Awake is held
        // back until the builder has added everything.
        e.AddComponent<NeedsSibling>();
        e.AddComponent<Recorder>("r");
    });
    Entity* e = Instantiate("Test/Pair", Vector3{2, 3, 0});
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->GetComponent<NeedsSibling>()->found);
    EXPECT_EQ(e->transform().position(), (Vector3{2, 3, 0}));
    // An unknown name gives null and a log entry rather than an exception.
    EXPECT_EQ(Instantiate("Test/Missing"), nullptr);
    EXPECT_TRUE(log().Contains("Resource not found: 'Test/Missing'"));
    // Removes the template registered above, so other tests do not see it.
    Resources::Clear();
}

TEST_F(LifecycleTest, ExceptionInOneUpdateDoesNotStopOthers) {
    Entity* a = scene().CreateEntity("bad");
    a->AddComponent<Thrower>();
    Entity* b = scene().CreateEntity("good");
    auto* c = b->AddComponent<Counter>();
    StepFrames(3);
    EXPECT_EQ(c->updates, 3);
    // One entry per frame shows that a component that throws is not switched off. The text is made
    // of the entity, the class and the callback.
    EXPECT_EQ(log().Count("Exception in bad/Thrower.Update: boom"), 3);
}

TEST_F(LifecycleTest, OnlyOverriddenCallbacksAreListed) {
    Entity* e = scene().CreateEntity("e");
    auto* none = e->AddComponent<NoCallbacks>();
    auto* counter = e->AddComponent<Counter>();
    // callbacks() is a set of bits, one for each callback the class overrides, so a class without
    // any has 0.
    EXPECT_EQ(none->callbacks(), 0u);
    EXPECT_EQ(counter->callbacks(), static_cast<uint32_t>(kCbUpdate));
}

TEST_F(LifecycleTest, GetComponentSearchesChildrenAndParents) {
    Entity* root = scene().CreateEntity("root");
    Entity* mid = root->CreateChild("mid");
    Entity* leaf = mid->CreateChild("leaf");
    auto* c = leaf->AddComponent<Counter>();
    root->AddComponent<Recorder>("r");
    EXPECT_EQ(root->GetComponentInChildren<Counter>(), c);
    EXPECT_NE(leaf->GetComponentInParent<Recorder>(), nullptr);
    // The leaf's own flag stays on, but an inactive ancestor is enough to hide it from the search.
    // Passing true includes inactive entities, and Find by path reaches the leaf either way.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Counter>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Counter>(true), c);
    EXPECT_EQ(scene().Find("root/mid/leaf"), leaf);
}

TEST_F(LifecycleTest, TransformParentingKeepsWorldPose) {
    Entity* p = scene().CreateEntity("p");
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetLocalEulerAngles({0, 0, 90});
    p->transform().SetLocalScale({2, 2, 1});
    Entity* c = scene().CreateEntity("c");
    c->transform().SetPosition({10, 4, 0});
    // The second argument keeps the world position, so the local one has to be worked out anew
    // from the parent's position, rotation and scale.
    c->transform().SetParent(&p->transform(), true);
    Vector3 wp = c->transform().position();
    EXPECT_NEAR(wp.x, 10, 1e-4);
    EXPECT_NEAR(wp.y, 4, 1e-4);
    EXPECT_NEAR(c->transform().localPosition().x, 2, 1e-4);  // (0,4) rotated by -90 and halved
    EXPECT_NEAR(c->transform().localPosition().y, 0, 1e-4);
    // The local position is now fixed, so moving the parent from x = 10 to 0 carries the child
    // from (10, 4) to (0, 4).
    p->transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(c->transform().position().y, 4, 1e-4);
    EXPECT_NEAR(c->transform().position().x, 0, 1e-4);
}

TEST_F(LifecycleTest, SceneLoadReplacesAtEndOfFrameAndKeepsSurvivors) {
    auto& sm = SceneManager::Get();
    sm.Register("One", [](Scene& s) { s.CreateEntity("one")->AddComponent<Recorder>("one"); });
    sm.Register("Two", [](Scene& s) { s.CreateEntity("two")->AddComponent<Recorder>("two"); });
    // Switches within the call, so the scene can be used on the next line without stepping a
    // frame.
    sm.LoadImmediately("One");
    Entity* keeper = ActiveScene().CreateEntity("keeper");
    auto* kc = keeper->AddComponent<Counter>();
    DontDestroyOnLoad(keeper);
    StepFrames(1);
    g_log.clear();
    EXPECT_TRUE(sm.LoadScene("Two"));
    // LoadScene has only noted the request; the old scene stays active for the rest of the frame.
    EXPECT_EQ(ActiveScene().name(), "One");
    StepFrames(1);
    EXPECT_EQ(ActiveScene().name(), "Two");
    // The old scene gets a full last frame before it is torn down. The new one wakes in that same
    // frame, but its Start has to wait for the next.
    EXPECT_EQ(g_log, (std::vector<std::string>{"one.Update", "one.OnDisable", "one.OnDestroy", "two.Awake",
                                               "two.OnEnable"}));
    int before = kc->updates;
    StepFrames(2);
    EXPECT_EQ(kc->updates, before + 2) << "the survivor keeps updating";
    EXPECT_FALSE(sm.LoadScene("Nope"));
    // Indexes follow the order of registration from 0, so "One" has 0.
    EXPECT_EQ(sm.BuildIndexOf("Two"), 1);
}

TEST_F(LifecycleTest, BackgroundLoadReportsProgressAndWaitsForActivation) {
    auto& sm = SceneManager::Get();
    int steps = 0;
    sm.Register("Start", [](Scene&) {});
    // The last argument returns the preload work as a list of steps, here four that each raise the
    // counter.
    sm.Register(
        "Big", [](Scene& s) { s.CreateEntity("big"); },
        [&steps] { return std::vector<std::function<void()>>(4, [&steps] { ++steps; }); });
    sm.LoadImmediately("Start");
    auto op = sm.LoadSceneAsync("Big");
    op->allowSceneActivation = false;
    StepFrames(2);
    // Preloading covers the first 0.9 of the progress, and one step runs per frame: 0.9 * 2 / 4 =
    // 0.45.
    EXPECT_NEAR(op->progress(), 0.45f, 1e-5);
    // Two steps are left, so the other three frames show that the load waits at 0.9 until
    // activation is allowed.
    StepFrames(5);
    EXPECT_EQ(steps, 4);
    EXPECT_NEAR(op->progress(), 0.9f, 1e-5);
    EXPECT_EQ(ActiveScene().name(), "Start");
    op->allowSceneActivation = true;
    StepFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(ActiveScene().name(), "Big");
}

namespace {
// Moves itself to the persistent scene in Awake, as the surviving hub objects do.
class Survivor : public Component {
public:
    void Awake() override { DontDestroyOnLoad(entity()); }
};
}  // namespace

TEST_F(LifecycleTest, ChildOfSurvivorMovedDuringABuildUpdatesInThePersistentScene) {
    auto& sm = SceneManager::Get();
    Counter* counter = nullptr;
    sm.Register("Boot", [&counter](Scene& s) {
        Entity* hub = s.CreateEntity("hub");
        hub->AddComponent<Survivor>();
        // Handed out through the captured reference, so the counter is null until the scene has
        // been built.
        counter = hub->CreateChild("child")->AddComponent<Counter>();
    });
    sm.Register("Next", [](Scene&) {});
    sm.LoadImmediately("Boot");
    ASSERT_NE(counter, nullptr);
    // The child was never marked itself; it belongs to the persistent scene through its parent.
    EXPECT_EQ(counter->entity()->scene(), &sm.persistentScene());
    StepFrames(2);
    sm.LoadScene("Next");
    StepFrames(2);
    // Two frames before the change and two after. Fewer would mean the switch skipped it, more
    // that two scenes were updating it.
    EXPECT_EQ(counter->updates, 4) << "updated once a frame, before and after the scene change";
}

namespace {
// Leaves something behind as its scene ends: it lands in whatever scene is active then.
class Litter : public Component {
public:
    void OnDestroy() override { engine::CreateEntity("litter"); }
};
}  // namespace

// A scene with preload work switches one step a frame; those frames run no scene and stop the clock, so
// the game goes on after the switch exactly as if it had taken no frame at all.
TEST_F(LifecycleTest, SwitchInStepsTakesAFramePerStepWithTheGameStopped) {
    auto& sm = SceneManager::Get();
    std::vector<std::string> done;
    sm.Register("Old", [](Scene& s) {
        Entity* e = s.CreateEntity("old");
        e->AddComponent<Counter>();
        e->AddComponent<Litter>();
    });
    sm.Register(
        "New",
        [&done](Scene& s) {
            done.push_back("build");
            s.CreateEntity("new")->AddComponent<Recorder>("new");
        },
        [&done] {
            return std::vector<std::function<void()>>{
                [&done] { done.push_back("map"); },
                [&done] {
                    done.push_back("art");
                    throw std::runtime_error("no paint");  // logged; the switch goes on
                }};
        });
    sm.LoadImmediately("Old");
    sm.sceneLoaded.push_back([&done](Scene& s) { done.push_back("told " + s.name()); });
    // A second listener, to show that each one gets a loading frame of its own.
    sm.sceneLoaded.push_back([&done](Scene&) { done.push_back("saved"); });
    StepFrames(2);
    // These values are read after two ordinary frames and are the baseline for every check below.
    auto* old = ActiveScene().Find("old")->GetComponent<Counter>();
    const int updates = old->updates;
    const float time = Time::time;
    const int frameCount = Time::frameCount;
    const uint64_t frames = app().framesRun();

    sm.LoadScene("New");
    app().Frame(frameDt);  // the frame that asked: an ordinary one
    EXPECT_EQ(old->updates, updates + 1);
    EXPECT_TRUE(sm.loading());
    // Row i is the whole log after i + 1 loading frames: two preload steps, the build, then the
    // two listeners.
    const std::vector<std::vector<std::string>> perFrame = {{"map"},
                                                            {"map", "art"},
                                                            {"map", "art", "build"},
                                                            {"map", "art", "build", "told New"},
                                                            {"map", "art", "build", "told New", "saved"}};
    for (size_t i = 0; i < perFrame.size(); ++i) {
        SCOPED_TRACE(i);
        // Still true before the fifth frame and false after the loop, so the switch takes exactly
        // five.
        EXPECT_TRUE(sm.loading());
        app().Frame(frameDt);
        EXPECT_EQ(done, perFrame[i]);
        // One step ahead of the baseline, from the frame that asked for the load; the loading
        // frames add nothing.
        EXPECT_EQ(Time::time, time + frameDt) << "the clock stands still";
        EXPECT_EQ(Time::frameCount, frameCount + 1);
        // Checked only during the preload steps. The build replaces the old scene, and the pointer
        // to its counter must not be read after that.
        if (i < 2) EXPECT_EQ(old->updates, updates + 1) << "the old scene does not run";
    }
    EXPECT_FALSE(sm.loading());
    EXPECT_EQ(ActiveScene().name(), "New");
    EXPECT_EQ(ActiveScene().Find("litter"), nullptr) << "made between the scenes, gone with the stand-in";
    EXPECT_EQ(app().framesRun(), frames + 1) << "loading frames are not the game's";
    EXPECT_TRUE(log().Contains("Loading scene 'New' failed: no paint"));
    g_log.clear();
    app().Frame(frameDt);
    EXPECT_NEAR(Time::time, time + 2 * frameDt, 1e-6f);
    EXPECT_EQ(Time::frameCount, frameCount + 2);
    // Awake and OnEnable belong to the build and were cleared from the log, so the first ordinary
    // frame begins with Start.
    EXPECT_EQ(g_log, (std::vector<std::string>{"new.Start", "new.Update"}));
}
