#pragma once
// Builds the mission button and panel and the daily button, calendar and panel into the menu, and
// hands the panels to its controller.
namespace engine {
class Entity;
}
class MenuController;
class DailyReward;

struct RewardPanels {
    class RewardsBtn* missionButton = nullptr;
    class RewardsController* missions = nullptr;
    DailyReward* daily = nullptr;
};

RewardPanels BuildRewardPanels(engine::Entity* root, engine::Entity* mainPanel, MenuController* ctl, int wave);
