#pragma once
// World drawing order: items are sorted by (sorting layer, order in layer, submission order), so
// equal keys keep the order they were submitted in and every frame draws the same way.
// Sorting layers are named and ordered; "Default" is always there.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
public:
    // Layers in drawing order, back to front. Setting them keeps "Default" (added first if missing).
    static void Set(std::vector<std::string> namesBackToFront);
    static const std::vector<std::string>& names();
    // The position of a layer, back to front; 0 ("Default"'s place) for an unknown name.
    static int IndexOf(std::string_view name);
    static bool Has(std::string_view name);
};

class DrawList {
public:
    using DrawFn = void (*)(void* object, void* context);
    struct Item {
        int layer;
        int order;
        uint32_t sequence;
        DrawFn draw;
        void* object;
    };

    void Clear() {
        items_.clear();
        next_ = 0;
    }
    void Add(int layerIndex, int order, DrawFn draw, void* object) {
        items_.push_back({layerIndex, order, next_++, draw, object});
    }
    void Sort();
    // Drops the items for which keep(item) is false, keeping the order of the rest.
    template <typename Keep>
    void Filter(Keep keep) {
        items_.erase(std::remove_if(items_.begin(), items_.end(), [&](const Item& i) { return !keep(i); }),
                     items_.end());
    }
    // Calls every item's draw function in order, with `context`.
    void Draw(void* context) const;
    const std::vector<Item>& items() const { return items_; }
    size_t size() const { return items_.size(); }

private:
    std::vector<Item> items_;
    uint32_t next_ = 0;
};

}  // namespace engine
