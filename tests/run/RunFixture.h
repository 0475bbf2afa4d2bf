/*
 * Builds a run around one controller and a character whose methods store a value, raise a count or
 * hand a field back, so a test can read what it was told. After adding the controller, SetUp steps
 * no frame, which leaves room to change the record or the controller. Begin then puts wave, level
 * and map in place before it steps the first frame, and the checks read the character, the bar and
 * the counters from Posts.
 */
#pragma once
// The run controller with the hub, the experience bar and a stand-in character that records what the
// controller asks of it. The controller's first frame runs in Begin().
#include <map>
#include <string>
#include <vector>

#include "core/DataAssets.h"
#include "core/DataGame.h"
#include "core/EventDispatcher.h"
#include "core/HubFixture.h"
#include "platform/Entity.h"
#include "run/GameController.h"
#include "run/LevelSystem.h"
#include "core/RunCharacter.h"

class StandInCharacter : public engine::Component, public IRunCharacter {
public:
    float maxHealth = 0, currentHealth = 0, delayShot = 0;
    bool grabWall = false;
    // Keyed by method name. A method that was not called has no entry, and reading it with []
    // gives 0.
    std::map<std::string, int> calls;
    engine::EntityRef lastTarget;

    engine::Entity* CharacterEntity() override { return entity(); }
    float MaxHealth() const override { return maxHealth; }
    void SetMaxHealth(float hp) override { maxHealth = hp; }
    void SetCurrentHealth(float hp) override { currentHealth = hp; }
    // Keeps a single flag of the record; a test about another perk needs its own field here.
    void CopyPerks(const PlayerInfo& r) override { grabWall = r.canGrabWall; }
    void SetHPNextLv() override { ++calls["SetHPNextLv"]; }
    void BandAidBuff() override { ++calls["BandAidBuff"]; }
    void savePerk() override { ++calls["savePerk"]; }
    void StopShoot() override { ++calls["StopShoot"]; }
    void SetDelayShotTime(float s) override { delayShot = s; }
    engine::Entity* LastTarget() const override { return lastTarget.get(); }
};

class RunFixture : public HubFixture {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        hub = SpawnHub();
        engine::Entity* ce = scene().CreateEntity("GameController");
        controller = ce->AddComponent<GameController>();
        controller->playerDataC = hub->playerData;
        controller->run().weaponsData = hub->weaponsData;
        slot = scene().CreateEntity("SlotMachine");
        // Starts inactive, so its active flag later tells whether the roll came up.
        slot->SetActive(false);
        controller->run().slotMachine = slot->ref();
        character = scene().CreateEntity("Character")->AddComponent<StandInCharacter>();
        bar = scene().CreateEntity("ExpBar")->AddComponent<LevelSystem>();
    }

    // The run controller's map start, on the given map.
    void Begin(int wave, int level, int mapId = 0) {
        DataGame::WaveIdData(wave);
        DataGame::LevelIdData(level);
        hub->waveid = wave;
        hub->mapId = mapId;
        StepFrames(1);
    }

    // Counts the posts of an event from now on.
    int& Posts(EventID id) {
        // The listener keeps this reference, which stays valid as other events are added because
        // std::map does not move its nodes.
        int& n = posts_[id];
        n = 0;
        Observer::EventDispatcher::Instance().RegisterListener(id, Observer::Callback([&n] { ++n; }));
        return n;
    }

    PlayerInfo& record() { return *hub->playerInfo; }

    GameManager* hub = nullptr;
    GameController* controller = nullptr;
    StandInCharacter* character = nullptr;
    LevelSystem* bar = nullptr;
    engine::Entity* slot = nullptr;

private:
    std::map<EventID, int> posts_;
};
