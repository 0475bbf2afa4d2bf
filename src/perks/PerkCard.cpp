/*
 * Shows one perk on a card and carries out the player's choice of it. Start connects the button to
 * OnClick, which asks the slot machine through TryChoose, starts the Choose animation and applies
 * the perk. Choose works on the controller's lists chosenBuff, holderB and borders, which are
 * matched by index, with this card's id as its place in them.
 */
#include "perks/PerkCard.h"

#include <algorithm>

#include "perks/PerkArt.h"
#include "perks/SlotMachineController.h"
#include "perks/SlotMachineManager.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTweens.h"
#include "services/AudioManager.h"

namespace {

const char* KindName(PerkKind k) {
    switch (k) {
        case PerkKind::Shots:
            return "SHOTS";
        case PerkKind::Movement:
            return "MOVEMENT";
        case PerkKind::Survival:
            return "SURVIVAL";
    }
    return "";
}

}  // namespace

// Missing widgets are skipped, so a card with just some of its parts can still take a perk.
void PerkCard::SetPerk(PerkId p) {
    perk = p;
    const PerkInfo& info = Perk(p);
    if (face) face->SetSprite(PerkArt::CardFace(info.kind));
    if (icon) icon->SetSprite(PerkArt::Glyph(p));
    if (title) title->SetText(info.title);
    // The card names the kind; the line under the reel says what the perk does.
    if (line) {
        line->SetText(KindName(info.kind));
        line->SetColor(PerkArt::KindColor(info.kind));
    }
}

void PerkCard::Start() {
    if (!rectT) rectT = entity()->GetComponent<engine::RectTransform>();
    if (!button) button = entity()->GetComponent<engine::Button>();
    if (button) button->onClick.AddListener([this] { OnClick(); });
}

void PerkCard::OnClick() {
    // A refused choice ends here, before the sound, the animation and the perk.
    if (!slotMachineC || !slotMachineC->TryChoose()) return;
    if (AudioManager::Instance) AudioManager::Instance->SoundUIPlay(2);
    StartRoutine(Choose());
    // The catalogue stores a pointer to a member function, called on the manager that shares an
    // entity with the controller.
    if (auto* manager = slotMachineC->entity()->GetComponent<SlotMachineManager>())
        (manager->*Perk(perk).apply)();
}

engine::Routine PerkCard::Choose() {
    SlotMachineController& c = *slotMachineC;
    // The three drawn cards leave their strips for the reel frames, so the strips can reset under them.
    for (size_t i = 0; i < c.chosenBuff.size() && i < c.borders.size(); ++i) {
        engine::Entity* card = c.chosenBuff[i].get();
        if (!card || !c.borders[i]) continue;
        card->transform().SetParent(&c.borders[i]->entity()->transform(), false);
        if (auto* rt = card->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition({0, 0});
    }
    if (engine::Entity* b = c.blockSlot.get()) b->SetActive(true);
    if (rectT) {
        // A local copy lets the callback hold the transform instead of the card.
        engine::RectTransform* rt = rectT;
        engine::TweenAnchorPosY(*rt, -40, 0.2f)->SetUpdate(true)->OnComplete([rt] {
            engine::TweenAnchorPosY(*rt, 0, 0.2f)->SetUpdate(true);
        });
    }
    if (c.particleCard && static_cast<size_t>(id) < c.holderB.size() && c.holderB[static_cast<size_t>(id)]) {
        engine::RectTransform* holder = c.holderB[static_cast<size_t>(id)];
        engine::RectTransform* column = holder->parentRect();
        // The holder's position is relative to its column, so the two are added: a column at 200
        // with a holder at 0 puts the particles at 200.
        const float x = (column ? column->anchoredPosition().x : 0) + holder->anchoredPosition().x;
        c.particleCard->SetAnchoredPosition({x, 7});
        c.particleCard->entity()->SetActive(true);
    }
    co_await engine::WaitRealSeconds(0.1f);

    // The same index leaves all three lists, which keeps them matched: choosing 1 of 0, 1, 2
    // leaves the old 0 and 2. This has to follow the steps above, which still look up the chosen
    // entry by id.
    const auto at = static_cast<size_t>(id);
    if (at < c.chosenBuff.size()) c.chosenBuff.erase(c.chosenBuff.begin() + static_cast<long>(at));
    if (at < c.holderB.size()) c.holderB.erase(c.holderB.begin() + static_cast<long>(at));
    if (at < c.borders.size()) c.borders.erase(c.borders.begin() + static_cast<long>(at));
    if (c.rerollBtn) c.rerollBtn->entity()->SetActive(false);
    co_await engine::WaitRealSeconds(0.1f);

    // What is left belongs to the cards not chosen: their holders slide away while the frames turn
    // edge-on and back.
    for (size_t i = 0; i < c.holderB.size(); ++i) {
        if (engine::RectTransform* h = c.holderB[i])
            engine::TweenAnchorPos(*h, {0, -1300}, 0.5f)->SetUpdate(true);
        if (i < c.borders.size() && c.borders[i]) {
            engine::Transform* t = c.borders[i]->transform();
            engine::TweenLocalRotation(*t, {0, 90, 0}, 0.2f)->SetUpdate(true)->OnComplete([t] {
                engine::TweenLocalRotation(*t, {0, 0, 0}, 0.2f)->SetUpdate(true);
            });
        }
    }
}
