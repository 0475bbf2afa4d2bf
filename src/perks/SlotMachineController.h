#pragma once
// The perk roll: three reels of 13 cards scroll, stop one after the other (0.1 s apart, 4 s after the
// last one started) on three different perks, and show each perk's line under its reel. One paid
// re-spin per roll. The cards' PerkCard components run the choice.
#include <string>
#include <vector>

#include "perks/PerkCatalog.h"
#include "platform/Component.h"
#include "platform/Entity.h"
#include "platform/Math.h"
#include "platform/Routine.h"

namespace engine {
class RectTransform;
class UiText;
class Button;
}  // namespace engine
class GameManager;
class AudioManager;

// A card the reels deal a perk onto: it shows the perk and remembers the reel it was drawn on. The
// roll's cards (PerkCard) implement it and run the choice themselves, so the reels need not know them.
class IPerkCard {
public:
    virtual ~IPerkCard() = default;
    virtual void Deal(int reel, PerkId perk) = 0;
};

class SlotMachineController : public engine::Component {
public:
    static constexpr int kRespinPrice = 20;

    GameManager* gameManager = nullptr;
    AudioManager* audioManager = nullptr;
    std::vector<engine::EntityRef> chosenBuff;
    std::vector<engine::EntityRef> collums1, collums2, collums3;
    std::vector<engine::RectTransform*> borders;
    std::vector<engine::RectTransform*> holderB;
    std::vector<int> ListRandomPosOnly;
    engine::RectTransform* particleCard = nullptr;
    std::vector<engine::RectTransform*> slotRects;
    bool isSpin = true;
    int numItems = kReelCards;
    float spinRate = 0.1f;
    float timeSpin = 4;
    std::vector<int> itemPos;
    std::vector<int> itemPosRandom;
    std::vector<std::string> descriptions;
    std::vector<engine::UiText*> texts;
    engine::Button* rerollBtn = nullptr;
    engine::RectTransform* rect1 = nullptr;
    engine::RectTransform* rect2 = nullptr;
    engine::RectTransform* rect3 = nullptr;
    float posMin = 0, posMax = 0;
    bool isSpin1 = false, isSpin2 = false, isSpin3 = false;
    engine::EntityRef blockSlot;
    int distanceBetweenBtn = kCardSpacing;
    // Strip scroll per frame is speed x 0.02 canvas units.
    float speed = 2;
    float tsc = 0;

    void Reroll();
    void ResetSpin();
    std::string CheckDescription(int position) const;

    // The reel's card list (0, 1, 2).
    std::vector<engine::EntityRef>& Column(int reel);
    // The perk a reel's card shows in this spin: its unique perk, or its second face once that is owned
    // and the roll has run short of unique perks.
    PerkId FaceOf(int reel, int position) const;
    // Whether this spin may show second faces: fewer than three unowned positions are left in play.
    bool showingFaces() const { return facesInPlay_; }
    bool spinning() const { return spinning_; }

    // The card chooser asks once per roll; later taps (the other cards, a second finger) are refused.
    bool TryChoose();
    // Whether a card tap now would choose (the reels are still and nothing is chosen yet).
    bool takesChoice() const { return !chosen_ && !spinning_; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Routine Spin();
    void StartSpin();
    void StopReel(int reel);
    int Draw(int reel);
    void ShowCard(int reel, int position);
    void ShrinkTexts();
    // Puts every card back on its strip and the holders back in place for a new roll.
    void RestoreLayout();
    void UpdateCardVisibility(int reel);
    bool Owned(int position) const;

    bool firstActivation_ = true;
    bool facesInPlay_ = false;
    bool respun_ = false;
    bool chosen_ = false;
    bool spinning_ = false;
    std::vector<PerkId> drawnPerks_;
    std::vector<engine::Vector2> holderHome_;
    std::vector<engine::RectTransform*> allBorders_, allHolders_;
    std::vector<int> candidates_;
};
