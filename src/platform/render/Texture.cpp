/*
 * Fills textures with pixels on demand and spreads that work over time. A Texture holding a source
 * is pending; PaintSlice advances it and drops the source once it reports completion. PictureQueue
 * holds weak references in order of arrival, and PaintFor repeats PaintOne on the front picture
 * within a time budget. A picture finished or destroyed elsewhere is discarded when it reaches the
 * front.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <chrono>

#include "platform/render/Renderer.h"

namespace engine {

Texture::Texture(Image image, std::string name) : image_(std::move(image)), name_(std::move(name)) {}

Texture::Texture(int width, int height, std::string name, std::unique_ptr<PictureSource> source)
    : name_(std::move(name)), source_(std::move(source)), width_(std::max(width, 1)), height_(std::max(height, 1)) {
    // Without a source the texture is not pending, so it gets its blank image at once.
    if (!source_) image_ = Image(width_, height_);
}

Texture::~Texture() { Renderer::ReleaseTexture(gpu_, gpuSerial_); }

bool Texture::PaintSlice() {
    if (!source_) return true;
    // The pixel memory is allocated at the first slice, not while the picture merely waits.
    if (image_.width() != width_ || image_.height() != height_) image_ = Image(width_, height_);
    if (!source_->PaintSlice(image_)) return false;
    // From here width() and height() read the image, and the new version marks the pixels as
    // changed.
    source_.reset();
    ++version_;
    return true;
}

void Texture::FinishPainting() {
    while (!PaintSlice()) {
    }
}

std::deque<std::weak_ptr<Texture>>& PictureQueue::queue() {
    static std::deque<std::weak_ptr<Texture>> q;
    return q;
}

void PictureQueue::Add(const std::shared_ptr<Texture>& tex) {
    if (tex && tex->pending()) queue().push_back(tex);
}

bool PictureQueue::PaintOne() {
    auto& q = queue();
    while (!q.empty()) {
        std::shared_ptr<Texture> tex = q.front().lock();
        if (!tex || !tex->pending()) {  // gone, or painted when it was first needed
            q.pop_front();
            continue;
        }
        if (tex->PaintSlice()) q.pop_front();
        return true;
    }
    return false;
}

size_t PictureQueue::NextWork() {
    if (empty()) return 0;
    // empty() has just removed dead and finished entries, so the front is a picture still to be
    // painted.
    std::shared_ptr<Texture> tex = queue().front().lock();
    return tex ? tex->NextSliceWork() : 0;
}

bool PictureQueue::PaintFor(double budgetMs) {
    using clock = std::chrono::steady_clock;
    // The time per unit of work of the slices so far says whether the next one still fits.
    static double msPerWork = 0;
    const auto start = clock::now();
    for (int painted = 0;; ++painted) {
        const size_t work = NextWork();
        if (work == 0) return empty();
        const double spent = std::chrono::duration<double, std::milli>(clock::now() - start).count();
        // The first slice skips this test, so a tiny budget still makes progress.
        if (painted > 0 && spent + msPerWork * static_cast<double>(work) > budgetMs) break;
        const auto a = clock::now();
        PaintOne();
        const double ms = std::chrono::duration<double, std::milli>(clock::now() - a).count();
        // A running average that damps single slow slices: from 0.01, a slice of 200 units taking
        // 4 ms (0.02 each) gives 0.013. Work is not 0 here, so the division holds.
        msPerWork = 0.7 * msPerWork + 0.3 * ms / static_cast<double>(work);
    }
    return empty();
}

bool PictureQueue::empty() {
    auto& q = queue();
    while (!q.empty()) {
        std::shared_ptr<Texture> tex = q.front().lock();
        if (tex && tex->pending()) return false;
        q.pop_front();
    }
    return true;
}

void PictureQueue::Clear() { queue().clear(); }

}  // namespace engine
