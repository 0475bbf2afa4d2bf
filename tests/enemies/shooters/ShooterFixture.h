#pragma once
// A run scene for the enemy shooters: the hub in play, the scene's run context with the enemy bullet
// holder, the enemy shot templates, the character (optional) and enemies built in code with a shooter
// on a child entity, the way the templates put them together.
#include <map>
#include <vector>

#include "core/DataGame.h"
#include "enemies/core/Enemy.h"
#include "enemies/shooters/EnemyBulletTemplates.h"
#include "platform/Entity.h"
#include "platform/Resources.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/physics/BoxCollider2D.h"
#include "player/PlayerAttack.h"
#include "player/PlayerFixture.h"
#include "player/bullets/BulletMovement.h"
#include "core/MapLayers.h"
#include "services/AudioManager.h"

class ShooterFixture : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        RegisterEnemyBulletTemplates();
        holder = scene().CreateEntity("EnemyBulletHolder");
        run->enemyBulletHolder = holder->ref();
    }

    // Silent audio that still keeps track of its voices, and the game's audio manager with sound on.
    AudioManager* Audio() {
        auto m = std::make_unique<engine::AudioModule>(app(), engine::AudioMode::Silent);
        audio_ = m.get();
        app().AddModule(std::move(m));
        DataGame::FirstTime();
        DataGame::SoundData(1);
        AudioManager* am = AudioManager::Spawn(scene());
        StepSeconds(0.05f);
        return am;
    }
    // Voices now sounding this clip.
    int Sounding(const engine::AudioClipPtr& clip) {
        auto& device = dynamic_cast<engine::SilentAudioBackend&>(audio_->system().backend());
        int n = 0;
        for (engine::VoiceId id : device.ActiveIds()) n += device.Clip(id) == clip.get();
        return n;
    }

    static const engine::EntityTemplate* Tpl(const char* path) {
        return engine::Resources::FindTemplate(path);
    }

    // The character standing on a floor, armour out of the way so a shot's damage arrives whole.
    Player* Character(engine::Vector3 at) {
        Floor({at.x, at.y - 1.0f}, {60, 1});
        SpawnCharacter(at, true);
        // The character stands still and holds its fire: only the enemies shoot here.
        if (auto* attack = player->entity()->GetComponent<PlayerAttack>()) attack->SetEnabled(false);
        player->baseArmor = 0;
        OneArmour(0, 0);
        player->playerCurrentHealth = player->playerHealth = 1000;
        return player;
    }

    engine::Entity* Floor(engine::Vector2 centre, engine::Vector2 size) {
        engine::Entity* e = scene().CreateEntity("Floor");
        e->SetLayer(MapLayers::kGround);
        e->transform().SetPosition({centre.x, centre.y, 0});
        e->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        return e;
    }

    // An enemy at `at` with its shooter component on the child "Gun".
    template <class S>
    S* Shooter(engine::Vector3 at, int damage = 30) {
        engine::Entity* root = scene().CreateEntity("Enemy");
        root->SetTag("Enemy");
        root->transform().SetPosition(at);
        enemy = root->AddComponent<Enemy>();
        enemy->EnemyDamage = damage;
        engine::Entity* gun = root->CreateChild("Gun");
        return gun->AddComponent<S>();
    }

    // Enemy shots that became active since the last call, in the order they appeared. Step a frame at a
    // time to keep the order of shots fired in separate frames.
    std::vector<engine::Entity*> NewShots() {
        std::vector<engine::Entity*> out;
        for (engine::Transform* t : holder->transform().children()) {
            engine::Entity* e = t->entity();
            if (!IsEnemyShot(e)) continue;
            bool& was = seen_[e];
            if (e->activeSelf() && !was) out.push_back(e);
            was = e->activeSelf();
        }
        return out;
    }
    // Steps frame by frame for `seconds`, collecting every shot that appears.
    std::vector<engine::Entity*> Collect(float seconds) {
        std::vector<engine::Entity*> all;
        const int frames = static_cast<int>(seconds / frameDt + 0.5f);
        for (int i = 0; i < frames; ++i) {
            StepFrames(1);
            for (engine::Entity* e : NewShots()) all.push_back(e);
        }
        return all;
    }
    int ActiveShots() const {
        int n = 0;
        for (engine::Transform* t : holder->transform().children())
            n += IsEnemyShot(t->entity()) && t->entity()->activeSelf();
        return n;
    }
    static bool IsEnemyShot(engine::Entity* e) {
        auto* m = e->GetComponent<BulletMovement>();
        return m && m->isEnemyBullet;
    }

    engine::Entity* holder = nullptr;
    Enemy* enemy = nullptr;

private:
    std::map<engine::Entity*, bool> seen_;
    engine::AudioModule* audio_ = nullptr;
};
