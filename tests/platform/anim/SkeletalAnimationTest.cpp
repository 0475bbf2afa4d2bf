/*
 * Checks skeletal animation from the pose arithmetic up to drawn pixels. The plain tests move an
 * AnimationState by hand: Update advances time and raises callbacks, Apply writes the pose into a
 * Skeleton, and UpdateWorldTransform then chains the bones. The fixture tests let stepped frames
 * drive a SkeletonAnimation, including a routine that waits on a track entry. The drawing tests
 * render small painted puppets offscreen and probe single pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/Time.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonGraphic.h"
#include "platform/render/Camera.h"
#include "platform/render/Camera2D.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiDrawContext.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

// root -> arm (1 unit right of the root) -> hand (1 unit along the arm).
std::shared_ptr<SkeletonData> Puppet(KeyCurve swingCurve = {}) {
    // Parts are added before anything that names them, since a bone, slot or timeline that refers
    // to an unknown name throws.
    auto d = std::make_shared<SkeletonData>("puppet");
    d->AddBone("root");
    d->AddBone("arm", "root", {1, 0});
    d->AddBone("hand", "arm", {1, 0});
    d->AddSlot("arm", "arm", "arm");
    // Both pictures belong to the one slot: it starts with "arm", and a timeline can switch it to
    // "gun". They have no texture, as the tests using this puppet look at names and numbers only.
    for (const char* picture : {"arm", "gun"}) {
        SkeletonAttachment a;
        a.name = picture;
        d->AddAttachment("arm", a);
    }
    // The curve sits on the first key and shapes the way from there to the second, from 0 to 90
    // degrees over one second.
    d->AddAnimation("swing", 1.0f).Rotate("arm", 0, 0, swingCurve).Rotate("arm", 1, 90);
    d->AddAnimation("idle", 0.5f)
        .Translate("root", 0, {0, 0})
        .Translate("root", 0.5f, {0, 1})
        .Event(0.25f, "step");
    d->AddAnimation("bansung", 0.5f)
        .Scale("hand", 0, {1, 1})
        .Scale("hand", 0.5f, {3, 1})
        .SlotColor("arm", 0, Color(1, 1, 1, 1))
        .SlotColor("arm", 0.5f, Color(1, 0, 0, 0))
        .Attachment("arm", 0.25f, "gun");
    // A single key holds its value for the whole clip, so the arm stays at 10 degrees.
    d->AddAnimation("dibo", 0.4f).Rotate("arm", 0, 10);
    return d;
}

struct SkeletalAnimationTest : testing_support::AppFixture {
    SkeletonAnimation* Spawn(std::shared_ptr<const SkeletonData> data) {
        Entity* e = scene().CreateEntity("enemy");
        return e->AddComponent<SkeletonAnimation>(std::move(data));
    }
};

// Plays a clip, waits for its track entry, notes the time and then loops "dibo". A negative
// finishedAt means the routine is still waiting.
class Shooter : public Component {
public:
    SkeletonAnimation* anim = nullptr;
    std::string name = "bansung";
    bool loop = false;
    float finishedAt = -1;
    Routine Shoot() {
        // Held as a shared pointer so the entry can still be asked about after something else has
        // taken the track.
        TrackEntryPtr e = anim->SetAnimation(0, name, loop);
        co_await WaitForTrackComplete(e);
        finishedAt = Time::time;
        anim->SetAnimation(0, "dibo", true);
    }
    // Runs once frames are stepped, which gives the test time to fill in anim, name and loop after
    // adding the component. Shoot uses anim at once, so it must be set by then.
    void Start() override { StartRoutine(Shoot()); }
};

}  // namespace

TEST(SkeletonPoseTest, KeysInterpolateByCurveAndBonesChain) {
    struct Case {
        const char* name;
        KeyCurve curve;
        float at;
        float rotation;  // expected arm rotation
    };
    // The clip lasts one second, so the time is also the fraction of the way. InQuad at 0.5 gives
    // 0.25 x 90 = 22.5 degrees; the ease-in bezier has covered about 0.0935 of the way at 0.25, or
    // 8.4 degrees.
    const Case cases[] = {
        {"linear mid-key", KeyCurve::Linear(), 0.5f, 45},
        {"stepped holds the first key", KeyCurve::Stepped(), 0.99f, 0},
        {"symmetric bezier passes the middle", KeyCurve::Bezier(0.42f, 0, 0.58f, 1), 0.5f, 45},
        {"ease-in bezier lags early", KeyCurve::Bezier(0.42f, 0, 1, 1), 0.25f, 90 * 0.0935f},
        {"named ease", KeyCurve::Eased(Ease::InQuad), 0.5f, 22.5f},
        {"past the last key", KeyCurve::Linear(), 1.5f, 90},
    };
    for (const Case& c : cases) {
        auto data = Puppet(c.curve);
        Skeleton sk(data);
        AnimationState st(data);
        st.SetAnimation(0, "swing", false);
        st.Update(c.at);
        st.Apply(sk);
        // Apply sets the bones' local values only; without this call worldX and worldY would not
        // follow the turned arm.
        sk.UpdateWorldTransform();
        const Bone& arm = *sk.FindBone("arm");
        EXPECT_NEAR(arm.rotation, c.rotation, 0.3f) << c.name;
        // The hand hangs one unit along the turned arm.
        const Bone& hand = *sk.FindBone("hand");
        // The arm turns about (1, 0), so at 45 degrees the hand is at about (1.707, 0.707).
        const float r = c.rotation * Mathf::Deg2Rad;
        EXPECT_NEAR(hand.worldX, 1 + std::cos(r), 0.01f) << c.name;
        EXPECT_NEAR(hand.worldY, std::sin(r), 0.01f) << c.name;
    }
}

TEST(SkeletonPoseTest, SlotColourPictureAndScaleTimelines) {
    auto data = Puppet();
    Skeleton sk(data);
    AnimationState st(data);
    st.SetAnimation(0, "bansung", false);
    // A quarter of the 0.5 s clip: alpha goes from 1 to 0 and stands at 0.75, and the scale goes
    // from 1 to 3 and stands at 1.5.
    st.Update(0.125f);
    st.Apply(sk);
    const Slot& slot = *sk.FindSlot("arm");
    EXPECT_EQ(slot.current()->name, "arm");
    EXPECT_NEAR(slot.color.a, 0.75f, 1e-4f);
    EXPECT_NEAR(sk.FindBone("hand")->scaleX, 1.5f, 1e-4f);
    // Lands exactly on the picture key at 0.25 s, as these times have exact binary values. A key
    // counts from its own time on, not only after it.
    st.Update(0.125f);
    st.Apply(sk);
    EXPECT_EQ(slot.current()->name, "gun");
    // A new animation starts from the set-up pictures and colours.
    st.SetAnimation(0, "dibo", true);
    // No Update is needed, because Apply poses the new clip at its time zero. "dibo" has no keys
    // for colour, picture or scale, so those must come back from the set-up pose.
    st.Apply(sk);
    EXPECT_EQ(slot.current()->name, "arm");
    EXPECT_EQ(slot.color, Color::white());
    EXPECT_EQ(sk.FindBone("hand")->scaleX, 1.0f);
}

TEST(SkeletonPoseTest, CompletionIsReportedPerLoopOrOnceAndEndOnReplacement) {
    auto data = Puppet();
    AnimationState st(data);
    int stateCompletes = 0;
    // Listens to the whole state and so hears completions of both entries below, beside their own
    // listeners.
    st.onComplete = [&](TrackEntry&) { ++stateCompletes; };
    struct Counts {
        int complete = 0, end = 0, step = 0;
    } looped, once;
    TrackEntryPtr loop = st.SetAnimation(0, "idle", true);
    loop->onComplete = [&](TrackEntry&) { ++looped.complete; };
    loop->onEnd = [&](TrackEntry&) { ++looped.end; };
    loop->onEvent = [&](TrackEntry&, const AnimationEvent& ev) { looped.step += ev.name == "step"; };
    for (int i = 0; i < 96; ++i) st.Update(1.0f / 60.0f);  // 1.6 s: three passes over 0.5 s
    EXPECT_EQ(looped.complete, 3);
    EXPECT_EQ(looped.step, 3);  // at 0.25, 0.75 and 1.25
    EXPECT_EQ(looped.end, 0);

    TrackEntryPtr one = st.SetAnimation(0, "bansung", false);
    // Replacing an entry raises its end inside SetAnimation. The fourth pass was cut short at 1.6
    // s, so it adds no completion.
    EXPECT_EQ(looped.end, 1);
    EXPECT_TRUE(loop->ended());
    one->onComplete = [&](TrackEntry&) { ++once.complete; };
    one->onEnd = [&](TrackEntry&) { ++once.end; };
    // Two seconds over a 0.5 s clip: an entry that does not loop must complete once, not once per
    // clip length.
    for (int i = 0; i < 120; ++i) st.Update(1.0f / 60.0f);
    EXPECT_EQ(once.complete, 1);
    EXPECT_EQ(once.end, 0) << "a finished one-shot holds its last pose until replaced";
    EXPECT_NEAR(one->animationTime(), 0.5f, 1e-6f);
    st.ClearTrack(0);
    EXPECT_EQ(once.end, 1);
    // Three passes of the loop and one of the one-shot.
    EXPECT_EQ(stateCompletes, 4);
}

TEST(SkeletonPoseTest, QueuedEntriesFollowAndListenersMaySetAnimations) {
    auto data = Puppet();
    AnimationState st(data);
    TrackEntryPtr first = st.SetAnimation(0, "bansung", false);
    TrackEntryPtr next = st.AddAnimation(0, "dibo", true);
    // No delay was given, so the queued entry waits for the length of the clip before it.
    EXPECT_NEAR(next->delay, 0.5f, 1e-6f);
    st.Update(0.4f);
    EXPECT_EQ(st.GetCurrent(0), first.get());
    // Brings the total to 0.6 s, which is 0.1 s past the end of the first clip.
    st.Update(0.2f);
    ASSERT_EQ(st.GetCurrent(0), next.get());
    EXPECT_NEAR(next->trackTime(), 0.1f, 1e-5f) << "the time past the first clip's end carries over";
    EXPECT_TRUE(first->ended());

    // A completion listener that starts another animation on the same track.
    TrackEntryPtr swing;
    TrackEntryPtr shot = st.SetAnimation(0, "bansung", false);
    // Replaces the entry whose completion is being reported, while Update is still running. The
    // state has to cope with its current entry changing under it, and the new one must be current
    // when Update returns.
    shot->onComplete = [&](TrackEntry&) { swing = st.SetAnimation(0, "swing", false); };
    st.Update(0.6f);
    ASSERT_TRUE(swing);
    EXPECT_EQ(st.GetCurrent(0), swing.get());
    EXPECT_TRUE(shot->ended());

    LogCapture log;
    // A wrong name gives a null entry and a log line rather than an exception, so callers must
    // check the pointer before using it.
    EXPECT_EQ(st.SetAnimation(0, "nope", true), nullptr);
    EXPECT_TRUE(log.Contains("no animation 'nope'"));
    EXPECT_EQ(st.GetCurrent(0), swing.get()) << "an unknown name leaves the track alone";
}

TEST(SkeletonDataTest, BuildMistakesNameTheSkeletonAndThePart) {
    SkeletonData d("walker");
    d.AddBone("root");
    EXPECT_THROW(d.AddBone("leg", "hip"), std::invalid_argument);
    EXPECT_THROW(d.AddSlot("body", "torso"), std::invalid_argument);
    d.AddSlot("body", "root");
    // Caught by hand instead of with EXPECT_THROW because the text matters: it has to name both
    // the skeleton and the missing bone.
    try {
        d.AddAnimation("chay", 1).Rotate("knee", 0, 5);
        FAIL() << "unknown bone accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("walker"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("knee"), std::string::npos);
    }
    EXPECT_THROW(d.AddAnimation("chay", 1).Attachment("body", 0, "missing"), std::invalid_argument);
}

TEST_F(SkeletalAnimationTest, RoutineWaitsForTheTrackEntryToComplete) {
    struct Case {
        const char* name;
        std::string anim;
        bool loop;
        float timeScale;
        float expectDone;
    };
    // A looping entry never finishes, so waiting for it ends with its first pass. At double speed
    // the 0.5 s clip takes 0.25 s of game time.
    const Case cases[] = {
        {"one-shot", "bansung", false, 1, 0.5f},
        {"looping waits for its first pass", "idle", true, 1, 0.5f},
        {"double speed", "bansung", false, 2, 0.25f},
    };
    for (const Case& c : cases) {
        SkeletonAnimation* anim = Spawn(Puppet());
        anim->timeScale = c.timeScale;
        Shooter* s = anim->entity()->AddComponent<Shooter>();
        s->anim = anim;
        s->name = c.anim;
        s->loop = c.loop;
        const float t0 = Time::time;
        StepSeconds(1.0f);
        ASSERT_GE(s->finishedAt, 0) << c.name;
        // The clip starts and the routine resumes on frame boundaries, so up to two frames of
        // lateness are accepted.
        EXPECT_NEAR(s->finishedAt - t0, c.expectDone, 2 * frameDt) << c.name;
        EXPECT_EQ(anim->GetCurrent(0)->name(), "dibo") << c.name;
        Destroy(anim->entity());
        StepFrames(1);
    }
}

TEST_F(SkeletalAnimationTest, WaitingEndsWhenTheEntryIsReplacedOrThePuppetDies) {
    SkeletonAnimation* anim = Spawn(Puppet());
    Shooter* s = anim->entity()->AddComponent<Shooter>();
    s->anim = anim;
    s->name = "idle";
    s->loop = true;
    // Enough for the routine to start waiting, and far short of the 0.5 s that "idle" needs to
    // complete.
    StepFrames(3);
    // Something else takes the track: the waiting routine goes on rather than hanging.
    anim->SetAnimation(0, "swing", false);
    StepFrames(2);
    EXPECT_GE(s->finishedAt, 0);

    SkeletonAnimation* other = Spawn(Puppet());
    TrackEntryPtr held = other->SetAnimation(0, "bansung", false);
    // The test's own pointer keeps the entry alive after its puppet, and its name must stay
    // readable.
    Destroy(other->entity());
    StepFrames(1);
    EXPECT_TRUE(held->ended()) << "an entry outliving its puppet reads as ended";
    EXPECT_EQ(held->name(), "bansung");
}

TEST_F(SkeletalAnimationTest, TimeScalePauseAndColourOverrides) {
    SkeletonAnimation* anim = Spawn(Puppet());
    anim->SetAnimation(0, "swing", false);
    anim->timeScale = 0.5f;
    // Half speed for 0.5 s is 0.25 s of the clip, and 0.25 x 90 = 22.5 degrees.
    StepSeconds(0.5f);
    EXPECT_NEAR(anim->skeleton()->FindBone("arm")->rotation, 22.5f, 1.0f);
    Time::timeScale = 0;  // the pause freezes the puppet...
    StepSeconds(0.5f);
    EXPECT_NEAR(anim->skeleton()->FindBone("arm")->rotation, 22.5f, 1.0f);
    anim->unscaledTime = true;  // ...unless it runs on real time
    // The puppet's own timeScale still counts on real time, so this adds another 0.25 s and
    // another 22.5 degrees.
    StepSeconds(0.5f);
    EXPECT_NEAR(anim->skeleton()->FindBone("arm")->rotation, 45.0f, 1.0f);
    // The time scale is shared by the whole program, so it is put back before the tweens are
    // stepped.
    Time::timeScale = 1;

    anim->SetMaterialFloat(MaterialOverrides::kFillAlpha, 0.7f);
    anim->SetMaterialColor(MaterialOverrides::kFillColor, Color(0.8f, 0, 0, 1));
    EXPECT_FLOAT_EQ(anim->GetMaterialFloat("_FillAlpha"), 0.7f);
    EXPECT_EQ(anim->GetMaterialColor("_FillColor"), Color(0.8f, 0, 0, 1));
    // The second argument is what comes back for a value that was never set.
    EXPECT_FLOAT_EQ(anim->GetMaterialFloat("_Unset", -1), -1);

    TweenSkeletonAlpha(*anim, 0, 0.2f);
    TweenMaterialFloat(*anim, "_FillAlpha", 0, 0.2f);
    // Runs past the 0.2 s of both tweens, which must then rest at exactly 0 and not merely near
    // it.
    StepSeconds(0.3f);
    EXPECT_EQ(anim->skeletonAlpha(), 0.0f);
    EXPECT_EQ(anim->GetMaterialFloat("_FillAlpha"), 0.0f);
}

namespace {
// A puppet whose one slot shows a 40 x 40 picture, left half red and right half blue, 30 units right
// of a bone that the "turn" animation swings a quarter turn.
std::shared_ptr<SkeletonData> PaintedPuppet() {
    Image img(4, 4, Color::red());
    for (int y = 0; y < 4; ++y)
        for (int x = 2; x < 4; ++x) img.SetPixel(x, y, Color(0, 0, 1, 1));
    auto tex = Texture::Create(std::move(img), "halves");
    // Without smoothing the two halves meet in a hard edge, so a probe reads pure red or pure
    // blue.
    tex->smooth = false;
    auto d = std::make_shared<SkeletonData>("painted");
    d->AddBone("root");
    d->AddBone("arm", "root");
    d->AddSlot("body", "arm", "body");
    SkeletonAttachment a;
    a.name = "body";
    a.texture = tex;
    a.size = {40, 40};
    a.offset = {30, 0};
    d->AddAttachment("body", a);
    d->AddAnimation("turn", 1).Rotate("arm", 0, 90);
    return d;
}

// Reads a pixel with y counted upwards from the bottom, as in the world. Image rows count down
// from the top, so in a picture 180 high y = 90 is row 89.
Color At(Renderer& r, int x, int yUp) {
    Image img = r.Capture();
    return img.GetPixel(x, img.height() - 1 - yUp);
}

// Compares red, green and blue but leaves out alpha. The margin of 0.03 is about 7 steps of 255
// and takes up rounding in the stored pixels.
bool Near(Color a, Color b) {
    return std::fabs(a.r - b.r) < 0.03f && std::fabs(a.g - b.g) < 0.03f && std::fabs(a.b - b.b) < 0.03f;
}
}  // namespace

TEST_F(SkeletalAnimationTest, DrawsThePoseWithTintFillAndMirroring) {
    OffscreenRenderer r(320, 180);
    SkeletonAnimation* anim = Spawn(PaintedPuppet());
    anim->entity()->transform().SetPosition({100, 90, 0});
    const Affine2D camera;  // world units are screen pixels here
    struct Case {
        const char* name;
        float fillAlpha;
        float mirror;
        bool turned;
        Vector2 probe;
        Color expected;
    };
    // With the puppet at (100, 90) the picture covers x from 110 to 150, red up to 130 and blue
    // beyond. Mirroring moves it to 50 to 90 with blue on the left, and a quarter turn puts its
    // centre at (100, 120). A half flash mixes blue with the fill evenly: (0.4, 0, 0.5).
    const Case cases[] = {
        {"left half of the picture", 0, 1, false, {120, 90}, Color::red()},
        {"right half", 0, 1, false, {140, 90}, Color(0, 0, 1)},
        {"full red flash", 1, 1, false, {140, 90}, Color(0.8f, 0, 0)},
        {"half flash blends", 0.5f, 1, false, {140, 90}, Color(0.4f, 0, 0.5f)},
        {"mirrored puppet shows the halves swapped", 0, -1, false, {60, 90}, Color(0, 0, 1)},
        {"turned arm lifts the picture", 0, 1, true, {100, 120}, Color::red()},
        {"nothing left where it was", 0, 1, true, {140, 90}, Color::black()},
    };
    for (const Case& c : cases) {
        // One puppet serves all the cases, so scale, fill and track are set anew each time; a
        // value left over would spoil the next case.
        anim->transform()->SetLocalScale({c.mirror, 1, 1});
        anim->SetMaterialColor("_FillColor", Color(0.8f, 0, 0, 1));
        anim->SetMaterialFloat("_FillAlpha", c.fillAlpha);
        if (c.turned)
            anim->SetAnimation(0, "turn", false);
        else
            anim->ClearTrack(0);
        // Poses the skeleton at once, since no frame is stepped here to do it. After ClearTrack it
        // returns the arm to its set-up pose.
        anim->ApplyPose();
        r.BeginFrame();
        anim->DrawPose(r, camera);
        EXPECT_TRUE(Near(At(r, static_cast<int>(c.probe.x), static_cast<int>(c.probe.y)), c.expected))
            << c.name;
    }

    // Fading the puppet lets the background through.
    anim->ClearTrack(0);
    anim->ApplyPose();
    anim->SetMaterialFloat("_FillAlpha", 0);
    anim->transform()->SetLocalScale({1, 1, 1});
    anim->SetAlpha(0.5f);
    r.BeginFrame();
    anim->DrawPose(r, camera);
    // Half of the red picture over the black background gives 0.5.
    EXPECT_TRUE(Near(At(r, 120, 90), Color(0.5f, 0, 0)));

    // Through a camera: 18 pixels per unit, centred on the world origin.
    Camera2D cam({0, 0, -10}, 5, {320, 180});
    anim->SetAlpha(1);
    anim->scale = 0.05f;  // the 40-unit picture is 2 world units wide, 1.5 to the right of the bone
    anim->transform()->SetPosition({0, 0, 0});
    r.BeginFrame();
    anim->DrawPose(r, Affine2D::WorldToScreen(cam));
    // The picture spans 0.5 to 2.5 units right of the centre at pixel 160, which is pixels 169 to
    // 205 with the colours meeting at 187.
    EXPECT_TRUE(Near(At(r, 178, 90), Color::red()));
    EXPECT_TRUE(Near(At(r, 196, 90), Color(0, 0, 1)));
    EXPECT_TRUE(Near(At(r, 140, 90), Color::black()));
}

TEST_F(SkeletalAnimationTest, CanvasPuppetTakesTheGraphicsAlpha) {
    OffscreenRenderer r(320, 180);
    Entity* e = scene().CreateEntity("playButton");
    e->transform().SetPosition({100, 90, 0});
    auto* g = e->AddComponent<SkeletonGraphic>(PaintedPuppet());
    g->scale = 1;
    // Set before SetSkeletonData, because that call is what starts the initial animation.
    g->initialAnimation = "turn";
    g->SetSkeletonData(PaintedPuppet());  // the initial animation starts on data set after waking
    ASSERT_NE(g->GetCurrent(0), nullptr);
    EXPECT_EQ(g->GetCurrent(0)->name(), "turn");
    g->SetAlpha(0.5f);
    UiDrawContext ctx(r);
    r.BeginFrame();
    // The second argument is the alpha handed down by the canvas; it multiplies the graphic's own
    // 0.5, so 1 leaves 0.5 and 0 hides the puppet.
    g->Draw(ctx, 1.0f);
    EXPECT_TRUE(Near(At(r, 100, 120), Color(0.5f, 0, 0)));
    r.BeginFrame();
    g->Draw(ctx, 0.0f);  // a canvas group faded out
    EXPECT_TRUE(Near(At(r, 100, 120), Color::black()));
}

TEST_F(SkeletalAnimationTest, WorldPuppetsSortAmongSpritesAndCull) {
    auto module = std::make_unique<RenderModule>(std::make_unique<OffscreenRenderer>(320, 180));
    // Taken before the module is handed over. Moving the unique_ptr does not move the module
    // itself, so the reference stays good while the app keeps it.
    Renderer& r = module->renderer();
    app().AddModule(std::move(module));
    Entity* camEntity = scene().CreateEntity("Main Camera");
    camEntity->SetTag("MainCamera");
    camEntity->transform().SetPosition({0, 0, -10});
    camEntity->AddComponent<Camera>()->orthographicSize = 5;  // 18 pixels per unit

    Entity* sprite = scene().CreateEntity("square");
    auto* sr = sprite->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite(Texture::Create(Image(4, 4, Color(0, 1, 0, 1))));
    sr->size = {2, 1};  // covers the puppet's picture across
    SkeletonAnimation* anim = Spawn(PaintedPuppet());
    anim->scale = 0.05f;  // two world units wide, centred 1.5 units right of the origin
    const struct {
        int spriteOrder, puppetOrder;
        Vector3 puppetAt;
        Color centre;
    } cases[] = {
        {1, 0, {-1.5f, 0, 0}, Color(0, 1, 0)},  // the square on top
        {0, 1, {-1.5f, 0, 0}, Color(0, 0, 1)},  // the puppet's blue half on top
    };
    for (const auto& c : cases) {
        sr->sortingOrder = c.spriteOrder;
        anim->sortingOrder = c.puppetOrder;
        anim->transform()->SetPosition(c.puppetAt);
        StepFrames(1);
        // Pixel 172 is (172 - 160) / 18, about 0.67 units right of the centre: inside the square
        // and in the blue half, clear of the edge between the colours.
        const Color got = At(r, 172, 90);
        EXPECT_TRUE(Near(got, c.centre)) << got.r << "," << got.g << "," << got.b;
        EXPECT_TRUE(anim->isVisible());
    }
    // The view reaches about 8.9 units to each side, so at 40 the whole picture is far outside it.
    anim->transform()->SetPosition({40, 0, 0});
    StepFrames(1);
    EXPECT_FALSE(anim->isVisible()) << "a puppet out of the view is culled";
}
