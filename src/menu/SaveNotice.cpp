/*
 * Polls GameStorage's notice line and mirrors it into a text at the bottom of the parent, through
 * one check shared by Start and Update.
 */
#include "menu/SaveNotice.h"

#include "core/GameStorage.h"
#include "menu/inventory/PanelKit.h"
#include "platform/Entity.h"
#include "platform/Time.h"
#include "platform/ui/UiText.h"

SaveNotice* SaveNotice::Build(engine::Entity* parent) {
    engine::Entity* holder = panel_kit::Element(parent, "SaveNotice", {0, 40}, {1800, 60}, {0.5f, 0}, {0.5f, 0});
    auto* notice = holder->AddComponent<SaveNotice>();
    notice->text = panel_kit::Label(holder, "Text", "", {}, {1800, 60}, 34, engine::Color(1, 0.8f, 0.45f, 1));
    notice->text->outlineWidth = 3;
    notice->text->outlineColor = panel_kit::kInk;
    return notice;
}

void SaveNotice::Start() {
    Show();
}

void SaveNotice::Update() {
    // The stores change their news rarely; a look twice a second is plenty.
    if (engine::Time::unscaledTime < nextLook_) return;
    // Unscaled time keeps the looks going while the game's time scale is 0.
    nextLook_ = engine::Time::unscaledTime + 0.5f;
    Show();
}

void SaveNotice::Show() {
    if (!text) return;
    const std::string line = GameStorage::Notices().Line();
    if (line != text->text()) text->SetText(line);
    const bool on = !line.empty();
    // Toggles the text's entity, not the holder: this component must stay active for Update to
    // bring the line back.
    if (text->entity()->activeSelf() != on) text->entity()->SetActive(on);
}
