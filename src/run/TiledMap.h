#pragma once
// A map of the run read from a Tiled JSON file (.tmj): level geometry, the entities placed on it and the
// map's properties, checked once when read and then built into entities as often as the map is played.
// World units: one tile is one unit, y up, the map's centre at the origin.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GameEnums.h"
#include "platform/Math.h"

namespace engine {
class Entity;
struct EntityTemplate;
}  // namespace engine

struct MapSolid {
    std::string name;
    std::vector<engine::Vector2> points;  // world outline, counter-clockwise or not; at least 3 points
    bool isBox = false;                   // axis-aligned rectangle: a box collider
    engine::Vector2 center, size;         // of the box
    bool oneWay = false;                  // solid from above only
    std::string tag;
};

struct MapSpawner {
    engine::Vector2 position;
    std::string enemySpawn;
    float timeSpawnNext = 2;
    bool haveItem = false, isSecondItem = false;
    TypeShardsDrop typeShardsDrop = TypeShardsDrop::ShotGun;
    std::string itemDrops;
    bool haveItem2 = false, isSecondItem2 = false;
    TypeShardsDrop typeShardsDrop2 = TypeShardsDrop::ShotGun;
    std::string itemDrops2;
};

struct MapPlaced {  // an entity made from a template, e.g. an enemy
    int objectId = 0;
    std::string templateName;
    engine::Vector2 position;
    bool isEnemy = false;
};

struct MapDecor {  // a look only: no collider, no effect on the fight
    std::string kind;       // one of level_pictures::DecorKinds()
    engine::Vector2 foot;   // bottom centre, world
    engine::Vector2 size{1, 1};
    bool flip = false;
};

struct MapGate {
    engine::Vector2 position;
    engine::Vector2 barrierSize{1.5f, 2.5f};
    float scanRadius = 0.5f;
    bool barrier = true;  // false: open from the start (maps without a fight: the wave's start, the angel)
};

class TiledMap {
public:
    std::string name;
    engine::Vector2 size;  // world units
    int BGMid = 0;
    engine::Rect confiner;  // camera bounds (x, y: lower left corner)
    std::vector<MapSolid> solids;
    std::vector<MapSpawner> spawners;
    std::vector<MapPlaced> placed;
    std::vector<engine::Vector2> marks;
    std::optional<MapGate> gate;
    std::vector<MapDecor> decor;
    std::string background;  // the look's name ("forest", "desert", "ice", "lava", "void"); empty: the wave's
    std::vector<std::string> warnings;  // objects skipped (unknown types); the map still loads

    // Reads and checks a map. On failure returns nothing and sets `error` to a line naming the map and,
    // where there is one, the layer and object at fault.
    static std::shared_ptr<TiledMap> Parse(const std::string& mapName, const std::string& json, std::string& error);

    // The template for a map resource name ("Wave1/Map0"): one already registered, else the map file read,
    // checked and registered as a template. Logs the reason (also given in `why`) and returns nullptr
    // when the map is unusable.
    static const engine::EntityTemplate* LoadTemplate(const std::string& mapName, std::string* why = nullptr);

    // Builds the map's colliders and entities under `root`.
    void Build(engine::Entity& root) const;
};
