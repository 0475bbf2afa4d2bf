#pragma once
// Runs the screen UI in the frame: after input it lays out the canvases and sends pointer events
// (EventSystem); after the world is drawn it draws every enabled root canvas of the active and
// persistent scenes, in sorting order, then creation order, each in hierarchy order (parents under
// children, earlier siblings under later ones).
//
// Add it after the InputModule (it reads this frame's touches) and before the module that presents
// the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/App.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/UiDrawContext.h"

namespace engine {

class Canvas;
class Entity;
class Renderer;

class UiSystem final : public AppModule {
public:
    UiSystem();
    ~UiSystem() override;

    static UiSystem* current();

    void BeginFrame() override;
    void PostRender() override;
    void EndFrame() override;

    EventSystem& eventSystem() { return events_; }
    // Keyboard and controller focus, run after the pointer events and drawn over the UI.
    FocusNavigator& navigator() { return navigator_; }
    // Lays out the canvases and gathers their graphics in draw order.
    void Collect();
    const std::vector<UiItem>& items() const { return items_; }
    // Draws the gathered graphics (Collect first).
    void Draw(Renderer& r);
    // Collect and Draw on the current renderer (none: nothing drawn).
    void Render();

    // Elements laid out in the last whole frame (by the layout pass and by the layout setters).
    uint64_t laidOutLastFrame() const { return laidOutLastFrame_; }
    // Compares what the layout pass left with a full layout of every canvas it lays out: one line per
    // element out of place. Changes nothing.
    std::vector<std::string> CheckLayout() const;
    // When on (or with SHARDFALL_CHECK_LAYOUT set), every pass is compared so, and what differs is
    // logged as an error and kept in layoutMismatches().
    bool checkEveryPass = false;
    const std::vector<std::string>& layoutMismatches() const { return mismatches_; }

private:
    void Visit(Entity* e, float alpha, bool blocks);
    void GatherRoots();

    EventSystem events_;
    FocusNavigator navigator_;
    std::vector<UiItem> items_;
    std::vector<Canvas*> roots_;
    std::unique_ptr<UiDrawContext> ctx_;
    uint64_t laidOutLastFrame_ = 0;
    uint64_t laidOutAtFrameEnd_ = 0;
    std::vector<std::string> mismatches_;
};

}  // namespace engine
