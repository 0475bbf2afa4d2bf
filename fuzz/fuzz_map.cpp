// The map reader: any text must either give a map whose geometry is finite and sane, which then builds
// into colliders and steps a physics frame without tripping Box2D, or be refused with a message that
// names the map. Anything escaping Parse, an abort in Box2D or undefined behaviour is a finding.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "platform/App.h"
#include "platform/Entity.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"
#include "run/TiledMap.h"

namespace {

engine::App& HeadlessApp() {
    static std::unique_ptr<engine::App> app = [] {
        ::setenv("SHARDFALL_DATA_DIR", fuzz_support::Scratch().path().c_str(), 1);
        engine::AppOptions o;
        o.headless = true;
        o.fixedDt = 1.0f / 60.0f;
        o.seedGiven = true;
        o.dataDir = fuzz_support::Scratch().path().string();
        auto a = std::make_unique<engine::App>(o);
        engine::SceneManager::Get().CreateEmptyActive("Fuzz");
        return a;
    }();
    return *app;
}

bool Sane(engine::Vector2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) < 1e6f && std::fabs(p.y) < 1e6f;
}

void CheckGeometry(const TiledMap& m) {
    if (!Sane(m.size) || !(m.size.x > 0) || !(m.size.y > 0)) fuzz_support::Violated("map size");
    if (!Sane({m.confiner.x, m.confiner.y}) || !Sane({m.confiner.width, m.confiner.height}))
        fuzz_support::Violated("camera bounds");
    for (const MapSolid& s : m.solids) {
        if (s.points.size() < 3) fuzz_support::Violated("solid with fewer than 3 points");
        for (const engine::Vector2& p : s.points)
            if (!Sane(p)) fuzz_support::Violated("solid point not finite");
        if (s.isBox && (!Sane(s.center) || !Sane(s.size) || !(s.size.x > 0) || !(s.size.y > 0)))
            fuzz_support::Violated("box solid");
    }
    for (const MapSpawner& s : m.spawners)
        if (!Sane(s.position) || !std::isfinite(s.timeSpawnNext)) fuzz_support::Violated("spawner");
    for (const MapPlaced& p : m.placed)
        if (!Sane(p.position)) fuzz_support::Violated("placed entity");
    for (const engine::Vector2& p : m.marks)
        if (!Sane(p)) fuzz_support::Violated("mark");
    if (!m.gate) fuzz_support::Violated("a map without a gate was accepted");
    if (!Sane(m.gate->position) || !Sane(m.gate->barrierSize) || !std::isfinite(m.gate->scanRadius))
        fuzz_support::Violated("gate");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::QuietLog();
    engine::App& app = HeadlessApp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::shared_ptr<TiledMap> map = TiledMap::Parse("Fuzz/Map", text, error);
    if (!map) {
        if (error.find("Map 'Fuzz/Map'") == std::string::npos)
            fuzz_support::Violated("error does not name the map");
        return 0;
    }
    CheckGeometry(*map);
    // Build it as a run would, in a scene of its own, and let Box2D see it for one step. Ending the scene
    // within the input keeps allocations and frees even, so libFuzzer's leak check only runs for real
    // leaks.
    engine::Scene& scene = engine::SceneManager::Get().CreateEmptyActive("Fuzz");
    engine::Entity* root = scene.CreateEntity("Map");
    map->Build(*root);
    app.Frame(1.0f / 60.0f);
    engine::SceneManager::Get().CreateEmptyActive("Between");
    return 0;
}
