/*
 * Keeps rendered text textures in a list ordered by last use, with a hash map from key to list
 * node. Get looks up with a view of the caller's text, so a hit copies no string; a miss renders,
 * stores and then trims. The list, the map and bytes_ describe the same entries and have to change
 * together.
 */
#include "platform/render/TextCache.h"

#include <functional>

#include "platform/render/Font.h"

namespace engine {
namespace {
uint32_t Rgb(const Color& c) { return (uint32_t(c.R8()) << 16) | (uint32_t(c.G8()) << 8) | c.B8(); }
}  // namespace

TextCache& TextCache::Shared() {
    static TextCache cache;
    return cache;
}

TextCache::TextCache(size_t maxEntries, size_t maxBytes) : maxEntries_(maxEntries), maxBytes_(maxBytes) {}

size_t TextCache::Hash::operator()(const KeyView& k) const {
    size_t h = std::hash<std::string_view>{}(k.text);
    auto mix = [&](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(static_cast<size_t>(k.font));
    mix(static_cast<size_t>(k.size));
    mix(k.color);
    mix(k.outlineColor);
    // Equal keys must hash alike. Eq ignores outlineColor when outline is 0 while this mixes it
    // in, which works because Get sets it to 0 in that case.
    mix(static_cast<size_t>(k.outline));
    return h;
}

bool TextCache::Eq::operator()(const KeyView& a, const KeyView& b) const {
    return a.font == b.font && a.size == b.size && a.color == b.color && a.outline == b.outline &&
           (a.outline == 0 || a.outlineColor == b.outlineColor) && a.text == b.text;
}

std::shared_ptr<Texture> TextCache::Get(Font& font, std::string_view text, int size, Color color, int outline,
                                        Color outlineColor) {
    if (text.empty()) return nullptr;
    if (outline < 0) outline = 0;
    KeyView kv{font.id(), text, size, Rgb(color), outline > 0 ? Rgb(outlineColor) : 0u, outline};
    auto it = map_.find(kv);
    if (it != map_.end()) {
        // Splicing moves the node without invalidating its iterator, so the map needs no update.
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->texture;
    }
    Image img = font.Render(text, size, color, outline, outlineColor);
    // An empty render is not stored, so the same request renders again next time.
    if (img.empty()) return nullptr;
    size_t bytes = img.byteSize();
    auto tex = Texture::Create(std::move(img));
    lru_.push_front({Key{font.id(), std::string(text), size, kv.color, kv.outlineColor, outline}, tex, bytes});
    map_.emplace(lru_.front().key, lru_.begin());
    bytes_ += bytes;
    Trim();
    return tex;
}

void TextCache::SetLimits(size_t maxEntries, size_t maxBytes) {
    maxEntries_ = maxEntries;
    maxBytes_ = maxBytes;
    Trim();
}

void TextCache::Trim() {
    // The newest entry always stays, however large.
    while (lru_.size() > 1 && (lru_.size() > maxEntries_ || bytes_ > maxBytes_)) {
        Entry& e = lru_.back();
        bytes_ -= e.bytes;
        // The map entry goes first, because e.key lives in the node that pop_back destroys.
        map_.erase(e.key);
        lru_.pop_back();
    }
}

void TextCache::Clear() {
    map_.clear();
    lru_.clear();
    bytes_ = 0;
}

}  // namespace engine
