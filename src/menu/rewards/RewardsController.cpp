/*
 * Fills, animates and settles the mission panel. When the panel is enabled it builds a card per
 * mission record for the wave held by the menu controller, then slides the cards in one after
 * another. A claim checks the live record again, pays inside one storage batch and hides the
 * card's button. Closing comes as an event, which animates the parts away and refreshes the
 * button's marker; disabling destroys the cards. rectsItems links these steps, so it is filled
 * before the entrance and cleared on disable.
 */
#include "menu/rewards/RewardsController.h"

#include <string>

#include "core/DataGame.h"
#include "core/EventDispatcher.h"
#include "core/GameManager.h"
#include "core/GameStorage.h"
#include "core/PlayerData.h"
#include "core/Wallet.h"
#include "menu/MenuController.h"
#include "menu/rewards/ClaimRewardBtn.h"
#include "platform/Debug.h"
#include "platform/ObjectPool.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTweens.h"

using engine::NextFrame;
using engine::WaitSeconds;

namespace {

void SetShown(const engine::EntityRef& e, bool on) {
    if (engine::Entity* x = e.get()) x->SetActive(on);
}

// A list shorter than the wave index yields a zero, false or empty value instead of a read past
// the end, so a missing amount shows and pays as 0.
template <typename T>
T At(const std::vector<T>& v, int w) {
    return w >= 0 && static_cast<size_t>(w) < v.size() ? v[static_cast<size_t>(w)] : T{};
}

}  // namespace

// Progress may pass the target: 12 of 10 is claimable, 9 of 10 is not. The WavesCovered check
// comes first because the lines below it index the lists without a bounds test.
bool RewardsController::Claimable(const Rewards& r, int w) {
    if (w < 0 || static_cast<size_t>(w) >= r.WavesCovered()) return false;
    const auto i = static_cast<size_t>(w);
    return !r.isRecieved[i] && r.amountMissions[i] >= r.maxAmountMissions[i];
}

bool RewardsController::AnyClaimable(const std::vector<Rewards>& records, int w, int count) {
    // Stops at the shorter of count and the list, so an empty list or a count of 0 gives false.
    for (int k = 0; k < count && static_cast<size_t>(k) < records.size(); ++k)
        if (Claimable(records[static_cast<size_t>(k)], w)) return true;
    return false;
}

void RewardsController::Awake() {
    gameManager = GameManager::Instance;
    menuController = MenuController::Instance;
    Observer::EventDispatcher::Instance().RegisterListener(
        EventID::CloseReward, Observer::Callback(this, &RewardsController::CloseReward));
}

// Points into the player's own data, not a copy, so Claim changes the record itself; null while
// there is no player data.
std::vector<Rewards>* RewardsController::Records() const {
    GameManager* gm = gameManager ? gameManager : GameManager::Instance;
    return gm && gm->playerData ? &gm->playerData->rewards : nullptr;
}

void RewardsController::OnEnable() {
    if (!gameManager) gameManager = GameManager::Instance;
    if (!menuController) menuController = MenuController::Instance;
    if (!btnRewardTemplate) btnRewardTemplate = ClaimRewardBtn::Template();
    BuildEntries();
    if (engine::UiImage* bg = BG.get()) engine::TweenFade(*bg, 1, 0.3f);
    StartRoutine(Entrance());
}

void RewardsController::BuildEntries() {
    std::vector<Rewards>* records = Records();
    if (!records) return;
    // The wave noted when the button was pressed, not the current one, so that cards and claims
    // agree even if the stored wave moves on.
    const int w = menuController ? menuController->waveid : DataGame::WaveIdData();
    engine::Transform* parent = contentTrf ? contentTrf->transform() : transform();
    if (static_cast<int>(records->size()) < TotalRewards)
        engine::Debug::LogWarning("Rewards: " + std::to_string(records->size()) + " mission records, " +
                                  std::to_string(TotalRewards) + " expected");
    for (int i = 0; i < TotalRewards && static_cast<size_t>(i) < records->size(); ++i) {
        const Rewards& r = (*records)[static_cast<size_t>(i)];
        engine::Entity* e = engine::PoolTake(btnRewardTemplate, {}, {}, parent);
        if (!e) continue;
        auto* rt = e->GetComponent<engine::RectTransform>();
        auto* entry = e->GetComponent<ClaimRewardBtn>();
        if (!rt || !entry) continue;
        rectsItems.emplace_back(rt);
        rt->SetAnchoredPosition(kEntryParked);
        if (engine::UiText* t = entry->descriptionReward.get()) t->SetText(At(r.DescriptionsRewards, w));
        SetShown(entry->particalGold, false);
        SetShown(entry->particalCrystal, false);
        SetShown(entry->particalEnergy, false);
        // The card shows one amount, picked by rewardType, while Claim credits the coins, crystals
        // and energy of the record whatever the type. An unknown type shows 0 and logs a warning.
        int amount = 0;
        switch (r.rewardType) {
            case 0: amount = At(r.coins, w); SetShown(entry->particalGold, true); break;
            case 1: amount = At(r.crystals, w); SetShown(entry->particalCrystal, true); break;
            case 2: amount = At(r.energies, w); SetShown(entry->particalEnergy, true); break;
            default: engine::Debug::LogWarning("Rewards: mission " + std::to_string(i) + " has reward type " +
                                               std::to_string(r.rewardType));
        }
        if (engine::UiText* t = entry->rewardTxt.get()) t->SetText(std::to_string(amount));
        if (engine::UiText* t = entry->task.get())
            t->SetText(std::to_string(At(r.amountMissions, w)) + "/" + std::to_string(At(r.maxAmountMissions, w)));
        if (engine::UiImage* img = entry->imgReward.get();
            img && r.rewardType >= 0 && static_cast<size_t>(r.rewardType) < sprites.size())
            img->SetSprite(sprites[static_cast<size_t>(r.rewardType)]);
        if (engine::Button* b = entry->claimBtn.get()) {
            // A card from the pool may still carry the listener of an earlier mission, which would
            // claim the wrong record.
            b->onClick.RemoveAllListeners();
            b->entity()->SetActive(true);
            if (Claimable(r, w)) {
                b->SetInteractable(true);
                b->onClick.AddListener([this, i, w] { Claim(i, w); });
            } else {
                b->SetInteractable(false);
                if (At(r.isRecieved, w)) b->entity()->SetActive(false);
            }
        }
    }
}

void RewardsController::Claim(int i, int w) {
    std::vector<Rewards>* records = Records();
    if (!records || i < 0 || static_cast<size_t>(i) >= records->size()) return;
    Rewards& r = (*records)[static_cast<size_t>(i)];
    // The button is gone after a claim, but a second press in the same frame must not pay twice.
    if (!Claimable(r, w)) return;
    const auto wi = static_cast<size_t>(w);
    auto& bus = Observer::EventDispatcher::Instance();
    {
        // The received flag and the whole payout (the menu credits the coins as its count-up starts)
        // reach the disk in one step: a crash leaves the mission either claimable or paid.
        StoreBatch batch;
        // Set before the events, so a handler that saves the player data finds the flag already
        // raised.
        r.isRecieved[wi] = true;
        Wallet::Add(Currency::Crystal, At(r.crystals, w));
        DataGame::EnergyData(DataGame::EnergyData() + At(r.energies, w));  // may pass the meter's maximum
        bus.PostEvent(EventID::SavePlayerData);
        bus.PostEvent(EventID::UpdateCoinPlusTxt, At(r.coins, w));
        batch.Commit();
    }
    bus.PostEvent(EventID::UpdateCrystalTxt);
    bus.PostEvent(EventID::UpdateEnergyTxt);
    if (static_cast<size_t>(i) < rectsItems.size())
        if (engine::RectTransform* rt = rectsItems[static_cast<size_t>(i)].get())
            if (auto* entry = rt->entity()->GetComponent<ClaimRewardBtn>())
                if (engine::Button* b = entry->claimBtn.get()) {
                    b->onClick.RemoveAllListeners();
                    b->entity()->SetActive(false);
                }
}

engine::Routine RewardsController::Entrance() {
    co_await WaitSeconds(0.12f);
    if (engine::RectTransform* rt = btnBack.get())
        engine::TweenAnchorPos(*rt, {38, -30}, 0.5f)->SetEase(engine::Ease::OutBack);  // inside the top edge
    if (engine::RectTransform* rt = CircleHolder.get()) engine::TweenAnchorPos(*rt, {-722, -390}, 0.5f);
    // Card i stops at 210 + i * 400 by default, so 210, 610 and on to 2610 for the seventh. The
    // starts are 0.1 s apart and each slide lasts 0.5 s, so neighbours overlap in time.
    for (size_t i = 0; i < rectsItems.size(); ++i) {
        if (engine::RectTransform* rt = rectsItems[i].get())
            engine::TweenAnchorPos(*rt, {posXOrigin + static_cast<float>(i) * kEntryStep, 400}, 0.5f);
        co_await WaitSeconds(0.1f);
    }
}

void RewardsController::CloseReward() {
    if (!entity()->activeInHierarchy()) return;
    StartRoutine(CloseAnim());
}

engine::Routine RewardsController::CloseAnim() {
    auto& bus = Observer::EventDispatcher::Instance();
    bus.PostEvent(EventID::DisableNotiReward);
    co_await WaitSeconds(0.1f);
    // The marker was just switched off; it comes back if a mission of the stored wave can still be
    // claimed. This looks at the current wave, not the one the cards were built for.
    if (std::vector<Rewards>* records = Records();
        records && AnyClaimable(*records, DataGame::WaveIdData(), TotalRewards))
        bus.PostEvent(EventID::EnableNotiReward);
    if (engine::RectTransform* rt = CircleHolder.get()) engine::TweenAnchorPos(*rt, {1787, -390}, 0.5f);
    if (engine::RectTransform* rt = btnBack.get()) engine::TweenAnchorPos(*rt, {-500, 0}, 0.5f)->SetEase(ease);
    if (engine::UiImage* bg = BG.get()) engine::TweenFade(*bg, 0, 0.8f);
    // Counts down without letting the unsigned index wrap into the loop body: the test sees i
    // before the decrement, so three cards give 2, 1, 0.
    for (size_t i = rectsItems.size(); i-- > 0;) {
        if (engine::RectTransform* rt = rectsItems[i].get()) engine::TweenAnchorPos(*rt, kEntryGone, 1);
        co_await WaitSeconds(0.1f);
    }
}

void RewardsController::OnDisable() {
    // The cards are destroyed, and the list emptied, because OnEnable appends a new set; the title
    // and backdrop return to the start of their entrance.
    for (auto& ref : rectsItems) {
        if (engine::RectTransform* rt = ref.get()) {
            rt->SetAnchoredPosition(kEntryParked);
            if (engine::Scene* s = scene()) s->Destroy(rt->entity());
        }
    }
    rectsItems.clear();
    if (engine::RectTransform* rt = CircleHolder.get()) rt->SetAnchoredPosition({1700, -390});
    if (engine::UiImage* bg = BG.get()) bg->SetAlpha(0);
}
