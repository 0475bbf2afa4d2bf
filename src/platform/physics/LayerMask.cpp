/*
 * Keeps one table of layer names for the whole process and translates between names, indices and
 * bit masks. An empty string marks a layer without a name. Lookups scan the table in index order,
 * and SetLayerName keeps each non-empty name on one layer so that a lookup has one answer.
 */
#include "platform/physics/LayerMask.h"

#include <array>

#include "platform/Debug.h"

namespace engine {
namespace {
std::array<std::string, LayerMask::kLayerCount> MakeDefaults() {
    std::array<std::string, LayerMask::kLayerCount> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}
std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = MakeDefaults();
    return names;
}
}  // namespace

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        if (layer < 0) {
            Debug::LogWarningf("LayerMask: no layer is named \"{}\"", n);
            continue;
        }
        // With the default names, "Water" and "UI" are layers 4 and 5, giving 16 | 32 = 48.
        mask |= 1 << layer;
    }
    return mask;
}

int LayerMask::NameToLayer(std::string_view name) {
    // Without this test an empty name would match the first unnamed slot, layer 3 by default.
    if (name.empty()) return -1;
    auto& all = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (all[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[static_cast<size_t>(layer)];
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        Debug::LogWarningf("LayerMask: layer {} is outside 0..{}; name \"{}\" not set", layer, kLayerCount - 1,
                           name);
        return false;
    }
    // Giving a layer the name it already has passes. An empty name is found nowhere, so any number
    // of layers can be cleared.
    int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) {
        Debug::LogWarningf("LayerMask: \"{}\" already names layer {}; not given to layer {}", name, existing,
                           layer);
        return false;
    }
    Names()[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

void LayerMask::ResetNames() { Names() = MakeDefaults(); }

}  // namespace engine
