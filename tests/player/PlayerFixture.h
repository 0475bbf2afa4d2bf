#pragma once
// A run scene reduced to what the character needs: the hub, an inert run controller (its first frame
// never runs, so the test sets the values it would have loaded) and the character built from its
// template.
#include <string>
#include <vector>

#include "core/DataAssets.h"
#include "core/DataGame.h"
#include "core/EventDispatcher.h"
#include "core/HubFixture.h"
#include "platform/Entity.h"
#include "platform/Resources.h"
#include "player/Player.h"
#include "player/PlayerMovement.h"
#include "player/PlayerTemplate.h"
#include "player/PlayerVelocity.h"
#include "run/GameController.h"

class PlayerFixture : public HubFixture {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        hub = SpawnHub();
        hub->gameState = GameState::Playing;
        engine::Entity* ce = scene().CreateEntity("GameController");
        ce->SetActive(false);
        controller = ce->AddComponent<GameController>();
        GameController::Instance = controller;  // its creation step never ran
        controller->weaponsData = hub->weaponsData;
        controller->waveInfos = DataAssets::Waves()->waveInfos;
        losePanel = scene().CreateEntity("LosePanel");
        losePanel->SetActive(false);
        controller->LosePanel = losePanel->ref();
    }

    // The character from its template, with its first frame run.
    Player* SpawnCharacter(engine::Vector3 at = {0, 0, 0}, bool simulated = false) {
        PlayerTemplate::Register();
        engine::Entity* e = engine::Instantiate(PlayerTemplate::kPath, at);
        player = e->GetComponent<Player>();
        player->gameController = controller;
        player->body->simulated = simulated;
        FloatingTexts();
        StepFrames(1);
        return player;
    }

    // One armour, the equipped one, with the given reductions.
    void OneArmour(float shoot, float close) {
        ArmorInfo a;
        a.percentReduceDamShoot = shoot;
        a.percentReduceDamClose = close;
        player->armorInfos = {a};
        DataGame::ArmorIdData(0);
    }

    // Texts posted as floating damage.
    std::vector<std::string>& FloatingTexts() {
        if (!listening_) {
            listening_ = true;
            Observer::EventDispatcher::Instance().RegisterListener(
                EventID::FloatingHP, Observer::Callback([this](const Observer::EventParam& p) {
                    texts_.push_back(p.AsString());
                }));
        }
        return texts_;
    }

    GameManager* hub = nullptr;
    GameController* controller = nullptr;
    engine::Entity* losePanel = nullptr;
    Player* player = nullptr;

private:
    bool listening_ = false;
    std::vector<std::string> texts_;
};
