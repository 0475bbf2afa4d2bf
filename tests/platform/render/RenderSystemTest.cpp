/*
 * Runs whole frames of a scene into an offscreen picture and compares colours at chosen world
 * points. The fixture gives an offscreen renderer to the app's render module and creates the main
 * camera; a test then adds entities, steps a frame and samples the picture. Changes to a component
 * show only after another frame is stepped. Sorting layers are shared by the process, so they are
 * reset after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Entity.h"
#include "platform/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTestUtil.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "support/TestApp.h"

using namespace engine;
using render_test::Near;

namespace {
// The background is dark grey and not black, so a cleared frame can be told from a picture that
// was never drawn.
const Color kRed(1, 0, 0), kBlue(0, 0, 1), kGreen(0, 1, 0), kSky(0.1f, 0.1f, 0.1f);

std::shared_ptr<Texture> Solid(Color c) { return Texture::Create(Image(8, 8, c)); }

// A camera at the origin seeing 10 units of height on a 320x180 view: 18 pixels per unit, world
// (0, 0) at screen (160, 90).
class RenderSystemTest : public testing_support::AppFixture {
protected:
    // The base set-up has to run first, because app() and scene() are used right after it.
    void SetUp() override {
        AppFixture::SetUp();
        auto r = std::make_unique<OffscreenRenderer>(320, 180);
        // Kept before the move below hands ownership to the module; the fixture only borrows the
        // renderer.
        renderer_ = r.get();
        app().AddModule(std::make_unique<RenderModule>(std::move(r)));
        Entity* cam = scene().CreateEntity("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        camera_ = cam->AddComponent<Camera>();
        camera_->backgroundColor = kSky;
    }
    void TearDown() override {
        SortingLayers::Set({});
        AppFixture::TearDown();
    }

    // Adds a 2x2 sprite centred on pos, so it covers one unit to each side. Overlaps in the tests
    // follow from that: sprites at x = 0 and x = 1 share the strip from 0 to 1. The order of the
    // calls matters too, since it breaks ties in sorting.
    SpriteRenderer* AddSprite(const char* name, Color c, Vector2 pos, int order = 0, const char* layer = "Default") {
        Entity* e = scene().CreateEntity(name);
        e->transform().SetPosition({pos.x, pos.y, 0});
        auto* s = e->AddComponent<SpriteRenderer>();
        s->sprite = Sprite(Solid(c));
        s->size = {2, 2};
        s->sortingOrder = order;
        s->sortingLayerName = layer;
        return s;
    }
    // Steps one frame and reads the world at a point.
    Color At(Vector2 world) {
        // Reads the latest picture without advancing anything, so a frame must have been stepped
        // beforehand. World (0.5, 0) is screen (169, 90), which ScreenPixel finds in image row 180
        // - 1 - 90 = 89.
        Vector3 s = camera_->WorldToScreenPoint({world.x, world.y, 0});
        return render_test::ScreenPixel(renderer_->Capture(), static_cast<int>(s.x), static_cast<int>(s.y));
    }
    Image Frame() {
        StepFrames(1);
        return renderer_->Capture();
    }

    OffscreenRenderer* renderer_ = nullptr;
    Camera* camera_ = nullptr;
};
}  // namespace

TEST_F(RenderSystemTest, SpritesSortByLayerThenOrderThenRegistration) {
    SortingLayers::Set({"Background", "Default"});
    AddSprite("red", kRed, {0, 0}, 1);
    AddSprite("blue", kBlue, {1, 0}, 0);  // registered later, but a lower order
    AddSprite("green", kGreen, {-1, 0}, 100, "Background");
    AddSprite("blue2", kBlue, {0, 2}, 0);
    AddSprite("green2", kGreen, {0.5f, 2}, 0);  // same order: the later one is on top
    StepFrames(1);
    // Red covers -1 to 1 and blue 0 to 2. Both reach 0.5, where red's order 1 wins; at 1.7 only
    // blue is left.
    EXPECT_TRUE(Near(At({0.5f, 0}), kRed));
    EXPECT_TRUE(Near(At({1.7f, 0}), kBlue));
    // Green has order 100, but its layer comes first, so it shows only where red ends.
    EXPECT_TRUE(Near(At({-0.5f, 0}), kRed));   // over the background layer
    EXPECT_TRUE(Near(At({-1.7f, 0}), kGreen));
    EXPECT_TRUE(Near(At({0.2f, 2}), kGreen));
    EXPECT_TRUE(Near(At({3, -3}), kSky));
    EXPECT_EQ(scene().Service<RenderSystem>().lastFrame().size(), 5u);
}

TEST_F(RenderSystemTest, OnlyActiveEnabledAndVisibleRenderersDraw) {
    SpriteRenderer* a = AddSprite("a", kRed, {-3, 0});
    SpriteRenderer* b = AddSprite("b", kBlue, {3, 0});
    // Half the view is 5 * 16 / 9 = 8.89 units wide, so x = 40 is far outside it.
    SpriteRenderer* off = AddSprite("off", kGreen, {40, 0});
    StepFrames(1);
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(off->isVisible());
    // The last frame lists what was drawn; the culled sprite is missing from it though it is still
    // registered.
    EXPECT_EQ(scene().Service<RenderSystem>().lastFrame().size(), 2u);
    a->entity()->SetActive(false);
    b->SetEnabled(false);
    StepFrames(1);
    EXPECT_TRUE(Near(At({-3, 0}), kSky));
    EXPECT_TRUE(Near(At({3, 0}), kSky));
    a->entity()->SetActive(true);
    scene().Destroy(b->entity());
    StepFrames(1);
    EXPECT_TRUE(Near(At({-3, 0}), kRed));
    // Registration is apart from visibility: "a" and the off-screen sprite count, the destroyed
    // one does not.
    EXPECT_EQ(scene().Service<RenderSystem>().count(), 2u);
}

TEST_F(RenderSystemTest, MirroredTransformsAndFlipsMirrorThePicture) {
    Image img(2, 1);
    img.SetPixel(0, 0, kRed);
    img.SetPixel(1, 0, kBlue);
    auto tex = Texture::Create(img);
    // Without smoothing the two pixels stay pure red and pure blue instead of blending across the
    // sprite.
    tex->smooth = false;
    struct Case {
        Vector3 scale;
        Vector3 euler;
        bool flipX;
        Color left;
    } cases[] = {
        {{1, 1, 1}, {}, false, kRed},
        {{-1, 1, 1}, {}, false, kBlue},
        {{1, 1, 1}, {0, 180, 0}, false, kBlue},  // turned round the vertical axis: faces the other way
        {{1, 1, 1}, {}, true, kBlue},
        {{-1, 1, 1}, {}, true, kRed},
    };
    Entity* e = scene().CreateEntity("mirror");
    auto* s = e->AddComponent<SpriteRenderer>();
    s->sprite = Sprite(tex);
    s->size = {4, 2};
    // One entity serves all cases, so each sets scale, rotation and flip afresh. Mirrorings
    // combine: a negative scale together with flipX cancels out and red is on the left again.
    for (const Case& c : cases) {
        e->transform().SetLocalScale(c.scale);
        e->transform().SetLocalEulerAngles(c.euler);
        s->flipX = c.flipX;
        StepFrames(1);
        // The sprite spans -2 to 2, so x = -1 is the middle of its left half.
        EXPECT_TRUE(Near(At({-1, 0}), c.left)) << c.scale.x << " " << c.euler.y << " " << c.flipX;
    }
}

TEST_F(RenderSystemTest, ShapesLinesAndTextDrawInTheWorld) {
    Entity* ce = scene().CreateEntity("circle");
    ce->transform().SetPosition({-5, 2, 0});
    auto* circle = ce->AddComponent<ShapeRenderer>();
    circle->color = kRed;
    circle->radius = 1;

    Entity* be = scene().CreateEntity("box");
    be->transform().SetPosition({0, 2, 0});
    be->transform().SetLocalEulerAngles({0, 0, 45});
    auto* box = be->AddComponent<ShapeRenderer>();
    box->shape = ShapeRenderer::Shape::Box;
    box->size = {2, 2};
    box->color = kBlue;

    Entity* pe = scene().CreateEntity("u");
    pe->transform().SetPosition({5, 2, 0});
    auto* u = pe->AddComponent<ShapeRenderer>();
    u->shape = ShapeRenderer::Shape::Polygon;
    // Points are relative to the entity: the arm's (-1, -1) lands at world (4, 1), the notch's (0,
    // -1) at (5, 1).
    u->SetPoints({{-1.5f, -1.5f}, {-0.5f, -1.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -1.5f}, {1.5f, -1.5f},
                  {1.5f, 1.5f}, {-1.5f, 1.5f}});
    u->color = kGreen;

    Entity* le = scene().CreateEntity("line");
    auto* line = le->AddComponent<LineRenderer>();
    line->SetPositions({{-6, -2, 0}, {0, -2, 0}, {0, -4, 0}});
    line->SetWidth(0.4f);
    line->SetColor(Color::white());

    Entity* te = scene().CreateEntity("text");
    te->transform().SetPosition({5, -3, 0});
    auto* text = te->AddComponent<TextMesh>();
    text->SetText("88");
    text->fontSize = 1.5f;
    text->color = Color(1, 1, 0);

    StepFrames(1);
    EXPECT_TRUE(Near(At({-5, 2}), kRed));
    EXPECT_TRUE(Near(At({-5, 3.3f}), kSky));
    // Half the diagonal is 1.41, so the turned corner reaches y = 3.41, while an unturned box
    // would stop at 3.
    EXPECT_TRUE(Near(At({0, 3.3f}), kBlue));   // a corner of the turned box, above its unturned top
    // Inside an unturned box, but outside the turned one: 0.95 + 0.95 = 1.9 is more than 1.41.
    EXPECT_TRUE(Near(At({0.95f, 2.95f}), kSky));
    EXPECT_TRUE(Near(At({4, 1}), kGreen));   // an arm of the "U"
    EXPECT_TRUE(Near(At({5, 1}), kSky));     // its notch
    EXPECT_TRUE(Near(At({5, 3}), kGreen));
    EXPECT_TRUE(Near(At({-3, -2}), Color::white()));
    EXPECT_TRUE(Near(At({0, -3}), Color::white()));
    // The line is 0.4 wide and so ends 0.2 below its centre; this point is 0.6 below.
    EXPECT_TRUE(Near(At({-3, -2.6f}), kSky));
    // The text: yellow pixels around its entity, none far from it.
    Image img = renderer_->Capture();
    Rect b = text->bounds();
    EXPECT_NEAR(b.center().x, 5, 0.01f);
    int inside = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            Color c = render_test::ScreenPixel(img, x, y);
            // The high thresholds skip soft glyph edges mixed with the background, and the limit
            // on blue rules out the white line.
            if (c.r > 0.9f && c.g > 0.9f && c.b < 0.2f) {
                // The half pixel takes the middle of the pixel rather than its lower left corner.
                Vector3 w = camera_->ScreenToWorldPoint({x + 0.5f, y + 0.5f, 0});
                EXPECT_TRUE(b.Contains({w.x, w.y})) << x << "," << y;
                ++inside;
            }
        }
    // Without this the test would pass with no text drawn, as the check inside the loop would
    // never run.
    EXPECT_GT(inside, 20);
}

TEST_F(RenderSystemTest, ParticlesPlayOnEnableAndClearOnDisable) {
    Entity* e = scene().CreateEntity("sparks");
    e->transform().SetPosition({2, 1, 0});
    auto* ps = e->AddComponent<ParticleSystem>();
    ps->main().rateOverTime = 0;
    ps->main().bursts = {{0, 12}};
    ps->main().startSpeed = 0;
    ps->main().startSize = 1;
    ps->main().startColor = kGreen;
    StepFrames(2);
    // Nothing here calls Play: adding the component to an active entity is enough to fire the
    // burst.
    EXPECT_EQ(ps->particleCount(), 12);
    EXPECT_GT(At({2, 1}).g, 0.5f);
    // Another effect does not repeat this one's scatter.
    auto* other = scene().CreateEntity("other")->AddComponent<ParticleSystem>();
    // Equal settings leave the random sequence as the only source of a difference in velocity.
    other->main() = ps->main();
    other->main().startSpeed = FloatRange(1, 2);
    ps->main().startSpeed = FloatRange(1, 2);
    ps->Emit(1);
    other->Emit(1);
    EXPECT_NE(ps->emitter.particles().back().vel, other->emitter.particles().back().vel);
    e->SetActive(false);
    // Checked before the next frame: disabling clears the particles at once, not at the following
    // update.
    EXPECT_EQ(ps->particleCount(), 0);
    StepFrames(1);
    EXPECT_TRUE(Near(At({2, 1}), kSky));
}

TEST_F(RenderSystemTest, SurvivorsSortWithTheActiveScene) {
    SpriteRenderer* survivor = AddSprite("survivor", kRed, {0, 0}, 5);
    SceneManager::Get().DontDestroyOnLoad(survivor->entity());
    AddSprite("local", kBlue, {0, 0}, 0);
    StepFrames(1);
    EXPECT_TRUE(Near(At({0, 0}), kRed));
    // Only the order changes, so the swap on screen shows that both entities are sorted together,
    // not scene by scene.
    survivor->sortingOrder = -5;
    StepFrames(1);
    EXPECT_TRUE(Near(At({0, 0}), kBlue));
}

TEST_F(RenderSystemTest, ScreenshotIsSavedAtItsFrame) {
    std::string path = dataDir() + "/frame2.png";
    auto r = std::make_unique<OffscreenRenderer>(160, 90);
    OffscreenRenderer* raw = r.get();
    // This module is not added to the app, so StepFrames does not drive it; the lambda below does.
    // The last argument is the frame at which to save.
    RenderModule module(std::move(r), path, 2);
    AddSprite("red", kRed, {0, 0});
    // One frame in the order a module needs: prepare, let the scene draw, then finish, which is
    // when the file can appear.
    auto frame = [&] {
        module.PreRender();
        SceneManager::Get().GetActiveScene()->RunRender();
        module.EndFrame();
    };
    frame();  // frames run so far: 0 -> this is frame 1
    EXPECT_FALSE(std::filesystem::exists(path));
    StepFrames(1);  // the app's own frame counter moves on
    frame();
    ASSERT_TRUE(std::filesystem::exists(path));
    auto img = Image::LoadPNG(path);
    ASSERT_TRUE(img);
    // World (0, 0) falls on the middle of the 160x90 picture.
    EXPECT_TRUE(Near(render_test::ScreenPixel(*img, 80, 45), kRed));
    // Holds although the app's own module, with another renderer, ran a frame in between.
    EXPECT_EQ(Renderer::Current(), raw);
}

TEST_F(RenderSystemTest, UnwatchedFramesCanSkipDrawingButStillCull) {
    RenderModule* module = app().FindModule<RenderModule>();
    ASSERT_NE(module, nullptr);
    SpriteRenderer* s = AddSprite("red", kRed, {0, 0});
    module->SetDrawEveryFrame(false);
    StepFrames(1);
    // Not even the background colour was painted, so the pixel is black and not kSky.
    EXPECT_TRUE(Near(At({0, 0}), Color::black()));  // never drawn: still the blank picture
    EXPECT_TRUE(s->isVisible());
    // A waiting screenshot makes the next frame draw although drawing every frame is still
    // switched off.
    module->RequestScreenshot(dataDir() + "/wanted.png");
    StepFrames(1);
    EXPECT_TRUE(Near(At({0, 0}), kRed));
    EXPECT_TRUE(std::filesystem::exists(dataDir() + "/wanted.png"));
}
