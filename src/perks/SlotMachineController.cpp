/*
 * Runs one perk roll: it scrolls three strips of cards, stops them in turn and deals a perk onto
 * the card each one lands on. A card is known by its position, its index times distanceBetweenBtn,
 * which serves both as the strip's offset and as the key for owned perks. OnEnable prepares the
 * roll and StartSpin launches the Spin routine, whose isSpin flags tell Update which strips to
 * move. At each stop Draw picks a position and ShowCard records it, so the next reel avoids it.
 * spinning_ and chosen_ gate Reroll and TryChoose.
 */
#include "perks/SlotMachineController.h"

#include <algorithm>
#include <cmath>

#include "core/DataGame.h"
#include "core/EventDispatcher.h"
#include "core/GameManager.h"
#include "core/Wallet.h"
#include "menu/MenuArt.h"
#include "menu/Toast.h"
#include "platform/Debug.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"
#include "player/Player.h"
#include "services/AudioManager.h"

void SlotMachineController::Awake() {
    gameManager = GameManager::Instance;
    audioManager = AudioManager::Instance;
    if (slotRects.size() >= 3) {
        rect1 = slotRects[0];
        rect2 = slotRects[1];
        rect3 = slotRects[2];
    }
    // Every position must exist on the strips, whatever was configured.
    if (numItems < kReelCards) {
        engine::Debug::LogWarning("SlotMachineController: numItems " + std::to_string(numItems) +
                                  " raised to " + std::to_string(kReelCards) +
                                  " so that every perk position is on the reels");
        numItems = kReelCards;
    }
    itemPos.clear();
    // Built once, at full length. OnEnable may later lower numItems to 8, and the loops over this
    // list then stop at numItems rather than at its end.
    for (int i = 0; i < numItems; ++i) itemPos.push_back(i * distanceBetweenBtn);
    if (rect1) posMin = rect1->anchoredPosition().y;
    posMax = static_cast<float>(distanceBetweenBtn * (numItems - 1));
    allBorders_ = borders;
    allHolders_ = holderB;
    // A null holder still gets an entry, which keeps holderHome_ aligned index for index with
    // allHolders_ for RestoreLayout.
    for (engine::RectTransform* h : holderB)
        holderHome_.push_back(h ? h->anchoredPosition() : engine::Vector2{});
    candidates_.reserve(static_cast<size_t>(numItems));
}

std::vector<engine::EntityRef>& SlotMachineController::Column(int reel) {
    return reel == 0 ? collums1 : reel == 1 ? collums2 : collums3;
}

// Positions match by exact value, so the owned list must use the same spacing as itemPos.
// SlotMachineManager computes its positions as index * kCardSpacing, which is also the default of
// distanceBetweenBtn.
bool SlotMachineController::Owned(int position) const {
    return std::find(ListRandomPosOnly.begin(), ListRandomPosOnly.end(), position) != ListRandomPosOnly.end();
}

// Draw filters by this face and ShowCard deals it, so both must get the same answer. The class
// sets facesInPlay_ and the owned list before the spin starts and leaves them alone until it ends.
PerkId SlotMachineController::FaceOf(int reel, int position) const {
    const int card = position / distanceBetweenBtn;
    if (facesInPlay_ && Owned(position)) return RepeatFace(reel, card);
    // The clamp gives a card past the last unique perk that last perk, so the cast stays within
    // the unique ids.
    return static_cast<PerkId>(std::clamp(card, 0, kUniquePerkCount - 1));
}

void SlotMachineController::OnEnable() {
    if (!gameManager) gameManager = GameManager::Instance;
    if (!audioManager) audioManager = AudioManager::Instance;
    // Every roll stops the character, not only the first of a scene: the closing lets it move again.
    Observer::EventDispatcher::Instance().PostEvent(EventID::Unmoveable);
    // The first activation finds the layout untouched and only has to fold the texts away. Later
    // ones must undo what the previous roll moved, and rely on SlotMachineManager::OnEnable for
    // the pausing state.
    if (firstActivation_) {
        firstActivation_ = false;
        if (gameManager && gameManager->gameState != GameState::Lose) gameManager->gameState = GameState::Pausing;
        ShrinkTexts();
    } else {
        RestoreLayout();
    }
    // A copy taken as the roll opens; without player info nothing counts as owned. It must come
    // before StartSpin, which counts the free positions from it.
    ListRandomPosOnly =
        gameManager && gameManager->playerInfo ? gameManager->playerInfo->itemsPosRandom : std::vector<int>{};
    const int level = DataGame::ExpLevelidData() + 1;
    // The stored level counts from 0: a stored 3 is level 4 and plays with the first 8 cards, a
    // stored 4 is level 5 and brings in all kReelCards.
    if (level <= 4)
        numItems = 8;
    else if (level <= 8)
        numItems = kReelCards;
    respun_ = false;
    chosen_ = false;
    itemPosRandom.clear();
    StartSpin();
}

void SlotMachineController::StartSpin() {
    if (rerollBtn) rerollBtn->SetInteractable(false);
    if (engine::Entity* b = blockSlot.get()) b->SetActive(true);
    int free = 0;
    for (int i = 0; i < numItems; ++i)
        if (!Owned(itemPos[static_cast<size_t>(i)])) ++free;
    // With 8 cards in play and 6 of them owned, 2 are free, too few for three reels, so second
    // faces come in. With 5 owned, the 3 left are just enough and the roll stays with unowned
    // perks.
    facesInPlay_ = free < kReelCount;
    StartRoutine(Spin());
}

void SlotMachineController::ShrinkTexts() {
    for (engine::UiText* t : texts)
        if (t) engine::TweenScaleX(*t->transform(), 0.0f, 0.2f)->SetUpdate(true);
}

// The waits count real time, so the roll goes on even at time scale 0. With the default timings
// the reels start at about 0.1, 0.2 and 0.3 s and stop at about 4.3, 4.4 and 4.5 s.
engine::Routine SlotMachineController::Spin() {
    spinning_ = true;
    // Cleared here so that a re-spin also starts with no perks recorded. The drawn positions are
    // cleared by OnEnable and Reroll before they call StartSpin.
    chosenBuff.clear();
    drawnPerks_.clear();
    if (audioManager) audioManager->SoundUIPlay(3);
    co_await engine::WaitRealSeconds(spinRate);
    isSpin1 = true;
    co_await engine::WaitRealSeconds(spinRate);
    isSpin2 = true;
    co_await engine::WaitRealSeconds(spinRate);
    isSpin3 = true;
    co_await engine::WaitRealSeconds(timeSpin);
    StopReel(0);
    co_await engine::WaitRealSeconds(spinRate);
    StopReel(1);
    co_await engine::WaitRealSeconds(spinRate);
    StopReel(2);
    if (rerollBtn) rerollBtn->SetInteractable(true);
    if (engine::Entity* b = blockSlot.get()) b->SetActive(false);
    spinning_ = false;
}

// Clearing the flag ends Update's scrolling of this strip; if it stayed set, the next frame would
// move the strip off the position ShowCard gives it.
void SlotMachineController::StopReel(int reel) {
    (reel == 0 ? isSpin1 : reel == 1 ? isSpin2 : isSpin3) = false;
    if (audioManager) audioManager->FadeStopSound();
    ShowCard(reel, Draw(reel));
}

int SlotMachineController::Draw(int reel) {
    // The run's very first roll offers the first three shots. A re-spin of it draws freely: paying for
    // the same three cards again would buy nothing.
    if (!respun_ && DataGame::ExpLevelidData() == 0 && DataGame::WaveIdData() == 0 &&
        static_cast<size_t>(reel) < itemPos.size())
        return itemPos[static_cast<size_t>(reel)];

    const auto drawn = [this](int p) {
        return std::find(itemPosRandom.begin(), itemPosRandom.end(), p) != itemPosRandom.end();
    };
    const auto repeatsPerk = [this](PerkId id) {
        return std::find(drawnPerks_.begin(), drawnPerks_.end(), id) != drawnPerks_.end();
    };
    // Picking among the acceptable positions is the same uniform draw as retrying until one is accepted,
    // and it always ends.
    for (int pass = 0; pass < 3; ++pass) {
        // Rebuilt on each pass because the rules loosen from one to the next. Without second faces
        // the passes are identical and the first one succeeds: at least kReelCount positions are
        // unowned, and the earlier reels have used fewer than that.
        candidates_.clear();
        for (int i = 0; i < numItems; ++i) {
            const int p = itemPos[static_cast<size_t>(i)];
            if (drawn(p)) continue;
            if (!facesInPlay_) {
                if (!Owned(p)) candidates_.push_back(p);
                continue;
            }
            // Short of unique perks: owned positions show their second face. First choice: perks that
            // still do something and are not on another reel already; then any that differ; then any.
            const PerkId face = FaceOf(reel, p);
            if (pass < 2 && repeatsPerk(face)) continue;
            // Without a live Player the usefulness test is skipped, and the first pass accepts the
            // same cards as the second.
            if (pass == 0 && Player::Instance && !Perk(face).worthTaking(*Player::Instance)) continue;
            candidates_.push_back(p);
        }
        if (!candidates_.empty()) break;
    }
    // Guards the random pick against an empty range. The last pass takes every undrawn position
    // when second faces are in play, so this needs all positions to be drawn already.
    if (candidates_.empty()) return itemPos.front();
    return candidates_[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates_.size())))];
}

void SlotMachineController::ShowCard(int reel, int position) {
    // Position and face are both recorded for the reels still to stop, because with second faces
    // two different positions can show the same perk.
    itemPosRandom.push_back(position);
    const int card = position / distanceBetweenBtn;
    const PerkId face = FaceOf(reel, position);
    drawnPerks_.push_back(face);
    auto& column = Column(reel);
    if (static_cast<size_t>(card) < column.size()) {
        if (engine::Entity* e = column[static_cast<size_t>(card)].get()) {
            chosenBuff.push_back(e->ref());
            if (auto* card = e->GetComponent<IPerkCard>()) card->Deal(reel, face);
        }
    }
    if (static_cast<size_t>(reel) < texts.size() && texts[static_cast<size_t>(reel)]) {
        engine::UiText* t = texts[static_cast<size_t>(reel)];
        t->entity()->SetActive(true);
        // The descriptions are indexed by position, so they fit only a card's unique perk; a
        // second face takes its line from the catalog.
        t->SetText(IsUnique(face) ? CheckDescription(position) : std::string(Perk(face).line));
        engine::TweenScaleX(*t->transform(), 1.0f, 0.3f)->SetUpdate(true);
    }
    if (static_cast<size_t>(reel) < slotRects.size() && slotRects[static_cast<size_t>(reel)]) {
        // Card k hangs k spacings below the strip's origin, so raising the strip by the card's
        // position centres it: card 3 sits at -3 spacings, the strip goes to +3, and the sum is 0.
        slotRects[static_cast<size_t>(reel)]->SetAnchoredPosition({0, static_cast<float>(position)});
        UpdateCardVisibility(reel);
    }
}

std::string SlotMachineController::CheckDescription(int position) const {
    const size_t i = static_cast<size_t>(position / distanceBetweenBtn);
    return i < descriptions.size() ? descriptions[i] : std::string();
}

void SlotMachineController::Update() {
    const bool spin[3] = {isSpin1, isSpin2, isSpin3};
    // Worked out from numItems on each frame because the number of cards in play can change
    // between rolls. With 8 cards the strip wraps at 7 spacings, where the eighth card is centred.
    const float top = static_cast<float>(distanceBetweenBtn * (numItems - 1));
    for (int r = 0; r < 3 && static_cast<size_t>(r) < slotRects.size(); ++r) {
        engine::RectTransform* strip = slotRects[static_cast<size_t>(r)];
        if (!spin[r] || !strip) continue;
        engine::Vector2 p = strip->anchoredPosition();
        p.y += speed * 0.02f;
        if (p.y >= top) p.y = 0;
        strip->SetAnchoredPosition(p);
        UpdateCardVisibility(r);
    }
}

// Only the cards that overlap the reel's window are on: the window clips what they draw, and the cards
// outside it must not catch taps either.
void SlotMachineController::UpdateCardVisibility(int reel) {
    engine::RectTransform* strip = slotRects[static_cast<size_t>(reel)];
    const float y = strip->anchoredPosition().y;
    auto& column = Column(reel);
    for (size_t k = 0; k < column.size(); ++k) {
        engine::Entity* card = column[k].get();
        // A card moved off its strip no longer follows the scroll, so its visibility is left alone
        // until RestoreLayout puts it back.
        if (!card || card->parentEntity() != strip->entity()) continue;
        const float offset = y - static_cast<float>(distanceBetweenBtn) * static_cast<float>(k);
        // At y = 2.5 spacings, cards 2 and 3 are half a spacing away and both show. At exactly 2
        // spacings only card 2 shows, since its neighbours are a full spacing off and the
        // comparison is strict.
        const bool show = static_cast<int>(k) < numItems && std::abs(offset) < distanceBetweenBtn;
        if (card->activeSelf() != show) card->SetActive(show);
    }
}

void SlotMachineController::Reroll() {
    // A re-spin during the spin would run two routines on the same reels, and one after a choice
    // would deal over the chosen card.
    if (spinning_ || chosen_) return;
    if (!Wallet::CanAfford(Currency::Crystal, kRespinPrice)) {
        Toast::Tell(entity(), toast_text::NotEnough("CRYSTALS"),
                    toast_text::Costs("Spinning again", kRespinPrice, Wallet::Balance(Currency::Crystal)),
                    MenuArt::CrystalIcon());
        return;
    }
    ShrinkTexts();
    itemPosRandom.clear();
    // Must be set before StartSpin, so that Draw no longer returns the fixed opening cards on a
    // first roll.
    respun_ = true;
    StartSpin();
    Wallet::Spend(Currency::Crystal, kRespinPrice);
    if (gameManager) gameManager->currentCrystal = Wallet::Balance(Currency::Crystal);
    Observer::EventDispatcher::Instance().PostEvent(EventID::UpdateCrystalTxt);
}

void SlotMachineController::ResetSpin() {
    for (engine::RectTransform* r : {rect1, rect2, rect3})
        if (r) r->SetAnchoredPosition({r->anchoredPosition().x, 0});
}

bool SlotMachineController::TryChoose() {
    if (chosen_ || spinning_) return false;
    // Stays set until the next OnEnable, so it also keeps Reroll refused for the rest of this
    // roll.
    chosen_ = true;
    return true;
}

void SlotMachineController::RestoreLayout() {
    engine::Scene& s = *scene();
    // The public lists are refilled from the copies made in Awake, so whatever was removed from
    // them during a roll is back for the next one.
    borders = allBorders_;
    holderB = allHolders_;
    for (size_t i = 0; i < holderB.size(); ++i) {
        if (engine::RectTransform* h = holderB[i]) {
            // A tween still running on the holder would go on moving it after the reset, so it is
            // stopped before the position is set. The borders and cards below follow the same
            // order.
            engine::TweenManager::Of(s).KillTarget(h->entity());
            h->SetAnchoredPosition(i < holderHome_.size() ? holderHome_[i] : engine::Vector2{});
        }
    }
    for (engine::RectTransform* b : borders)
        if (b) {
            engine::TweenManager::Of(s).KillTarget(b->entity());
            b->transform()->SetLocalEulerAngles({0, 0, 0});
        }
    for (int r = 0; r < 3 && static_cast<size_t>(r) < slotRects.size(); ++r) {
        engine::RectTransform* strip = slotRects[static_cast<size_t>(r)];
        auto& column = Column(r);
        for (size_t k = 0; k < column.size(); ++k) {
            engine::Entity* card = column[k].get();
            if (!card) continue;
            engine::TweenManager::Of(s).KillTarget(card);
            if (card->parentEntity() != strip->entity())
                card->transform().SetParent(&strip->entity()->transform(), false);
            if (auto* rt = card->GetComponent<engine::RectTransform>())
                rt->SetAnchoredPosition({0, -static_cast<float>(distanceBetweenBtn) * static_cast<float>(k)});
            // Keeps the clip's closing piece the last thing drawn in the window.
            card->transform().SetSiblingIndex(static_cast<int>(k));
        }
        UpdateCardVisibility(r);
    }
    if (particleCard) particleCard->entity()->SetActive(false);
    if (rerollBtn) rerollBtn->entity()->SetActive(true);
    // Zero width is the folded state from which ShowCard's tween opens the text to full width.
    for (engine::UiText* t : texts)
        if (t) t->transform()->SetLocalScale({0, 1, 1});
}
