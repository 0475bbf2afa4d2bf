#pragma once
// The run's experience bar. It survives the reloads of the run scene from map to map (so its animation
// and count carry over) and removes itself once the game is back in the menu. It reaches the wave table
// and the run record through the hub, which outlives every run scene.
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace engine {
class UiText;
class UiImage;
}  // namespace engine
class GameManager;
class PlayerAttack;

class LevelSystem : public engine::Component {
public:
    static LevelSystem* Instance;

    GameManager* gameManager = nullptr;
    PlayerAttack* playerAttack = nullptr;  // cached at first frame; not read
    float currentExp = 0;
    float experience = 100;
    int level = 1;
    engine::UiText* levelTxt = nullptr;
    engine::UiImage* image = nullptr;
    bool animateBar = false;
    float m_value = 0;
    float animTime = 0.5f;
    float speedAnim = 2;
    std::vector<engine::Color> colors;
    // What a level-up opens half a second later (the perk roll); the run controller of the current map
    // sets it, so the bar, which outlives the run scenes, knows nothing of the controller.
    std::function<void()> onLevelUp;

    ~LevelSystem() override;

    void AddExperience(float amount);
    void RegisterEXP();
    void OnUpdateColorExpBar();
    void SetValueFill(float percentage);
    void CheckEXPBarRestart();
    void EnableSlotMachine();

    // Routines currently animating the fill (several may run at once).
    int fillRoutines() const { return fillRoutines_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    float ExpToPass(int expLevel) const;
    engine::Routine FillRoutine();
    engine::Routine LevelUpBarRoutine();
    engine::Routine PerkRollRoutine();
    engine::Routine BarCheckRoutine();
    void SetLevelText(int expLevel);

    int fillRoutines_ = 0;
};
