#pragma once
// The drawing surface of the game: a window (SdlRenderer) or an offscreen picture (OffscreenRenderer).
// Both draw through SDL's 2D renderer, so one code path serves the screen, headless runs, screenshots
// and tests.
//
// Coordinates: every drawing call takes screen pixels of the game view with the origin at its
// bottom-left corner and y up, the same frame the camera's screen points and the UI canvas use.
// Angles are degrees, counter-clockwise. Texture source rectangles are texture pixels from the
// top-left, as in the picture.
//
// The game view keeps the game's aspect (16:9 by default) inside the output and the rest is drawn
// black (letterbox or pillarbox bars).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/render/Image.h"
#include "platform/render/Texture.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

enum class BlendMode : uint8_t { Normal, Additive };

enum FlipFlags : uint8_t { kFlipNone = 0, kFlipX = 1, kFlipY = 2 };

struct Vertex {
    Vector2 position;  // screen pixels, y up
    Color color = Color::white();
    Vector2 uv{};      // 0..1 across the texture, v from the top
};

// A thick polyline: widths and colours run from the first point to the last (by length), unless
// per-point colours are given.
struct LineStyle {
    float startWidth = 1, endWidth = 1;
    Color startColor = Color::white(), endColor = Color::white();
    bool loop = false;
    int capVertices = 0;     // 0: flat ends; n: round ends made of n extra points
    int cornerVertices = 0;  // 0: mitred corners (bevelled when very sharp); n: rounded with n points
    bool antialias = true;   // a one-pixel soft edge
};

class Renderer {
public:
    static constexpr float kGameAspect = 16.0f / 9.0f;

    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer the world and the UI draw with. The first renderer made becomes current.
    static Renderer* Current();
    static void SetCurrent(Renderer* r);

    virtual const char* backendName() const = 0;

    // Whole output in pixels (window drawable or offscreen picture).
    int outputWidth() const { return outputW_; }
    int outputHeight() const { return outputH_; }
    // The game view inside the output, in output pixels from the top-left.
    const Rect& viewport() const { return viewport_; }
    // The game view's size: what the game calls the screen.
    Vector2 screenSize() const { return {viewport_.width, viewport_.height}; }
    // Aspect the game view keeps; 0 uses the whole output.
    void SetAspect(float aspect);
    float aspect() const { return aspect_; }
    // The largest rectangle of the aspect centred in the output, in whole pixels.
    static Rect ComputeViewport(int outputWidth, int outputHeight, float aspect);
    // Output pixels (top-left origin) to game screen pixels (bottom-left origin); points outside the
    // view land outside 0..screen size.
    Vector2 OutputToScreen(Vector2 outputPixel) const;

    // Clears the output to black and the game view to the background, and re-reads the output size.
    void BeginFrame(Color background = Color::black());
    // Sends what was drawn (a window presents it).
    void EndFrame();

    // Textured quad: the pivot (0..1 of the size, from the bottom-left) lands on `position`, the
    // picture turns about it; a flip mirrors the picture inside its quad. A negative size flips too.
    void DrawTexture(Texture& tex, const Rect& source, Vector2 position, Vector2 size, float rotation = 0,
                     Vector2 pivot = {0.5f, 0.5f}, uint8_t flip = kFlipNone, Color tint = Color::white(),
                     BlendMode blend = BlendMode::Normal);
    void DrawSprite(const Sprite& sprite, Vector2 position, Vector2 size, float rotation = 0,
                    uint8_t flip = kFlipNone, Color tint = Color::white(), BlendMode blend = BlendMode::Normal);
    // Any quad; corners bottom-left, bottom-right, top-right, top-left of the source picture.
    void DrawTextureQuad(Texture& tex, const Rect& source, const Vector2 corners[4], Color tint = Color::white(),
                         BlendMode blend = BlendMode::Normal);

    void FillRect(const Rect& r, Color c, BlendMode blend = BlendMode::Normal);
    void DrawRect(const Rect& r, Color c, float thickness = 1);
    void FillCircle(Vector2 centre, float radius, Color c, BlendMode blend = BlendMode::Normal);
    void DrawCircle(Vector2 centre, float radius, Color c, float thickness = 1, BlendMode blend = BlendMode::Normal);
    void FillConvexPolygon(const Vector2* points, int count, Color c, BlendMode blend = BlendMode::Normal);
    // A triangle list (count a multiple of 3), with a texture or plain colours.
    void DrawTriangles(const Vertex* vertices, int count, Texture* tex = nullptr,
                       BlendMode blend = BlendMode::Normal);
    void DrawPolyline(const Vector2* points, int count, const LineStyle& style, const Color* pointColors = nullptr,
                      BlendMode blend = BlendMode::Normal);
    void DrawLine(Vector2 a, Vector2 b, float width, Color c);

    // Drawing is limited to the rectangle (screen pixels); nested clips intersect.
    void PushClip(const Rect& r);
    void PopClip();

    // The game view as drawn so far (rows from the top).
    Image Capture();
    // Writes the game view as a PNG.
    bool SaveScreenshot(const std::string& path, std::string* error = nullptr);

    // While off, frames are neither cleared nor drawn (a headless run drawing only the frames it
    // captures); Capture still returns the last picture drawn.
    void SetDrawingEnabled(bool on) { drawing_ = on; }
    bool drawingEnabled() const { return drawing_; }

    // Draw calls since BeginFrame.
    int drawCalls() const { return drawCalls_; }
    // Unique per renderer; textures remember which renderer holds their copy.
    uint64_t serial() const { return serial_; }
    SDL_Renderer* sdl() const { return sdl_; }

    // Frees a texture's renderer copy if that renderer still lives (textures call this when dying).
    static void ReleaseTexture(SDL_Texture* t, uint64_t serial);

protected:
    Renderer();
    void Attach(SDL_Renderer* r);
    void Detach();
    virtual void Present() {}
    void RefreshOutputSize();

private:
    SDL_Texture* Bind(Texture& tex);
    void ApplyClip();
    void ApplyDrawBlend(BlendMode b);
    void AppendVertex(Vector2 p, Color c, Vector2 uv = {});
    void AppendTriangle(Vector2 a, Color ca, Vector2 b, Color cb, Vector2 c, Color cc);
    void FlushGeometry(SDL_Texture* tex);
    Vector2 ToSdl(Vector2 p) const { return {p.x, viewport_.height - p.y}; }

    SDL_Renderer* sdl_ = nullptr;
    uint64_t serial_;
    int outputW_ = 0, outputH_ = 0;
    float aspect_ = kGameAspect;
    Rect viewport_{};
    std::vector<Rect> clips_;
    std::vector<SDL_Vertex> verts_;
    std::vector<uint32_t> uploadScratch_;
    int drawCalls_ = 0;
    bool drawing_ = true;
};

}  // namespace engine
