// A finger on a window that is not 16:9 lands where the thumb is: SDL maps fingers into the renderer's
// viewport, and the game maps them into its letterboxed view, so only one of the two may apply.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/input/Input.h"
#include "platform/render/SdlRenderer.h"

namespace engine {
namespace {

TEST(SdlTouchViewTest, FingerOnAPillarboxedWindowIsMappedOnce) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlRendererOptions o;
    o.width = 1600;  // a phone-like 20:9 window: the 16:9 view is 1280 wide, 160 in from each side
    o.height = 720;
    o.vsync = false;
    std::string error;
    auto r = SdlRenderer::Create(o, &error);
    ASSERT_TRUE(r) << error;
    ASSERT_EQ(r->outputWidth(), 1600);
    const Rect view = Renderer::ComputeViewport(1600, 720, r->aspect());
    ASSERT_FLOAT_EQ(view.x, 160);
    r->BeginFrame(Color(0, 0, 0, 1));
    r->EndFrame();

    // A quarter of the way across the window: 400 output pixels, 240 into the view.
    SDL_Event in{};
    in.type = SDL_FINGERDOWN;
    in.tfinger.touchId = 1;
    in.tfinger.fingerId = 3;
    in.tfinger.x = 0.25f;
    in.tfinger.y = 0.5f;
    in.tfinger.pressure = 1;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    ASSERT_EQ(SDL_PushEvent(&in), 1);
    SDL_Event out{};
    bool got = false;
    while (SDL_PollEvent(&out))
        if (out.type == SDL_FINGERDOWN) {
            got = true;
            break;
        }
    ASSERT_TRUE(got);
    EXPECT_NEAR(out.tfinger.x, 0.25f, 1e-4f) << "the finger was mapped into the view before the game saw it";

    Input::Reset();
    Input::SetView(1600, 720, view);
    Input::Inject(out);
    Input::Update();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_NEAR(Input::GetTouch(0).position.x, 240, 0.5f);
    EXPECT_NEAR(Input::GetTouch(0).position.y, 360, 0.5f);
    Input::Reset();
    r.reset();
    ::unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace engine
