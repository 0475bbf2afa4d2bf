/*
 * Keeps the ordered layer names and sorts submitted draw items by layer index, order and sequence.
 * Draw() goes through the items as they stand, so Sort() has to run before it.
 */
#include "platform/render/DrawList.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<std::string>& layers() {
    static std::vector<std::string> l{"Default"};
    return l;
}
}  // namespace

void SortingLayers::Set(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
    layers() = std::move(names);
}

const std::vector<std::string>& SortingLayers::names() { return layers(); }

int SortingLayers::IndexOf(std::string_view name) {
    auto& l = layers();
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i] == name) return static_cast<int>(i);
    // Ends after one more call, because Set() keeps "Default" in the list. With the layers Back
    // and Default, an unknown name gives 1.
    return IndexOf("Default");
}

bool SortingLayers::Has(std::string_view name) {
    auto& l = layers();
    return std::find(l.begin(), l.end(), name) != l.end();
}

void DrawList::Sort() {
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        // Makes the order total, since std::sort alone may swap equal items.
        return a.sequence < b.sequence;
    });
}

void DrawList::Draw(void* context) const {
    for (const Item& it : items_) it.draw(it.object, context);
}

}  // namespace engine
