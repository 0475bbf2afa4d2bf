/*
 * Draws textures, shapes, lines and clipped regions through an SDL renderer, in view coordinates
 * whose origin is bottom-left with y up. Attach supplies the SDL renderer, BeginFrame sets up the
 * letterboxed view, the draw calls follow, and EndFrame presents. Shapes are built as triangles in
 * the shared vertex buffer and sent by FlushGeometry; textures are uploaded on demand by Bind.
 * Serial numbers tie each uploaded texture to the SDL renderer that made it, so a texture can
 * outlive that renderer.
 */
#include "platform/render/Renderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/Debug.h"
#include "platform/render/PolylineMesher.h"

namespace engine {
namespace {
Renderer* g_current = nullptr;
uint64_t g_nextSerial = 1;

// An SDL renderer that has not been destroyed yet, known by its serial. A serial is not handed out
// twice, whereas a freed pointer's address may come back for a new renderer.
struct LiveRenderer {
    uint64_t serial;
    SDL_Renderer* sdl;
};
std::vector<LiveRenderer>& live() {
    static std::vector<LiveRenderer> v;
    return v;
}
bool IsLive(uint64_t serial) {
    for (auto& l : live())
        if (l.serial == serial) return true;
    return false;
}

SDL_Color ToSdlColor(const Color& c) { return SDL_Color{c.R8(), c.G8(), c.B8(), c.A8()}; }

SDL_BlendMode ToSdlBlend(BlendMode b) { return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

int CircleSegments(float radius) {
    // About one segment per 3 px of circumference keeps the rim round without wasting triangles.
    int n = static_cast<int>(2.0f * Mathf::PI * radius / 3.0f);
    // Radius 30 gives 62 segments. Below a radius of about 5.7 the floor of 12 applies, and from
    // about 76.4 the cap of 160.
    return std::clamp(n, 12, 160);
}

// Scratch mesh for DrawPolyline, kept between calls so that its memory is reused.
thread_local std::vector<Vertex> t_mesh;
}  // namespace

Renderer::Renderer() : serial_(g_nextSerial++) {
    clips_.reserve(8);
    verts_.reserve(1024);
}

Renderer::~Renderer() {
    Detach();
    if (g_current == this) g_current = nullptr;
}

Renderer* Renderer::Current() { return g_current; }
void Renderer::SetCurrent(Renderer* r) { g_current = r; }

// Takes ownership of r: Detach, which the destructor also runs, destroys it.
void Renderer::Attach(SDL_Renderer* r) {
    // A fresh serial: textures uploaded to an earlier SDL renderer of ours must upload again.
    serial_ = g_nextSerial++;
    sdl_ = r;
    live().push_back({serial_, r});
    if (!g_current) g_current = this;
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    RefreshOutputSize();
}

void Renderer::Detach() {
    if (!sdl_) return;
    auto& v = live();
    // Unregister first: from here on ReleaseTexture leaves this renderer's textures alone, since
    // SDL frees them with the renderer and a second free would be an error.
    v.erase(std::remove_if(v.begin(), v.end(), [&](const LiveRenderer& l) { return l.serial == serial_; }), v.end());
    // Destroying the renderer frees every texture made on it; textures notice by the serial.
    SDL_DestroyRenderer(sdl_);
    sdl_ = nullptr;
}

void Renderer::ReleaseTexture(SDL_Texture* t, uint64_t serial) {
    if (t && IsLive(serial)) SDL_DestroyTexture(t);
}

void Renderer::SetAspect(float aspect) {
    // Zero stands for no fixed aspect: the view then fills the whole output.
    aspect_ = aspect > 0 ? aspect : 0;
    RefreshOutputSize();
}

// Finds the largest centred rectangle of the given aspect, in output pixels from the top-left. An
// output of 1000 x 600 with aspect 1 first tries a height of 1000, which is too tall, so it
// settles on 600 x 600 at x = 200.
Rect Renderer::ComputeViewport(int w, int h, float aspect) {
    if (w <= 0 || h <= 0) return {};
    if (aspect <= 0) return {0, 0, static_cast<float>(w), static_cast<float>(h)};
    // Rounded down, so the view never spills into the output's edge (the tiny bias keeps exact fits).
    int vw = w, vh = static_cast<int>(std::floor(w / aspect + 1e-3f));
    if (vh > h) {
        vh = h;
        vw = static_cast<int>(std::floor(h * aspect + 1e-3f));
    }
    // An extreme aspect can round a side down to 0: width 100 at aspect 500 gives a height of 0,
    // raised to 1 here.
    vw = std::clamp(vw, 1, w);
    vh = std::clamp(vh, 1, h);
    return {static_cast<float>((w - vw) / 2), static_cast<float>((h - vh) / 2), static_cast<float>(vw),
            static_cast<float>(vh)};
}

// Maps output pixels (y down) to view coordinates (y up). With the 600 x 600 view at x = 200,
// output point (250, 100) becomes (50, 500). Points on the bars fall outside the view's range.
Vector2 Renderer::OutputToScreen(Vector2 p) const {
    return {p.x - viewport_.x, viewport_.y + viewport_.height - p.y};
}

void Renderer::RefreshOutputSize() {
    if (!sdl_) return;
    int w = 0, h = 0;
    // On failure the last known size and viewport stay in use.
    if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0) return;
    outputW_ = w;
    outputH_ = h;
    viewport_ = ComputeViewport(w, h, aspect_);
}

void Renderer::BeginFrame(Color background) {
    if (!sdl_) return;
    drawCalls_ = 0;
    clips_.clear();
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_RenderSetViewport(sdl_, nullptr);
    RefreshOutputSize();
    SDL_Rect vp{static_cast<int>(viewport_.x), static_cast<int>(viewport_.y), static_cast<int>(viewport_.width),
                static_cast<int>(viewport_.height)};
    // With drawing off nothing is painted, but the clip, size and viewport are still brought up to
    // date.
    if (drawing_) {
        // Without blending the fill replaces what the last frame left. Black covers the whole
        // output first and so becomes the bars.
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_RenderClear(sdl_);
    }
    // From here on SDL coordinates are relative to the view, and the fill with a null rect covers
    // the view without touching the bars.
    SDL_RenderSetViewport(sdl_, &vp);
    if (drawing_) {
        SDL_SetRenderDrawColor(sdl_, background.R8(), background.G8(), background.B8(), 255);
        SDL_RenderFillRect(sdl_, nullptr);
    }
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

void Renderer::EndFrame() {
    if (!sdl_) return;
    // SDL queues draw commands; this hands them to the backend before the picture is presented.
    SDL_RenderFlush(sdl_);
    Present();
    // SDL maps every finger event into the renderer's viewport as it arrives. Between frames the
    // viewport spans the whole output, so fingers stay in window terms and Input maps them into the
    // letterboxed view once; left at the view, a touch on a phone-shaped screen would be mapped twice
    // and land off to the side of where the thumb is.
    SDL_RenderSetViewport(sdl_, nullptr);
}

// Returns the SDL texture for tex, creating or refilling it when needed. Same renderer, size and
// version: reuse it. New version at the same size: upload the pixels again. Another renderer or
// size: make a new texture, then upload. Null means there is nothing to draw with, including while
// drawing is off.
SDL_Texture* Renderer::Bind(Texture& tex) {
    if (!sdl_ || !drawing_ || tex.width() <= 0 || tex.height() <= 0) return nullptr;
    bool sameRenderer = tex.gpu_ && tex.gpuSerial_ == serial_;
    bool sameSize = sameRenderer && tex.gpuWidth_ == tex.width() && tex.gpuHeight_ == tex.height();
    if (sameSize && tex.gpuVersion_ == tex.version_) return tex.gpu_;
    if (!sameSize) {
        // The old texture is freed through its own serial, which may belong to a renderer that is
        // already gone.
        ReleaseTexture(tex.gpu_, tex.gpuSerial_);
        tex.gpu_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, tex.width(),
                                     tex.height());
        tex.gpuSerial_ = serial_;
        tex.gpuVersion_ = 0;
        // gpu_ stays null here, so the next Bind tries again.
        if (!tex.gpu_) {
            Debug::LogErrorf("Cannot make a {}x{} texture '{}': {}", tex.width(), tex.height(), tex.name(),
                             SDL_GetError());
            return nullptr;
        }
        tex.gpuWidth_ = tex.width();
        tex.gpuHeight_ = tex.height();
    }
    // ARGB8888 is the format every SDL backend, the software one included, blits fastest.
    const size_t n = static_cast<size_t>(tex.width()) * static_cast<size_t>(tex.height());
    uploadScratch_.resize(n);
    const uint8_t* p = tex.image().data();
    // Packs RGBA bytes into one ARGB word per pixel: 255, 128, 0, 255 becomes 0xFFFF8000.
    for (size_t i = 0; i < n; ++i, p += 4)
        uploadScratch_[i] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[2]);
    SDL_UpdateTexture(tex.gpu_, nullptr, uploadScratch_.data(), tex.width() * 4);
    // Set together with the pixels, so a changed smooth flag takes effect at the next upload.
    SDL_SetTextureScaleMode(tex.gpu_, tex.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    tex.gpuVersion_ = tex.version_;
    return tex.gpu_;
}

void Renderer::DrawTexture(Texture& tex, const Rect& source, Vector2 position, Vector2 size, float rotation,
                           Vector2 pivot, uint8_t flip, Color tint, BlendMode blend) {
    // A negative size mirrors the picture about its pivot. Width -40 with pivot 0.25 at x = 100
    // spans 110 back to 70; as width 40, flipped, with pivot 0.75 it covers the same 70 to 110.
    if (size.x < 0) {
        size.x = -size.x;
        flip ^= kFlipX;
        pivot.x = 1 - pivot.x;
    }
    if (size.y < 0) {
        size.y = -size.y;
        flip ^= kFlipY;
        pivot.y = 1 - pivot.y;
    }
    if (size.x <= 0 || size.y <= 0 || tint.a <= 0 || !drawing_) return;
    SDL_Texture* t = Bind(tex);
    if (!t) return;
    SDL_Rect src;
    const SDL_Rect* srcp = nullptr;
    // An empty source leaves srcp null, which SDL takes as the whole texture.
    if (source.width > 0 && source.height > 0) {
        src = {static_cast<int>(source.x), static_cast<int>(source.y), static_cast<int>(source.width),
               static_cast<int>(source.height)};
        srcp = &src;
    }
    Vector2 at = ToSdl(position);
    // The pivot counts y from the bottom while SDL wants the top edge, hence 1 - pivot.y: height
    // 20 with pivot.y 0.25 starts 15 above the position.
    SDL_FRect dst{at.x - pivot.x * size.x, at.y - (1 - pivot.y) * size.y, size.x, size.y};
    SDL_FPoint centre{pivot.x * size.x, (1 - pivot.y) * size.y};
    // These settings stay on the SDL texture after the draw, so each draw sets its own.
    SDL_SetTextureColorMod(t, tint.R8(), tint.G8(), tint.B8());
    SDL_SetTextureAlphaMod(t, tint.A8());
    SDL_SetTextureBlendMode(t, ToSdlBlend(blend));
    // SDL turns clockwise for positive angles, so the copy below negates rotation to make positive
    // values turn counter-clockwise about the pivot.
    int f = ((flip & kFlipX) ? SDL_FLIP_HORIZONTAL : 0) | ((flip & kFlipY) ? SDL_FLIP_VERTICAL : 0);
    // The plain copy is the software renderer's fast path.
    if (rotation == 0 && f == 0)
        SDL_RenderCopyF(sdl_, t, srcp, &dst);
    else
        SDL_RenderCopyExF(sdl_, t, srcp, &dst, -rotation, &centre, static_cast<SDL_RendererFlip>(f));
    ++drawCalls_;
}

void Renderer::DrawSprite(const Sprite& sprite, Vector2 position, Vector2 size, float rotation, uint8_t flip,
                          Color tint, BlendMode blend) {
    if (!sprite.texture) return;
    Vector2 pivot = sprite.pivot;
    // A flipped sprite mirrors about its pivot, so it stays where it stands.
    if (flip & kFlipX) pivot.x = 1 - pivot.x;
    if (flip & kFlipY) pivot.y = 1 - pivot.y;
    // A flipped sprite with a negative size comes out unflipped: DrawTexture mirrors the pivot
    // back and toggles the flag off.
    DrawTexture(*sprite.texture, sprite.source, position, size, rotation, pivot, flip, tint, blend);
}

// Corners go round the quad starting at the picture's bottom-left: bottom-left, bottom-right,
// top-right, top-left. Two triangles share the diagonal from corner 0 to corner 2.
void Renderer::DrawTextureQuad(Texture& tex, const Rect& source, const Vector2 corners[4], Color tint,
                               BlendMode blend) {
    if (tint.a <= 0 || tex.width() <= 0 || tex.height() <= 0) return;
    float w = static_cast<float>(tex.width()), h = static_cast<float>(tex.height());
    Rect s = (source.width > 0 && source.height > 0) ? source : Rect{0, 0, w, h};
    // Texture coordinates run 0 to 1 with v = 0 at the top row. In a 64 x 32 texture the source
    // {16, 0, 32, 8} gives u 0.25 to 0.75 and v 0 to 0.25, so the bottom corners take v1.
    float u0 = s.x / w, u1 = s.xMax() / w, v0 = s.y / h, v1 = s.yMax() / h;
    Vertex q[6] = {{corners[0], tint, {u0, v1}}, {corners[1], tint, {u1, v1}}, {corners[2], tint, {u1, v0}},
                   {corners[0], tint, {u0, v1}}, {corners[2], tint, {u1, v0}}, {corners[3], tint, {u0, v0}}};
    DrawTriangles(q, 6, &tex, blend);
}

// Sets the blend mode for untextured drawing; a textured draw uses the mode set on its texture.
void Renderer::ApplyDrawBlend(BlendMode b) { SDL_SetRenderDrawBlendMode(sdl_, ToSdlBlend(b)); }

void Renderer::FillRect(const Rect& r, Color c, BlendMode blend) {
    if (!sdl_ || !drawing_ || c.a <= 0 || r.width <= 0 || r.height <= 0) return;
    ApplyDrawBlend(blend);
    SDL_SetRenderDrawColor(sdl_, c.R8(), c.G8(), c.B8(), c.A8());
    // SDL wants the top edge from the top of the view: in a view 600 high, a rect at y = 100 with
    // height 50 starts at 450.
    SDL_FRect fr{r.x, viewport_.height - r.yMax(), r.width, r.height};
    SDL_RenderFillRectF(sdl_, &fr);
    ++drawCalls_;
}

void Renderer::DrawRect(const Rect& r, Color c, float t) {
    if (t <= 0) return;
    // The border lies inside r, and the limit stops opposite sides from overlapping. For 100 x 40
    // and t = 30 it becomes 20; the top and bottom strips then fill the rect, and the side strips
    // have no height and are skipped.
    t = std::min({t, r.width / 2, r.height / 2});
    FillRect({r.x, r.y, r.width, t}, c);
    FillRect({r.x, r.yMax() - t, r.width, t}, c);
    // The sides stop short of the top and bottom strips, so a translucent border does not paint
    // its corners twice.
    FillRect({r.x, r.y + t, t, r.height - 2 * t}, c);
    FillRect({r.xMax() - t, r.y + t, t, r.height - 2 * t}, c);
}

void Renderer::AppendVertex(Vector2 p, Color c, Vector2 uv) {
    Vector2 s = ToSdl(p);
    verts_.push_back(SDL_Vertex{SDL_FPoint{s.x, s.y}, ToSdlColor(c), SDL_FPoint{uv.x, uv.y}});
}

void Renderer::AppendTriangle(Vector2 a, Color ca, Vector2 b, Color cb, Vector2 c, Color cc) {
    AppendVertex(a, ca);
    AppendVertex(b, cb);
    AppendVertex(c, cc);
}

// Sends the collected triangles as one draw call and empties the buffer. A null texture means
// plain vertex colours.
void Renderer::FlushGeometry(SDL_Texture* tex) {
    if (!verts_.empty()) {
        SDL_RenderGeometry(sdl_, tex, verts_.data(), static_cast<int>(verts_.size()), nullptr, 0);
        ++drawCalls_;
    }
    verts_.clear();
}

void Renderer::FillCircle(Vector2 o, float r, Color c, BlendMode blend) {
    if (!sdl_ || !drawing_ || r <= 0 || c.a <= 0) return;
    // Solid disc up to half a pixel inside the rim, then a one-pixel ring fading out: a smooth edge.
    float ri = std::max(r - 0.5f, 0.0f), ro = r + 0.5f;
    Color edge = c;
    // A disc smaller than a pixel cannot shrink on screen, so it fades instead: radius 0.25 gets
    // half the alpha.
    if (r < 0.5f) edge.a *= r * 2;
    Color out = edge.WithAlpha(0);
    int n = CircleSegments(r);
    verts_.clear();
    float step = 2 * Mathf::PI / n;
    Vector2 prevI = o + Vector2{ri, 0}, prevO = o + Vector2{ro, 0};
    for (int i = 1; i <= n; ++i) {
        float a = step * i;
        // The last spoke reuses the first exactly, so the rasteriser sees one shared edge.
        Vector2 d = i == n ? Vector2{1, 0} : Vector2{std::cos(a), std::sin(a)};
        Vector2 pi = o + d * ri, po = o + d * ro;
        // With no solid inner disc the rim ring starts at the centre and the fan would have no
        // area.
        if (ri > 0) AppendTriangle(o, c, prevI, c, pi, c);
        AppendTriangle(prevI, edge, prevO, out, po, out);
        AppendTriangle(prevI, edge, po, out, pi, edge);
        prevI = pi;
        prevO = po;
    }
    ApplyDrawBlend(blend);
    FlushGeometry(nullptr);
}

void Renderer::DrawCircle(Vector2 o, float r, Color c, float thickness, BlendMode blend) {
    if (!sdl_ || !drawing_ || r <= 0 || c.a <= 0 || thickness <= 0) return;
    float half = thickness / 2;
    Color core = c;
    // A line thinner than a pixel is drawn with half = 0.5 and its alpha scaled by the thickness,
    // so 0.5 looks half as strong.
    if (thickness < 1) {
        core.a *= thickness;
        half = 0.5f;
    }
    // Rings: fade in, solid band, fade out.
    float radii[4] = {std::max(r - half - 0.5f, 0.0f), std::max(r - half + 0.5f, 0.0f), r + half - 0.5f,
                      r + half + 0.5f};
    // half is at least 0.5 here, so just float rounding can put the band's outer radius below its
    // inner one. For radius 20 and thickness 4 the radii are 17.5, 18.5, 21.5 and 22.5.
    if (radii[2] < radii[1]) radii[2] = radii[1];
    Color cols[4] = {core.WithAlpha(0), core, core, core.WithAlpha(0)};
    int n = CircleSegments(r + half);
    float step = 2 * Mathf::PI / n;
    verts_.clear();
    Vector2 prev{1, 0};
    for (int i = 1; i <= n; ++i) {
        float a = step * i;
        // The last spoke reuses the first exactly, so the rasteriser sees one shared edge.
        Vector2 d = i == n ? Vector2{1, 0} : Vector2{std::cos(a), std::sin(a)};
        for (int k = 0; k < 3; ++k) {
            Vector2 p0 = o + prev * radii[k], p1 = o + prev * radii[k + 1];
            Vector2 q0 = o + d * radii[k], q1 = o + d * radii[k + 1];
            AppendTriangle(p0, cols[k], p1, cols[k + 1], q1, cols[k + 1]);
            AppendTriangle(p0, cols[k], q1, cols[k + 1], q0, cols[k]);
        }
        prev = d;
    }
    ApplyDrawBlend(blend);
    FlushGeometry(nullptr);
}

void Renderer::FillConvexPolygon(const Vector2* pts, int n, Color c, BlendMode blend) {
    if (!sdl_ || !drawing_ || n < 3 || c.a <= 0) return;
    // Twice the signed area: positive for counter-clockwise points. Either order is accepted,
    // since the sign turns the normals outward. A shape with almost no area has no clear outside
    // and is skipped.
    float area = 0;
    for (int i = 0; i < n; ++i) {
        const Vector2 &a = pts[i], &b = pts[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    if (std::fabs(area) < 1e-6f) return;
    float sign = area > 0 ? 1.0f : -1.0f;  // outward normals point right of each edge when counter-clockwise
    verts_.clear();
    // The fan from the first point covers the shape correctly because it is convex.
    for (int i = 1; i + 1 < n; ++i) AppendTriangle(pts[0], c, pts[i], c, pts[i + 1], c);
    // A one-pixel fading rim outside each edge, mitred at the corners.
    Color out = c.WithAlpha(0);
    // Outward unit normal of the edge from point i to the next. A counter-clockwise bottom edge
    // heading (1, 0) gives (0, -1), which points down and out.
    auto normalOf = [&](int i) {
        Vector2 d = (pts[(i + 1) % n] - pts[i]).normalized();
        return Vector2{d.y, -d.x} * sign;
    };
    // Moves a corner so that both adjoining edges shift out by one pixel. At a square corner the
    // dot product is 0.707 and the offset about 1.414 long, one pixel along each axis. The floor
    // of 0.25 caps the offset at 4 pixels, or sharp corners would grow long spikes.
    auto offsetAt = [&](int i) {
        Vector2 n0 = normalOf((i + n - 1) % n), n1 = normalOf(i);
        Vector2 m = (n0 + n1).normalized();
        float d = Vector2::Dot(m, n1);
        return m * (1.0f / std::max(d, 0.25f));
    };
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        Vector2 a = pts[i], b = pts[j];
        // Neighbouring edges compute the same offset for their common corner, so the rim has no
        // gap there.
        Vector2 ao = a + offsetAt(i), bo = b + offsetAt(j);
        AppendTriangle(a, c, ao, out, bo, out);
        AppendTriangle(a, c, bo, out, b, c);
    }
    ApplyDrawBlend(blend);
    FlushGeometry(nullptr);
}

void Renderer::DrawTriangles(const Vertex* v, int count, Texture* tex, BlendMode blend) {
    if (!sdl_ || !drawing_ || count < 3) return;
    SDL_Texture* t = nullptr;
    if (tex) {
        t = Bind(*tex);
        if (!t) return;
        // Clears the tint DrawTexture may have left on this texture; here the colour comes from
        // the vertices.
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        SDL_SetTextureBlendMode(t, ToSdlBlend(blend));
    } else {
        ApplyDrawBlend(blend);
    }
    verts_.clear();
    // Leftover vertices that do not complete a triangle are dropped: 8 become 6.
    count -= count % 3;
    for (int i = 0; i < count; ++i) AppendVertex(v[i].position, v[i].color, v[i].uv);
    FlushGeometry(t);
}

void Renderer::DrawPolyline(const Vector2* pts, int count, const LineStyle& style, const Color* pointColors,
                            BlendMode blend) {
    if (!sdl_ || !drawing_ || count < 2) return;
    PolylineMesher::Build(pts, count, style, pointColors, t_mesh);
    if (!t_mesh.empty()) DrawTriangles(t_mesh.data(), static_cast<int>(t_mesh.size()), nullptr, blend);
}

void Renderer::DrawLine(Vector2 a, Vector2 b, float width, Color c) {
    Vector2 pts[2] = {a, b};
    LineStyle s;
    s.startWidth = s.endWidth = width;
    s.startColor = s.endColor = c;
    DrawPolyline(pts, 2, s);
}

// Narrows drawing to r within the clip already in force, so a nested clip cannot widen its parent.
// Each entry is stored already intersected, which lets PopClip go back by reapplying the one
// below. Rects that do not meet give a zero-sized clip.
void Renderer::PushClip(const Rect& r) {
    Rect c = r;
    if (!clips_.empty()) {
        const Rect& top = clips_.back();
        float x0 = std::max(c.x, top.x), y0 = std::max(c.y, top.y);
        float x1 = std::min(c.xMax(), top.xMax()), y1 = std::min(c.yMax(), top.yMax());
        c = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips_.push_back(c);
    ApplyClip();
}

void Renderer::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
    ApplyClip();
}

void Renderer::ApplyClip() {
    if (!sdl_) return;
    if (clips_.empty()) {
        SDL_RenderSetClipRect(sdl_, nullptr);
        return;
    }
    const Rect& c = clips_.back();
    // Rounded outward so partly covered pixels stay drawable, with y turned to run down. In a view
    // 100 high, {10.4, 20.2, 5.3, 10} becomes x 10 to 16 and y 69 to 80.
    int x0 = static_cast<int>(std::floor(c.x)), x1 = static_cast<int>(std::ceil(c.xMax()));
    int yTop = static_cast<int>(std::floor(viewport_.height - c.yMax()));
    int yBot = static_cast<int>(std::ceil(viewport_.height - c.y));
    // An empty clip still has to clip everything: a 1x1 rect far outside the view does that.
    SDL_Rect r = (x1 > x0 && yBot > yTop) ? SDL_Rect{x0, yTop, x1 - x0, yBot - yTop} : SDL_Rect{-10, -10, 1, 1};
    SDL_RenderSetClipRect(sdl_, &r);
}

// Reads the view back as an image, or returns an empty one on failure. For a window, call it
// before EndFrame: SDL does not promise the back buffer's contents after presenting.
Image Renderer::Capture() {
    if (!sdl_ || viewport_.width <= 0 || viewport_.height <= 0) return {};
    Image img(static_cast<int>(viewport_.width), static_cast<int>(viewport_.height));
    // The game view without the bars, whether or not a frame is being drawn (the viewport spans the
    // whole output between frames).
    SDL_Rect before;
    SDL_RenderGetViewport(sdl_, &before);
    const SDL_Rect view{static_cast<int>(viewport_.x), static_cast<int>(viewport_.y), img.width(), img.height()};
    // Reading with a null rect takes the current viewport, so it is set to the view and put back
    // afterwards, even when the read fails.
    SDL_RenderSetViewport(sdl_, &view);
    const int read = SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, img.data(), img.width() * 4);
    SDL_RenderSetViewport(sdl_, &before);
    if (read != 0) {
        Debug::LogErrorf("Cannot read the drawn picture: {}", SDL_GetError());
        return {};
    }
    // The view is opaque; drawing with alpha may leave partial alpha in an offscreen target.
    uint8_t* p = img.data();
    for (size_t i = 3; i < img.byteSize(); i += 4) p[i] = 255;
    return img;
}

// Captures the view and writes it as a PNG. On failure it returns false; error may be null when
// the caller does not need the reason.
bool Renderer::SaveScreenshot(const std::string& path, std::string* error) {
    Image img = Capture();
    if (img.empty()) {
        if (error) *error = "nothing to save: the renderer has no picture";
        return false;
    }
    return img.SavePNG(path, error);
}

}  // namespace engine
