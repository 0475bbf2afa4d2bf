#pragma once
// Named entity layers and layer masks. The game registers its layer names at start-up.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    static constexpr int kLayerCount = 32;

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}  // NOLINT: masks are ints everywhere
    constexpr operator int() const { return value; }  // NOLINT

    // Bits of the named layers; unknown names are logged and left out.
    static int GetMask(std::initializer_list<std::string_view> names);
    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // Refuses (with a log line) an index outside 0..31 or a name already used by another layer.
    static bool SetLayerName(int layer, std::string name);
    // Back to the built-in names only.
    static void ResetNames();

    int value = 0;
};

}  // namespace engine
