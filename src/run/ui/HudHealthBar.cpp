/*
 * Adds the two bars to the player's own bar list once, then every late frame refreshes the health
 * number when it changes and moves the head bar over the character. Start tries the linking first
 * and LateUpdate repeats it until it succeeds, as the player may not exist yet when Start runs.
 */
#include "run/ui/HudHealthBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"
#include "player/Player.h"

void HudHealthBar::Start() {
    Link();
}

void HudHealthBar::Link() {
    Player* p = Player::Instance;
    if (!p || linked_) return;
    linked_ = true;
    for (engine::ProgressBar* bar : {cornerBar, headBar})
        if (bar && std::find(p->bars.begin(), p->bars.end(), bar) == p->bars.end()) p->bars.push_back(bar);
}

void HudHealthBar::LateUpdate() {
    Player* p = Player::Instance;
    if (!p) return;
    if (!linked_) Link();
    // The number changes far less often than frames pass: the text is rebuilt only then.
    const int current = static_cast<int>(std::ceil(std::max(0.0f, p->playerCurrentHealth)));
    // Both numbers round up, so 0.2 health left reads as 1 and not as 0.
    const int max = static_cast<int>(std::ceil(p->playerHealth));
    if (valueText && (current != shownCurrent_ || max != shownMax_)) {
        shownCurrent_ = current;
        shownMax_ = max;
        valueText->SetText(std::to_string(current) + " / " + std::to_string(max));
    }
    if (!headBar) return;
    engine::Camera* cam = engine::Camera::main();
    engine::RectTransform* rt = headBar->entity()->GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = rt ? rt->rootCanvas() : nullptr;
    if (!cam || !canvas) return;
    // The point goes from world to screen and then to canvas units, the space the bar is placed
    // in.
    const engine::Vector3 screen = cam->WorldToScreenPoint(p->entity()->transform().position() + headOffset);
    rt->SetAnchoredPosition(canvas->ScreenToCanvas({screen.x, screen.y}));
}
