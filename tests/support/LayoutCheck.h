#pragma once
// Layout faults a player sees, found on whatever the screen shows now: a text that needs more room than
// its box (cut or spilling), a control cut off by the screen's edge or sticking out of its board, and two
// controls a finger cannot tell apart (their drawn rectangles overlap). Controls covered by a panel on
// top (the top-most hit at their centre is something else) are not on the screen a player sees.
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace testing_support {

// One line per fault, each naming the screen and the element ("pause: text 'PauseCanvas/Board/Tip' ...").
std::vector<std::string> LayoutProblems(engine::Scene& scene, const std::string& screen);
// Sets the offscreen picture's size (the game view keeps its aspect inside it).
void SetScreenSize(int width, int height);

}  // namespace testing_support
