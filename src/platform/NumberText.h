#pragma once
// Numbers as text, written and read the same way on every platform the game runs on, so a save or a
// preference moves between the desktop and the browser build unchanged.
#include <string>
#include <string_view>

namespace engine {

// Shortest text that reads back as the same value ("12", "0.85", "-3").
std::string ShortestText(float v);
std::string ShortestText(double v);

// The whole of s as a decimal number (no surrounding space, no hex); false if it is not one.
bool ParseDouble(std::string_view s, double& out);

// The double that the float's shortest text denotes: 0.4f becomes 0.4, not 0.4000000059604645.
double ShortestDouble(float v);

}  // namespace engine
