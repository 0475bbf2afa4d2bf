#pragma once
// The perk operations of the roll: each applies its perk to the live run (the body, the run controller,
// the movement), records it through the bookkeeping events, and closes the roll with a small heal.
// Lives on the roll panel's entity beside SlotMachineController; the panel's activation pauses the fight.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Routine.h"

class GameManager;
class AudioManager;
class Player;
class RunContext;
class SlotMachineController;

class SlotMachineManager : public engine::Component {
public:
    GameManager* gameManager = nullptr;
    AudioManager* audioManager = nullptr;
    Player* player = nullptr;
    RunContext* run = nullptr;
    int RandomPosOnly = 0;  // reel position of the unique perk being applied
    int perkId = 0;         // icon id of the perk being applied
    SlotMachineController* slotMachineC = nullptr;
    std::vector<std::string> infoDescription;

    // Unique perks (one reel position each).
    void CrossShot();
    void DoubleBarrel();
    void VerticalShot();
    void BackShot();
    void MultipleShot();
    void FireShot();
    void PoisonShot();
    void SideWinderShot();
    void FlamethrowerS();
    void IceShots();
    void DeathBlastt();
    void DeathIceExplode();
    void BouncyWalls();

    // Repeatable perks.
    void HealPerk();
    void TitanShield();
    void LifeSteal();
    void Adrenaline();
    void PlayerSpeedUp();
    void MaxHpUp();
    void BandAid();
    void HeavyArmor();
    void CombatMedic();
    void GunHeart();
    void Berserk();
    void DodgeMaster();
    void JetPack();
    void FastLearner();
    void BigAttackSpeedUp();
    void SmallAttackSpeedUp();
    void BigAttackUp();
    void SmallAttackUp();
    void BigCritUp();
    void SmallCritUp();
    void CheckFastShot();
    void BuckShot();
    void TripleJumpActive();
    void BulletTime();
    void FreezeShot();
    void Revenge();
    void isChainShott();
    void FocusShot();
    void ZapStun();
    void WallGrab();

    // The closing step of every operation: a heal, the clock back to normal, and the panel closed 0.7 s
    // (real time) later with the game left in state Win.
    void CloseSlotMachine();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Finds the live run objects when the first frame has not run yet (a card chosen in the same frame).
    void Bind();
    // The shared shape of the 13 unique perks around their own effect.
    template <typename Effect>
    void TakeUnique(int index, Effect&& effect, bool rechooseBullet = false);
    engine::Routine CloseRoutine();
};
