#pragma once
// The content check behind `shardfall --check-content`: reads the data files, builds every registered
// template once, and reads every map of the wave table, checking that each map agrees with its row of
// the table (start position, enemy count, shard kinds), that the character can walk and jump from its
// start to the exit gate, and that every enemy can be fought while the gate's barrier is still closed.
#include <ostream>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace engine {
class Scene;
}
class TiledMap;

struct ContentReport {
    std::vector<std::string> problems;  // one line each
    std::vector<std::string> notes;     // not faults (e.g. the angel is not built yet)
    int maps = 0;                       // maps read and checked
    int templates = 0;                  // templates built
};

// Can the character get from its start to the gate? A search over standing places on the map's level
// geometry, linked by walks and by jump and fall arcs computed with the character's own integrator
// (single jump, no wall jump, no perks).
class GateReach {
public:
    struct Result {
        bool startOnGround = false;  // the start position falls onto a floor
        bool reached = false;
        int standingPlaces = 0;      // walkable stretches visited
        std::string why;             // set when not reached
    };
    static Result Check(const TiledMap& map, engine::Vector2 start);
    // With the barrier closed, every enemy and spawner must be reachable or in a clear line of fire within
    // 12 units of a standing place the character can get to; otherwise the gate never opens. One line per
    // enemy or spawner that is not.
    static std::vector<std::string> CutOff(const TiledMap& map, engine::Vector2 start);
};

class ContentCheck {
public:
    // Everything, with the templates built in `scratch` (entities are destroyed again afterwards).
    static ContentReport Run(engine::Scene& scratch);
    // Prints one line per problem (and note), then "content ok: maps=N templates=T" when there are none.
    // Returns the exit code: 0 when all is well, 1 otherwise.
    static int Print(const ContentReport& report, std::ostream& out);

    // How much a template adds to the run's enemy count: its own weight plus that of the children it
    // leaves on removal. -1 when it is not registered or is not an enemy; `why` says which.
    static int EnemyWeight(const std::string& templateName, engine::Scene& scratch, std::string* why = nullptr);
    // The enemy count of a map: placed enemies once, spawners twice.
    static int MapEnemyCount(const TiledMap& map, engine::Scene& scratch, std::vector<std::string>& problems);
    // Resource name of a map of the wave table ("Wave1/Map0").
    static std::string MapName(int wave, int level);
};
