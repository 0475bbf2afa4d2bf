#pragma once
// Drawn lines of text by (font, string, size, colour, outline), so a label that does not change is
// rasterised once. Bounded by entry count and by pixel bytes; the least recently used go first.
// Textures handed out stay valid while held, even after they leave the cache.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/Math.h"
#include "platform/render/Texture.h"

namespace engine {

class Font;

class TextCache {
public:
    static TextCache& Shared();

    explicit TextCache(size_t maxEntries = 1024, size_t maxBytes = size_t(48) << 20);

    // The text drawn as Font::Render does (colour alpha ignored); nullptr for empty text or no font.
    std::shared_ptr<Texture> Get(Font& font, std::string_view text, int size, Color color, int outline,
                                 Color outlineColor);

    size_t size() const { return map_.size(); }
    size_t bytes() const { return bytes_; }
    void SetLimits(size_t maxEntries, size_t maxBytes);
    void Clear();

private:
    struct Key {
        uint64_t font;
        std::string text;
        int size;
        uint32_t color, outlineColor;
        int outline;
    };
    struct KeyView {
        uint64_t font;
        std::string_view text;
        int size;
        uint32_t color, outlineColor;
        int outline;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(const KeyView& k) const;
        size_t operator()(const Key& k) const { return (*this)(View(k)); }
    };
    struct Eq {
        using is_transparent = void;
        bool operator()(const KeyView& a, const KeyView& b) const;
        bool operator()(const Key& a, const Key& b) const { return (*this)(View(a), View(b)); }
        bool operator()(const Key& a, const KeyView& b) const { return (*this)(View(a), b); }
        bool operator()(const KeyView& a, const Key& b) const { return (*this)(a, View(b)); }
    };
    static KeyView View(const Key& k) { return {k.font, k.text, k.size, k.color, k.outlineColor, k.outline}; }
    struct Entry {
        Key key;
        std::shared_ptr<Texture> texture;
        size_t bytes;
    };
    void Trim();

    std::list<Entry> lru_;  // most recent first
    std::unordered_map<Key, std::list<Entry>::iterator, Hash, Eq> map_;
    size_t maxEntries_, maxBytes_, bytes_ = 0;
};

}  // namespace engine
