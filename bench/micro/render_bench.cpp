// Rendering costs: painting pictures at start-up and drawing a busy frame offscreen.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/render/OffscreenRenderer.h"
#include "platform/render/Painter.h"
#include "platform/render/RichText.h"

using namespace engine;

namespace {
// Shaped like the game's pictures: a shaded body, eyes, curved legs, a gun, an outline and a glow.
Image PaintCharacter(int size) {
    Painter p(size, size, 2);
    // Coordinates below are written for a 256-pixel canvas. At size 64 the scale is 0.25, so the
    // body's radius of 70 becomes 17.5 pixels.
    p.Scale(size / 256.0f);
    const Color body = Color::RGBA8(240, 150, 40), dark = Color::RGBA8(30, 20, 40);
    p.StrokeCubic({110, 170}, {100, 200}, {120, 215}, {100, 240}, 14, body);
    p.StrokeCubic({146, 170}, {160, 200}, {140, 215}, {160, 240}, 14, body);
    // The body is painted after the legs so that it covers their upper ends, which start at y 170
    // inside the ellipse.
    p.FillEllipse({128, 120}, {70, 62}, Paint::Radial({110, 95}, 90, Color::RGBA8(255, 210, 90), body));
    p.FillEllipse({128, 150}, {50, 20}, Color(1, 1, 1, 0.15f));
    for (float x : {108.0f, 150.0f}) {
        p.FillEllipse({x, 110}, {14, 18}, Color::white());
        p.FillCircle({x + 4, 112}, 7, dark);
    }
    // Save and Restore confine the shift and tilt to the gun. Its rectangle runs from -10 to 10 in
    // y, so it turns about the middle of its left edge at (170, 140).
    p.Save();
    p.Translate({170, 140});
    p.Rotate(-15);
    p.FillRoundedRect({0, -10, 70, 20}, 6,
                      Paint::Linear({0, -10}, {0, 10}, Color::RGBA8(120, 130, 150), Color::RGBA8(60, 64, 80)));
    p.Restore();
    // Both passes come after the last shape, so a new part of the figure belongs above them.
    p.OutlinePass();
    p.GlowPass(Color(1, 0.8f, 0.3f, 0.6f), 6);
    return p.ToImage();
}

void BM_PaintCharacter256(benchmark::State& state) {
    for (auto _ : state) {
        Image img = PaintCharacter(256);
        benchmark::DoNotOptimize(img.data());
    }
}
BENCHMARK(BM_PaintCharacter256)->Unit(benchmark::kMillisecond);

// A start-up's worth of pictures: mostly small ones, a few large.
void BM_PaintStartupSet(benchmark::State& state) {
    // Ten sizes over ten rounds make the 100 pictures in the label. Cost is uneven: the single 512
    // holds about 60% of the pixels in a round.
    const int sizes[] = {64, 64, 64, 96, 128, 128, 128, 192, 256, 512};
    for (auto _ : state) {
        for (int round = 0; round < 10; ++round)
            for (int s : sizes) benchmark::DoNotOptimize(PaintCharacter(s).data());
    }
    state.SetLabel("100 pictures");
}
BENCHMARK(BM_PaintStartupSet)->Unit(benchmark::kMillisecond);

void BM_OffscreenFrame500Sprites(benchmark::State& state) {
    OffscreenRenderer r(1280, 720);
    std::vector<std::shared_ptr<Texture>> textures;
    // Textures are painted and created before timing, so the loop covers drawing alone.
    for (int i = 0; i < 8; ++i) textures.push_back(Texture::Create(PaintCharacter(64)));
    for (auto _ : state) {
        r.BeginFrame(Color(0.1f, 0.12f, 0.16f));
        for (int i = 0; i < 500; ++i) {
            // The remainder wraps positions into the 1280 x 720 target: sprite 20 lands at x 1460
            // - 1280 = 180 and y 740 - 720 = 20.
            float x = std::fmod(i * 73.0f, 1280.0f), y = std::fmod(i * 37.0f, 720.0f);
            // Angle and flip repeat within the cycle of eight textures, so texture 3 is drawn at
            // 60 degrees and flipped whenever it comes up.
            r.DrawTexture(*textures[static_cast<size_t>(i) % textures.size()], {}, {x, y}, {48, 48},
                          static_cast<float>(i % 4) * 20.0f, {0.5f, 0.5f}, (i & 1) ? kFlipX : kFlipNone,
                          Color(1, 1, 1, 0.9f));
        }
        r.EndFrame();
    }
}
BENCHMARK(BM_OffscreenFrame500Sprites)->Unit(benchmark::kMillisecond);

void BM_TextLayoutRich(benchmark::State& state) {
    TextStyle st;
    st.size = 36;
    st.outline = 2;
    st.wrap = true;
    // The layout object is reused across passes, so storage it keeps between builds is not charged
    // to each one.
    TextLayout layout;
    for (auto _ : state) {
        // Cached runs after the first pass: this is the cost of laying out a changed label.
        layout.Build("Wave <color=#ffcc33>3</color> cleared!<br>Coins: 120 and crystals: 4", st, {600, 200});
        benchmark::DoNotOptimize(layout.items().data());
    }
}
BENCHMARK(BM_TextLayoutRich)->Unit(benchmark::kMicrosecond);
}  // namespace
