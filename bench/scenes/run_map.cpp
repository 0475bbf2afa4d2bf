// A whole run map under load: the character fires with every emitter on at 40 tough targets for 60 s.
// Two passes over the same scene: the first with offscreen drawing off gives update+physics per frame
// (the renderers still cull, as a headless run does); the second draws every frame, and the render cost is
// its frame time minus the first pass's. reload_ms is the time to rebuild the run scene for the next map
// (the load request plus the frame that performs it).
// On a wave map the real enemies fight back: the enemies placed in the map (a boss on the last map of
// waves 3 to 5) are made tough enough to last the measurement, spawned ones and a boss's minions die as in
// play. The character carries every shot perk and the enemy-side ones (poison, burn, ice, freeze, chain,
// death blast). A second line reports the peak resident memory of the process.
// Usage: run_map [--map NAME|boss]   (NAME under assets/Resources, default Test/Arena; "boss" is the
// heaviest boss map to run, the last of wave 3 with the flying boss); RUNMAP_LOG=1 shows the log
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <sys/resource.h>

#include "core/DataAssets.h"
#include "core/DataGame.h"
#include "core/GameInterfaces.h"
#include "core/GameManager.h"
#include "platform/App.h"
#include "platform/Component.h"
#include "platform/Debug.h"
#include "platform/Entity.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/RenderModule.h"
#include "enemies/core/Enemy.h"
#include "enemies/templates/EnemyTemplates.h"
#include "player/Player.h"
#include "player/PlayerTemplate.h"
#include "player/bullets/PlayerBulletTemplates.h"
#include "core/RunContext.h"
#include "run/MainGameScene.h"
#include "core/MapLayers.h"
#include "run/TiledMap.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFrames = 60 * 60;
constexpr int kTargets = 40;
constexpr int kTargetLayer = 12;
constexpr const char* kTargetTemplate = "Bench/Target";
constexpr const char* kHeaviestBossMap = "Wave3/Map30";  // the flying boss: the costliest of the three to run

// Soaks up every shot for the whole run so the emitters always have something to hit.
class BenchTarget final : public engine::Component, public IHealth, public IFlamethrower {
public:
    // Joins the map's enemies the way enemies do, so the character aims at it.
    void Start() override {
        if (RunContext* run = RunContext::Find(scene())) {
            run->enemiesAmount += 1;
            run->targetEnemies.push_back(entity()->ref());
        }
        all[count++ % kTargets] = this;
    }
    static long TotalHits() {
        long n = 0;
        for (int i = 0; i < kTargets && i < count; ++i) n += all[i]->hits;
        return n;
    }
    static inline BenchTarget* all[kTargets] = {};
    static inline int count = 0;
    void TakeDamage(float damage) override {
        health -= damage;
        ++hits;
    }
    void TakeFlameDamage(float damage) override {
        health -= damage;
        ++flameHits;
    }
    static long TotalFlameHits() {
        long n = 0;
        for (int i = 0; i < kTargets && i < count; ++i) n += all[i]->flameHits;
        return n;
    }
    float health = 1e12f;
    long flameHits = 0;
    long hits = 0;
};

void RegisterTarget() {
    engine::Resources::RegisterTemplate(kTargetTemplate, [](engine::Entity& e) {
        e.SetTag("Enemy");
        e.SetLayer(kTargetLayer);
        e.AddComponent<engine::CircleCollider2D>()->SetRadius(0.4f);
        e.AddComponent<BenchTarget>();
    });
}

// A ring of targets around the character: every emitter's shots, whatever their direction, end in one.
void PlaceTargets() {
    engine::Vector3 origin{};
    if (Player::Instance) origin = Player::Instance->entity()->transform().position();
    constexpr float kRing = 3.0f;  // inside the flame's reach
    for (int i = 0; i < kTargets; ++i) {
        float a = 2.0f * engine::Mathf::PI * static_cast<float>(i) / kTargets;
        engine::Instantiate(kTargetTemplate, {origin.x + kRing * std::cos(a), origin.y + kRing * std::sin(a), 0});
    }
}

// The enemies the map placed hold out for the whole run, so the fight (a boss's attack cycle and
// summons) goes on while it is measured.
int HardenPlacedEnemies() {
    int n = 0;
    for (const auto& e : engine::ActiveScene().entities()) {
        Enemy* enemy = e->GetComponent<Enemy>();
        if (!enemy || !e->activeInHierarchy()) continue;
        enemy->EnemyHealth = 1000000000;
        enemy->currentEnemyHealth = 1e9f;
        ++n;
    }
    return n;
}

double PeakMemoryMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Loads the run scene on the current map, places the targets and lets them settle in.
bool StartMap(engine::App& app) {
    engine::SceneManager::Get().LoadScene("MainGame");
    app.Frame(kDt);
    app.Frame(kDt);
    if (!Player::Instance) return false;
    PlaceTargets();
    app.Frame(kDt);
    const int hardened = HardenPlacedEnemies();
    if (hardened > 0) std::fprintf(stderr, "enemies_placed=%d (made to last the run)\n", hardened);
    return true;
}

double RunPass(engine::App& app) {
    double t0 = NowMs();
    for (int i = 0; i < kFrames; ++i) app.Frame(kDt);
    return (NowMs() - t0) / kFrames;
}

}  // namespace

int main(int argc, char** argv) {
    std::string map = "Test/Arena";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--map") == 0 && i + 1 < argc) {
            map = argv[++i];
            if (map == "boss") map = kHeaviestBossMap;
        } else {
            std::fprintf(stderr, "usage: %s [--map NAME|boss]\n", argv[0]);
            return 2;
        }
    }
    engine::Debug::SetConsole(getenv("RUNMAP_LOG") != nullptr);

    // Saves go to a throwaway folder so the benchmark never touches a player's data.
    char dir[] = "/tmp/shardfall_run_map_XXXXXX";
    if (!mkdtemp(dir)) {
        std::perror("mkdtemp");
        return 1;
    }
    ::setenv("SHARDFALL_DATA_DIR", dir, 1);

    engine::AppOptions options;
    options.headless = true;
    options.fixedDt = kDt;
    options.seed = 1;
    options.seedGiven = true;
    options.dataDir = dir;
    engine::App app(options);
    engine::Time::fixedDeltaTime = kDt;
    engine::RenderModule* render = app.FindModule<engine::RenderModule>();
    if (!render) {
        auto m = std::make_unique<engine::RenderModule>(std::make_unique<engine::OffscreenRenderer>(1280, 720));
        render = m.get();
        app.AddModule(std::move(m));
    }

    engine::SceneManager::Get().CreateEmptyActive("Bench");
    GameManager* hub = GameManager::Spawn(engine::ActiveScene());
    app.Frame(kDt);
    PlayerTemplate::Register();
    RegisterPlayerBulletTemplates();
    RegisterEnemyTemplates();
    RegisterTarget();
    engine::Physics2D::IgnoreLayerCollision(kTargetLayer, MapLayers::kPlayer);
    const engine::EntityTemplate* arena = TiledMap::LoadTemplate(map);
    if (!arena) {
        std::fprintf(stderr, "run_map: cannot load map '%s'\n", map.c_str());
        return 1;
    }
    for (const char* name : {"Wave1/Map1", "Wave1/Map2"}) engine::Resources::RegisterTemplate(name, arena->build);
    engine::SceneManager::Get().Register("MainGame", BuildMainGameScene);
    // The map is played as wave 1's maps 1 and 2: the character starts where a player starts on it (a wave
    // map's own start from the wave table), not where wave 1's map 1 puts it, which on another map may be
    // inside a wall or behind one, out of line with every target.
    int wave = 0, level = 0;
    if (std::sscanf(map.c_str(), "Wave%d/Map%d", &wave, &level) == 2) {
        auto& waves = DataAssets::Waves()->waveInfos;
        if (wave >= 1 && static_cast<size_t>(wave) <= waves.size() && level >= 0 &&
            static_cast<size_t>(level) < waves[static_cast<size_t>(wave - 1)].playerPos.size()) {
            const engine::Vector3 start = waves[static_cast<size_t>(wave - 1)].playerPos[static_cast<size_t>(level)];
            for (size_t i : {1u, 2u}) waves[0].playerPos[i] = start;
        } else {
            std::fprintf(stderr, "run_map: '%s' is not in the wave table; the character starts as on Wave1/Map1\n",
                         map.c_str());
        }
    }

    DataGame::WaveIdData(0);
    DataGame::LevelIdData(1);
    DataGame::ExpLevelidData(0);
    hub->mapId = 1;
    hub->countToPlayAds = 0;
    PlayerInfo& record = *hub->playerInfo;
    record.playerHealth = 1e9f;
    record.playerCurrentHealth = 1e9f;
    record.playerBaseDamage = 100;
    record.delayAttackSpeedTime = 0.3f;
    record.speedPlayerBullet = 12;
    record.isCrossShot = true;
    record.isBackShot = true;
    record.isVerticalShot = true;
    record.isMultipleShot = true;
    record.isDoubleBarrel = true;
    record.isFlamethrower = true;
    record.isPoisonShot = true;
    record.isFireShot = true;
    record.isIceShots = true;
    record.isFreezeShot = true;
    record.isChainShot = true;
    record.isDeathBlast = true;

    if (!StartMap(app)) {
        std::fprintf(stderr, "run_map: the run scene did not spawn the character\n");
        return 1;
    }
    render->SetDrawEveryFrame(false);
    double updateMs = RunPass(app);
    if (BenchTarget::TotalHits() == 0) {
        std::fprintf(stderr, "run_map: no shot hit a target; the measurement would be of an idle scene\n");
        return 1;
    }

    std::fprintf(stderr, "target_hits_first_pass=%ld flame_hits_first_pass=%ld\n", BenchTarget::TotalHits(),
                 BenchTarget::TotalFlameHits());
    BenchTarget::count = 0;  // the first map's targets go with its scene

    // The next map: same record, fresh scene.
    DataGame::LevelIdData(2);
    double t0 = NowMs();
    engine::SceneManager::Get().LoadScene("MainGame");
    app.Frame(kDt);
    double reloadMs = NowMs() - t0;
    app.Frame(kDt);
    if (!Player::Instance) {
        std::fprintf(stderr, "run_map: the reloaded scene did not spawn the character\n");
        return 1;
    }
    PlaceTargets();
    app.Frame(kDt);
    render->SetDrawEveryFrame(true);
    double fullMs = RunPass(app);

    std::printf("update_physics_ms_per_frame=%.3f render_ms_per_frame=%.3f reload_ms=%.2f\n", updateMs,
                fullMs > updateMs ? fullMs - updateMs : 0.0, reloadMs);
    std::printf("peak_memory_mb=%.1f\n", PeakMemoryMb());
    return 0;
}
