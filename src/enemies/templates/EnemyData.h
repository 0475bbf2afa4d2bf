#pragma once
// The enemy tuning table, assets/data/EnemyData.json: one entry per enemy template with its health,
// damage, speed, radii, shot interval, range and crit values. Every number is declared once in
// EnemyData::Fields() (name, range, meaning); loading, validation and docs/enemies.md come from it.
//
// The file is read strictly (every field present, no unknown key) and checked: a fault names the file,
// the entry and the field ("EnemyData.json: enemies[3].health: 0 is below 1").
#include <memory>
#include <string>
#include <vector>

// What `speed` and `range` mean depends on the movement the template has; docs/enemies.md lists it.
struct EnemyTuning {
    std::string name;         // the template's resource name, "Enemy/Walking"
    int health = 60;          // maximum health
    int damage = 30;          // contact damage and the damage of the enemy's bullets
    float speed = 1;          // walkers: walkSpeed (x step = units/s); flyers: units/s; chaser: push force
    float bodyRadius = 0.4f;  // collider radius, world units
    float scanRadius = 0.45f; // contact-damage circle radius (0: deals no contact damage)
    float shotInterval = 2;   // seconds between shot cycles of the shooter (0: it has none)
    float range = 0;          // pacing range / waypoint spread / wander half-size / detection radius
    float critChance = 0;     // the enemy-side crit chance, 0..1
    float critBonus = 0;      // the enemy-side crit bonus as a fraction of the hit

    template <typename V>
    void Visit(V& v) {
        v("name", name);
        v("health", health);
        v("damage", damage);
        v("speed", speed);
        v("bodyRadius", bodyRadius);
        v("scanRadius", scanRadius);
        v("shotInterval", shotInterval);
        v("range", range);
        v("critChance", critChance);
        v("critBonus", critBonus);
    }
};

struct EnemyDataFile {
    std::vector<EnemyTuning> enemies;

    template <typename V>
    void Visit(V& v) {
        v("enemies", enemies);
    }
};

class EnemyData {
public:
    static constexpr const char* kFile = "EnemyData.json";

    // One numeric field of the table: its checked range and its one-line meaning.
    struct Field {
        const char* name;
        double min, max;
        const char* meaning;
        double (*get)(const EnemyTuning&);
    };
    static const std::vector<Field>& Fields();

    // Parses and checks a file's text; throws RecordError naming the file, entry and field at fault.
    static EnemyDataFile Parse(const std::string& text);
    // Loads assets/data/EnemyData.json; one line per problem, empty when all is well.
    static std::vector<std::string> Check();

    // The shared table of the running app, read on first use. A file that fails its check is logged
    // as an error once and an empty table is used, so every template falls back as below.
    static const EnemyDataFile& Table();
    // The entry of a template; a name missing from the table logs an error once and gets the
    // construction defaults of EnemyTuning (health 60, damage 30), so the game still runs.
    static const EnemyTuning& Get(const std::string& name);

    // Tests: forget the loaded table (the next Table() reads the file again) or use a given one.
    static void Reset();
    static void Use(EnemyDataFile table);

private:
    static std::shared_ptr<EnemyDataFile>& Current();
};
