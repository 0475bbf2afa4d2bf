#pragma once
// Layout faults a player sees, found on whatever the screen shows now: a text that needs more room than
// its box (cut or spilling), a text or control past the inner edge of its board (the framed panel it sits
// on: a "Board", any framed picture that is not itself a button, or an open tooltip's panel), a text or
// control cut off by the screen's edge, and two controls a finger cannot tell apart (their drawn
// rectangles overlap). Controls covered by a panel on top (the top-most hit at their centre is something
// else) are not on the screen a player sees.
#include <string>
#include <vector>

namespace engine {
class App;
class RenderModule;
class Scene;
}  // namespace engine

namespace testing_support {

struct LayoutRules {
    // Boards are any framed picture (not only "Board"s), controls stay inside their inner edge, texts
    // inside the outer half of their frame (a framed button's too), and a control must not lie over the
    // drawn edge of a panel beside it. Off: only "Board"s, and controls inside their outer edge.
    bool framedPanels = false;
    static LayoutRules Panels() { return {true}; }
};

// One line per fault, each naming the screen and the element ("pause: text 'PauseCanvas/Board/Tip' ...").
std::vector<std::string> LayoutProblems(engine::Scene& scene, const std::string& screen, LayoutRules rules = {});
// Sets the size of the offscreen picture the game draws on (the game view keeps its aspect inside it).
// A test app without a renderer (no AttachOffscreenScreen) keeps drawing at the input's size.
void SetScreenSize(int width, int height);
// Gives a test app the offscreen renderer the game draws on headless, so SaveShot has frames to save.
engine::RenderModule* AttachOffscreenScreen(engine::App& app, int width = 1920, int height = 1080);

}  // namespace testing_support
