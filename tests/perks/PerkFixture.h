#pragma once
// A run scene for the perks: the hub, the character from its template, an inert run controller whose
// bookkeeping listeners are wired by hand, and the perk panels on a canvas.
#include "core/EventDispatcher.h"
#include "perks/GiftController.h"
#include "perks/PerkModule.h"
#include "perks/SlotMachineController.h"
#include "perks/SlotMachineManager.h"
#include "platform/ui/Canvas.h"
#include "player/PlayerFixture.h"

class PerkFixture : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        controller->gameManager = hub;  // its creation step never ran
        auto& bus = Observer::EventDispatcher::Instance();
        using Observer::Callback;
        bus.RegisterListener(EventID::UpdatePerksPosRandom,
                             Callback(controller, &GameController::UpdatePerksPosRandom));
        bus.RegisterListener(EventID::UpdateActivePerks,
                             Callback(controller, &GameController::UpdateActivePerks));
        bus.RegisterListener(EventID::UpdateDescriptions,
                             Callback(controller, &GameController::OnUpdateDescription));
        canvas = engine::CreateCanvas(scene(), "RunCanvas", 10)->entity();
        panels = BuildPerkPanels(canvas);
        roll = panels.roll;
        manager = roll->entity()->GetComponent<SlotMachineManager>();
        SpawnCharacter();
        DamageModel::SetBaseDamage(controller->run().stats, 100);
        controller->run().stats.expAmount = 50;
        controller->run().stats.speedPlayerBullet = 10;
    }

    PlayerInfo& record() { return *hub->playerInfo; }

    // Counts the posts of an event from now on.
    int& Posts(EventID id) {
        auto n = std::make_shared<int>(0);
        counters_.push_back(n);
        Observer::EventDispatcher::Instance().RegisterListener(id, Observer::Callback([n] { ++*n; }));
        return *n;
    }

    // Opens the roll as the run controller does and lets the reels stop.
    void OpenRoll(bool waitForStop = true) {
        controller->PopUpSlotMachine();
        if (waitForStop) StepUntil([&] { return !roll->spinning(); });
    }

    template <typename F>
    void StepUntil(F done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames && !done(); ++i) StepFrames(1);
        ASSERT_TRUE(done()) << "condition not met after " << maxFrames << " frames";
    }

    engine::Entity* canvas = nullptr;
    PerkPanels panels;
    SlotMachineController* roll = nullptr;
    SlotMachineManager* manager = nullptr;

private:
    std::vector<std::shared_ptr<int>> counters_;
};
