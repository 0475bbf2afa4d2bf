#pragma once
// A message box for an error that stops the program before any window shows it, so a player who did
// not start the game from a terminal still learns why it did not open.
#include <string>

namespace engine {

// Shows the message in a system dialog when a display is there; does nothing (returns false) headless
// or when the dialog cannot be shown.
bool ShowErrorDialog(const std::string& title, const std::string& message);

}  // namespace engine
