#pragma once
// A perk card of the roll: shows one perk, and when tapped runs that perk's operation and animates the
// choice (the chosen card dips and gets the highlight, the other two drop away).
#include "perks/PerkCatalog.h"
#include "perks/SlotMachineController.h"
#include "platform/Component.h"
#include "platform/Routine.h"

namespace engine {
class RectTransform;
class Button;
class UiImage;
class UiText;
}  // namespace engine
class SlotMachineManager;

class PerkCard : public engine::Component, public IPerkCard {
public:
    SlotMachineController* slotMachineC = nullptr;
    engine::RectTransform* rectT = nullptr;
    engine::Button* button = nullptr;
    int id = 0;  // the reel this card was drawn on in the current spin

    // Where the card lives and what it shows.
    int reel = 0;
    int position = 0;  // index on its reel
    PerkId perk = PerkId::CrossShot;
    engine::UiImage* face = nullptr;
    engine::UiImage* icon = nullptr;
    engine::UiText* title = nullptr;
    engine::UiText* line = nullptr;

    // Shows a perk on the card and binds the tap to its operation.
    void SetPerk(PerkId p);
    // IPerkCard: drawn on this reel in the current spin, showing this perk.
    void Deal(int reelDrawn, PerkId p) override {
        id = reelDrawn;
        SetPerk(p);
    }

    void Start() override;

private:
    void OnClick();
    engine::Routine Choose();
};
