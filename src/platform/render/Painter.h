#pragma once
// The art painter: code draws the game's pictures into textures at start-up. Shapes are filled into a
// supersampled premultiplied float picture (2x by default, each sample row with exact edge coverage)
// and box-filtered down, so edges come out smooth.
//
// Picture coordinates are pixels of the final picture with the origin at the top-left and y down, as
// in any image editor. Save / Restore keep the transform, opacity and blend.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/render/ColorGradient.h"
#include "platform/render/Image.h"
#include "platform/render/Path.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/Texture.h"

namespace engine {

// What a shape is filled with; gradient points are in picture coordinates (transformed like shapes).
struct Paint {
    enum class Kind : uint8_t { Solid, Linear, Radial };
    Kind kind = Kind::Solid;
    Color color = Color::white();
    ColorGradient ramp;
    Vector2 from{}, to{};  // linear: along from -> to; radial: from is the centre
    float radius = 0;

    Paint() = default;
    Paint(Color c) : color(c) {}  // NOLINT: a colour is a paint
    static Paint Linear(Vector2 from, Vector2 to, Color a, Color b) { return Linear(from, to, ColorGradient(a, b)); }
    static Paint Linear(Vector2 from, Vector2 to, ColorGradient ramp);
    static Paint Radial(Vector2 centre, float radius, Color inner, Color outer) {
        return Radial(centre, radius, ColorGradient(inner, outer));
    }
    static Paint Radial(Vector2 centre, float radius, ColorGradient ramp);
};

enum class PaintBlend : uint8_t {
    Normal,  // over what is there
    Add,     // light added (highlights)
    Erase,   // cuts away by the shape's alpha
    Behind,  // under what is there
};
enum class LineCap : uint8_t { Butt, Round, Square };
enum class LineJoin : uint8_t { Round, Bevel, Miter };

class Painter {
public:
    // The dark outline of the game's pictures at 1080p, in picture pixels.
    static constexpr float kOutlineWidth = 3.0f;

    // supersample: 1 to 4 samples per pixel along each axis.
    Painter(int width, int height, int supersample = 2);
    // Only the picture rows [rowBegin, rowEnd) of a width x height picture are kept: the same shapes
    // come out the same there as in the whole picture, for a fraction of the memory. Effects reach
    // across rows, so a band is exact only a reach() away from its cut edges.
    Painter(int width, int height, int supersample, int rowBegin, int rowEnd);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int supersample() const { return ss_; }
    int rowBegin() const { return rowBegin_; }
    int rowEnd() const { return rowBegin_ + rows_; }
    // How far (picture pixels) the effects so far may carry a shape's paint or read other pixels.
    float reach() const { return reach_; }

    void Clear(Color c = Color::clear());

    // State.
    void Save();
    void Restore();
    void Translate(Vector2 t);
    void Rotate(float degrees);  // clockwise on the picture (y down)
    void Scale(Vector2 s);
    void Scale(float s) { Scale({s, s}); }
    void SetTransform(const Matrix2D& m) { state_.transform = m; }
    const Matrix2D& transform() const { return state_.transform; }
    void SetOpacity(float a) { state_.opacity = Mathf::Clamp01(a); }
    void SetBlend(PaintBlend b) { state_.blend = b; }

    // Paths.
    void Fill(const Path& path, const Paint& paint, FillRule rule = FillRule::NonZero);
    void Stroke(const Path& path, float width, const Paint& paint, LineCap cap = LineCap::Round,
                LineJoin join = LineJoin::Round);

    // Shapes.
    void FillRect(const Rect& r, const Paint& paint);
    void FillRoundedRect(const Rect& r, float radius, const Paint& paint);
    void StrokeRoundedRect(const Rect& r, float radius, float width, const Paint& paint);
    void FillCircle(Vector2 centre, float radius, const Paint& paint);
    void StrokeCircle(Vector2 centre, float radius, float width, const Paint& paint);
    void FillEllipse(Vector2 centre, Vector2 radii, const Paint& paint, float rotation = 0);
    void StrokeEllipse(Vector2 centre, Vector2 radii, float width, const Paint& paint, float rotation = 0);
    void FillPolygon(const std::vector<Vector2>& points, const Paint& paint, FillRule rule = FillRule::NonZero);
    void StrokePolyline(const std::vector<Vector2>& points, float width, const Paint& paint, bool closed = false,
                        LineCap cap = LineCap::Round, LineJoin join = LineJoin::Round);
    void StrokeQuadratic(Vector2 p0, Vector2 control, Vector2 p1, float width, const Paint& paint,
                         LineCap cap = LineCap::Round);
    void StrokeCubic(Vector2 p0, Vector2 c0, Vector2 c1, Vector2 p1, float width, const Paint& paint,
                     LineCap cap = LineCap::Round);
    // Another picture (straight alpha) stretched onto a rectangle, bilinear.
    void DrawImage(const Image& image, const Rect& dst, float opacity = 1);

    // Effects.
    // A soft light shaped like the path, blurred by `radius` picture pixels (a Gaussian of sigma about
    // 0.6 radius, so it fades out some 1.5 radius beyond the shape).
    void Glow(const Path& path, Color color, float radius, float strength = 1);
    // A dark rim of `width` around everything painted so far, drawn under it.
    void OutlinePass(Color color = Color(0.08f, 0.06f, 0.1f, 1), float width = kOutlineWidth);
    // A blurred halo of everything painted so far, under it.
    void GlowPass(Color color, float radius, float strength = 1);
    void DropShadowPass(Vector2 offset, float blur, Color color);

    // The result: box-filtered down, straight alpha; fully transparent pixels take their neighbours'
    // colour so that filtering the texture never pulls in black fringes. A band gives its rows only.
    Image ToImage() const;
    std::shared_ptr<Texture> ToTexture(std::string name = {}) const;

    // A picture painted when it is first needed or by the picture queue, whichever comes first, a band
    // of rows at a time: `paint` runs once per band (so it must hold its own copies of what it uses) and
    // must draw the same thing every time.
    static std::shared_ptr<Texture> Deferred(int width, int height, std::string name,
                                             std::function<void(Painter&)> paint, int supersample = 2);
    // The same, painted now; for pictures that are used as pixels rather than drawn.
    static Image PaintBanded(int width, int height, const std::function<void(Painter&)>& paint, int supersample = 2);

    // What a fill's row loop reads (internal).
    struct JobView;

private:
    struct State {
        Matrix2D transform{};
        float opacity = 1;
        PaintBlend blend = PaintBlend::Normal;
    };
    struct Job;
    // A block of supersampled pixels, [x0, x1) x [y0, y1).
    struct Region {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        int w() const { return x1 - x0; }
        int h() const { return y1 - y0; }
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };
    static void CompositeRow(void* ctx, int y, int x0, int x1, const float* cov);
    static void MaskRow(void* ctx, int y, int x0, int x1, const float* cov);

    Matrix2D device() const;  // picture -> supersampled pixels
    float tolerance() const { return 0.2f; }
    void FlattenPath(const Path& path);
    void BuildStroke(float halfWidth, LineCap cap, LineJoin join);
    void AddOriented(const Vector2* pts, int n);
    void AddDisc(Vector2 c, float r);
    void Composite(const Paint& paint, FillRule rule);
    void Touch(float x0, float y0, float x1, float y1);
    Region Around(Region r, int margin) const;
    Region Content(int margin) const { return Around(dirty_, margin); }
    // Alpha of a supersampled region averaged down to picture pixels (the region snapped outwards).
    void LowAlpha(const Region& dev, Region& low, std::vector<float>& out) const;
    // Composites a picture-resolution mask (bilinear, shifted by `offset` picture pixels).
    void CompositeLow(const Region& low, const std::vector<float>& mask, Vector2 offset, Color color,
                      float strength, PaintBlend blend);

    int width_, height_, ss_, W_, H_;
    int rowBegin_ = 0, rows_ = 0;  // the picture rows kept
    float reach_ = 0;
    std::vector<float> px_;  // W_ * H_ * 4, premultiplied
    Region dirty_;           // where anything was painted
    State state_;
    std::vector<State> stack_;
    Rasterizer raster_;
    std::vector<Vector2> flat_, tmp_;
    std::vector<PathContour> contours_;
    std::vector<float> mask_, mask2_;
    Path scratch_;
};

}  // namespace engine
