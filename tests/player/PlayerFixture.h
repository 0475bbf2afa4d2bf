#pragma once
// A run scene reduced to what the character needs: the hub, the scene's run context (no controller
// fills it, so the test sets the values it would have loaded), an inert run controller and the character
// built from its template.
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
#include "core/RunContext.h"
#include "run/GameController.h"
#include "player/DamageModel.h"

class PlayerFixture : public HubFixture {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        hub = SpawnHub();
        hub->gameState = GameState::Playing;
        // The run controller is inert (its creation step never runs) and not published as the global:
        // what the character needs of the run is in the scene's context below.
        engine::Entity* ce = scene().CreateEntity("GameController");
        ce->SetActive(false);
        controller = ce->AddComponent<GameController>();
        run = &RunContext::Of(scene());
        run->weaponsData = hub->weaponsData;
        run->waveInfos = DataAssets::Waves()->waveInfos;
        losePanel = scene().CreateEntity("LosePanel");
        losePanel->SetActive(false);
        run->losePanel = losePanel->ref();
    }

    // The character from its template, with its first frame run.
    Player* SpawnCharacter(engine::Vector3 at = {0, 0, 0}, bool simulated = false) {
        PlayerTemplate::Register();
        engine::Entity* e = engine::Instantiate(PlayerTemplate::kPath, at);
        player = e->GetComponent<Player>();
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
    GameController* controller = nullptr;  // for fixtures that drive the run's flow by hand
    RunContext* run = nullptr;
    engine::Entity* losePanel = nullptr;
    Player* player = nullptr;

private:
    bool listening_ = false;
    std::vector<std::string> texts_;
};
