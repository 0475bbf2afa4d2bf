#include "app/ContentCheck.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <tuple>

#include <fmt/format.h>

#include "core/DataAssets.h"
#include "core/Tuning.h"
#include "enemies/core/Enemy.h"
#include "platform/Debug.h"
#include "platform/Entity.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "run/TiledMap.h"
#include "services/AdsSettings.h"
#include "services/GameSounds.h"

using engine::Vector2;

namespace {

// The character as the integrator moves it (see docs/movement.md): a 0.3 body counted from 0.225 above
// the floor (it stands higher on its legs, so the jump's reach is underestimated a little), take-off at 10 units/s, a pull of 20 units/s² plus up to 5 more after half a second in the
// air, 1.2 % drag per step in the air, a 10 units/s speed limit, and a third of the push in the air.
constexpr float kStep = 0.02f;
constexpr float kHalfWidth = 0.28f;
constexpr float kRest = 0.225f;  // centre above the floor while standing
constexpr float kHead = 0.3f;
constexpr float kTakeOff = 10;
constexpr float kPull = 20;
constexpr float kExtraPull = 10;      // × air time, up to kExtraPullTime
constexpr float kExtraPullTime = 0.5f;
constexpr float kAirDrag = 0.012f;
constexpr float kMaxSpeed = 10;
constexpr float kAirPush = 0.072f;    // units/s per step, joystick fully over
constexpr float kEps = 1e-3f;
constexpr float kSampleGap = 0.75f;
constexpr float kWalkStep = 0.1f;
constexpr float kFireRange = 12;  // how far a shot is counted on to hit

struct Box {
    float x0, x1, y0, y1;
    bool oneWay;
};

class Search {
public:
    // With `barrierClosed` the gate's barrier is a wall and the gate itself is never "reached": the search
    // then walks every standing place the character has before the fight is won.
    Search(const TiledMap& map, bool barrierClosed = false) {
        for (const MapSolid& s : map.solids) {
            Box b{1e9f, -1e9f, 1e9f, -1e9f, s.oneWay};
            for (const Vector2& p : s.points) {
                b.x0 = std::min(b.x0, p.x);
                b.x1 = std::max(b.x1, p.x);
                b.y0 = std::min(b.y0, p.y);
                b.y1 = std::max(b.y1, p.y);
            }
            boxes_.push_back(b);
        }
        if (map.gate) {
            gate_ = map.gate->position;
            reach_ = map.gate->scanRadius + kHead;
            if (barrierClosed) {
                reach_ = -1;
                if (map.gate->barrier) {
                    const Vector2 c = map.gate->position, h = map.gate->barrierSize * 0.5f;
                    boxes_.push_back({c.x - h.x, c.x + h.x, c.y - h.y, c.y + h.y, false});
                }
            }
        }
        floorLimit_ = -map.size.y / 2 - 2;
    }

    GateReach::Result Run(Vector2 start) {
        GateReach::Result r;
        if (Blocked(start.x, start.y)) {
            r.why = "the start position is inside the level geometry";
            return r;
        }
        Landing first = Fly(start.x, start.y, 0, 0, 0, false);
        if (first.gate) {
            r.startOnGround = true;
            r.reached = true;
            return r;
        }
        if (first.box < 0) {
            r.why = "the start position has no floor under it";
            return r;
        }
        r.startOnGround = true;
        std::deque<Landing> open{first};
        while (!open.empty()) {
            Landing at = open.front();
            open.pop_front();
            const bool known = std::any_of(seen_.begin(), seen_.end(), [&](const Seen& s) {
                return s.box == at.box && at.x >= s.lo - 0.2f && at.x <= s.hi + 0.2f;
            });
            if (known) continue;
            auto [lo, hi, loOpen, hiOpen] = Stretch(at);
            seen_.push_back({at.box, lo, hi});
            const float y = boxes_[at.box].y1 + kRest;
            ++r.standingPlaces;
            if (GateDistance(std::clamp(gate_.x, lo, hi), y) <= reach_) {
                r.reached = true;
                return r;
            }
            heights_.insert(std::lround(y * 100));
            std::vector<float> xs{lo, hi};
            for (float x = lo + kSampleGap; x < hi; x += kSampleGap) xs.push_back(x);
            for (float x : xs) {
                for (int dir : {-1, 1}) {
                    // Running speeds need a run-up on the same stretch behind the take-off point: the
                    // speed settles at 6 units/s with a time constant of 0.5 s, so 2 units/s takes 0.2
                    // units of running, 4 takes 1.3 and 5.5 takes 4.7.
                    const float behind = dir > 0 ? x - lo : hi - x;
                    for (float speed : {0.0f, 2.0f, 4.0f, 5.5f}) {
                        if ((speed >= 5.5f && behind < 5) || (speed >= 4 && behind < 1.5f) ||
                            (speed >= 2 && behind < 0.5f))
                            continue;
                        // A standing jump may drift or go straight up; a running one keeps steering.
                        for (int steer : {dir, 0}) {
                            if (speed > 0 && steer == 0) continue;
                            Landing l = Fly(x, y, dir * speed, kTakeOff, steer, true);
                            if (l.gate) {
                                r.reached = true;
                                return r;
                            }
                            if (l.box >= 0) open.push_back(l);
                        }
                    }
                }
            }
            // Walking off an open end.
            for (auto [x, dir, isOpen] : {std::tuple{lo, -1, loOpen}, std::tuple{hi, 1, hiOpen}}) {
                if (!isOpen) continue;
                for (float speed : {1.0f, 3.0f, 5.0f}) {
                    Landing l = Fly(x + dir * 0.05f, y, dir * speed, 0, dir, false);
                    if (l.gate) {
                        r.reached = true;
                        return r;
                    }
                    if (l.box >= 0) open.push_back(l);
                }
            }
        }
        std::string hs;
        for (long h : heights_) hs += (hs.empty() ? "" : ", ") + fmt::format("{:.2f}", h / 100.0f - kRest);
        r.why = fmt::format("the gate at ({:.2f}, {:.2f}) cannot be reached; floors reached at heights {}", gate_.x,
                            gate_.y, hs.empty() ? "none" : hs);
        return r;
    }

    // Sample points (body centre) along every stretch the last Run visited.
    std::vector<Vector2> StandingPoints() const {
        std::vector<Vector2> out;
        for (const Seen& s : seen_) {
            const float y = boxes_[s.box].y1 + kRest;
            for (float x = s.lo; x < s.hi; x += 0.5f) out.push_back({x, y});
            out.push_back({s.hi, y});
        }
        return out;
    }
    // No solid box crosses the segment; one-way platforms let shots through.
    bool LineClear(Vector2 a, Vector2 b) const {
        const Vector2 d = b - a;
        for (const Box& bx : boxes_) {
            if (bx.oneWay) continue;
            float t0 = 0, t1 = 1;
            bool miss = false;
            for (auto [o, dd, lo, hi] : {std::tuple{a.x, d.x, bx.x0 + kEps, bx.x1 - kEps},
                                         std::tuple{a.y, d.y, bx.y0 + kEps, bx.y1 - kEps}}) {
                if (std::fabs(dd) < 1e-9f) {
                    if (o <= lo || o >= hi) miss = true;
                    continue;
                }
                float ta = (lo - o) / dd, tb = (hi - o) / dd;
                if (ta > tb) std::swap(ta, tb);
                t0 = std::max(t0, ta);
                t1 = std::min(t1, tb);
            }
            if (!miss && t0 < t1) return false;
        }
        return true;
    }

private:
    struct Landing {
        int box = -1;
        float x = 0;
        bool gate = false;
    };

    bool Overlaps(const Box& b, float x, float y) const {
        return x + kHalfWidth > b.x0 + kEps && x - kHalfWidth < b.x1 - kEps && y + kHead > b.y0 + kEps &&
               y - kRest < b.y1 - kEps;
    }
    // One-way platforms too: the character's collision push works from every side, so it lands on them
    // but cannot jump up through them.
    bool Blocked(float x, float y) const {
        for (const Box& b : boxes_)
            if (Overlaps(b, x, y)) return true;
        return false;
    }
    float GateDistance(float x, float y) const {
        // The gate sweeps its circle 0.25 upwards.
        const float gy = std::clamp(y, gate_.y, gate_.y + 0.25f);
        return std::hypot(x - gate_.x, y - gy);
    }
    // A box whose top carries the body at x, at height top.
    bool Supported(float x, float top) const {
        for (const Box& b : boxes_)
            if (std::fabs(b.y1 - top) < kEps && x >= b.x0 - 0.1f && x <= b.x1 + 0.1f) return true;
        return false;
    }

    // The walkable stretch around a landing: where the body fits and has floor under it. "Open" ends
    // are where the floor ends (the character can walk off); closed ones are walls.
    std::tuple<float, float, bool, bool> Stretch(const Landing& at) const {
        const float top = boxes_[at.box].y1, y = top + kRest;
        float lo = at.x, hi = at.x;
        bool loOpen = false, hiOpen = false;
        while (true) {
            const float n = lo - kWalkStep;
            if (Blocked(n, y)) break;
            if (!Supported(n, top)) {
                loOpen = true;
                break;
            }
            lo = n;
        }
        while (true) {
            const float n = hi + kWalkStep;
            if (Blocked(n, y)) break;
            if (!Supported(n, top)) {
                hiOpen = true;
                break;
            }
            hi = n;
        }
        return {lo, hi, loOpen, hiOpen};
    }

    // One flight with the character's integrator, until it lands, touches the gate or leaves the map.
    Landing Fly(float x, float y, float vx, float vy, int steer, bool jumped) const {
        if (jumped) vx += 0.01f * vx;  // a ground jump keeps a little extra of the run
        float air = 0;
        for (int i = 0; i < 250; ++i) {
            air += kStep;
            vx += steer * kAirPush;
            vy -= kExtraPull * std::min(air, kExtraPullTime) * kStep;
            vx -= vx * kAirDrag;
            vy -= vy * kAirDrag;
            const float speed = std::hypot(vx, vy);
            if (speed > kMaxSpeed) {
                vx *= kMaxSpeed / speed;
                vy *= kMaxSpeed / speed;
            }
            vy -= kPull * kStep;
            // A wall takes the speed into it away (the push damps it); a ceiling stops the rise.
            const float nx = x + vx * kStep;
            if (Blocked(nx, y))
                vx = 0;
            else
                x = nx;
            const float ny = y + vy * kStep;
            if (vy <= 0) {
                int land = -1;
                float best = -1e9f;
                for (size_t b = 0; b < boxes_.size(); ++b) {
                    const Box& bx = boxes_[b];
                    if (x + kHalfWidth <= bx.x0 || x - kHalfWidth >= bx.x1) continue;
                    if (y - kRest >= bx.y1 - kEps && ny - kRest < bx.y1 && bx.y1 > best) {
                        best = bx.y1;
                        land = static_cast<int>(b);
                    }
                }
                if (land >= 0) {
                    // The centre may hang a little past the end of the top it landed on.
                    const Box& bx = boxes_[land];
                    return {land, std::clamp(x, bx.x0 - 0.1f, bx.x1 + 0.1f), false};
                }
                y = ny;
            } else if (Blocked(x, ny)) {
                vy = 0;
            } else {
                y = ny;
            }
            if (GateDistance(x, y) <= reach_) return {-1, x, true};
            if (y < floorLimit_) break;
        }
        return {};
    }

    std::vector<Box> boxes_;
    Vector2 gate_{1e9f, 1e9f};
    float reach_ = 0;
    float floorLimit_ = -20;
    struct Seen {
        int box;
        float lo, hi;
    };
    std::vector<Seen> seen_;
    std::set<long> heights_;
};

std::string Quote(const std::string& s) { return "'" + s + "'"; }

}  // namespace

GateReach::Result GateReach::Check(const TiledMap& map, Vector2 start) {
    if (!map.gate) return {false, false, 0, "the map has no gate"};
    return Search(map).Run(start);
}

std::vector<std::string> GateReach::CutOff(const TiledMap& map, Vector2 start) {
    std::vector<std::string> out;
    if (!map.gate) return out;
    Search search(map, true);
    search.Run(start);
    const std::vector<Vector2> stands = search.StandingPoints();
    auto check = [&](const char* what, const std::string& name, Vector2 at) {
        for (const Vector2& s : stands)
            if (std::hypot(at.x - s.x, at.y - s.y) <= kFireRange && search.LineClear(s, at)) return;
        out.push_back(fmt::format("{} {} at ({:.2f}, {:.2f}) can neither be reached nor shot at from within {} units "
                                  "while the barrier is closed",
                                  what, Quote(name), at.x, at.y, kFireRange));
    };
    for (const MapPlaced& p : map.placed)
        if (p.isEnemy) check("enemy", p.templateName, p.position);
    for (const MapSpawner& s : map.spawners) check("spawner of", s.enemySpawn, s.position);
    return out;
}

std::string ContentCheck::MapName(int wave, int level) {
    return "Wave" + std::to_string(wave + 1) + "/Map" + std::to_string(level);
}

int ContentCheck::EnemyWeight(const std::string& templateName, engine::Scene& scratch, std::string* why) {
    // Weights do not change while the app runs; maps name the same few templates many times.
    static std::map<std::string, int> cache;
    static std::map<std::string, std::string> reasons;
    if (auto it = cache.find(templateName); it != cache.end()) {
        if (why) *why = reasons[templateName];
        return it->second;
    }
    const engine::EntityTemplate* tpl = engine::Resources::FindTemplate(templateName);
    int weight = -1;
    std::string reason;
    if (!tpl) {
        reason = "enemy template " + Quote(templateName) + " is not registered";
    } else {
        engine::Entity* e = engine::Instantiate(tpl, engine::Vector3(-50, 50, 0), {}, nullptr, &scratch);
        Enemy* enemy = e ? e->GetComponent<Enemy>() : nullptr;
        if (!enemy) {
            reason = "template " + Quote(templateName) + " is placed as an enemy but has no Enemy component";
        } else {
            weight = enemy->plusEAmount;
            if (enemy->EnemyCanSpawnEnemy) {
                if (!enemy->enemykid) {
                    reason = "template " + Quote(templateName) + " spawns children but names no child template";
                    weight = -1;
                } else {
                    std::string kid;
                    const int k = EnemyWeight(enemy->enemykid->path, scratch, &kid);
                    if (k < 0) {
                        reason = kid;
                        weight = -1;
                    } else {
                        weight += 2 * k;
                    }
                }
            }
        }
        if (e) scratch.Destroy(e);
    }
    // Only known templates are remembered: a test may register a missing one later.
    if (tpl) {
        cache[templateName] = weight;
        reasons[templateName] = reason;
    }
    if (why) *why = reason;
    return weight;
}

int ContentCheck::MapEnemyCount(const TiledMap& map, engine::Scene& scratch, std::vector<std::string>& problems) {
    int count = 0;
    auto add = [&](const std::string& name, int times) {
        std::string why;
        const int w = EnemyWeight(name, scratch, &why);
        if (w < 0)
            problems.push_back("Map " + Quote(map.name) + ": " + why);
        else
            count += w * times;
    };
    for (const MapPlaced& p : map.placed)
        if (p.isEnemy) add(p.templateName, 1);
    for (const MapSpawner& s : map.spawners) add(s.enemySpawn, 2);
    return count;
}

namespace {

void CheckWaveTable(const WaveData& waves, std::vector<std::string>& problems) {
    for (size_t w = 0; w < waves.waveInfos.size(); ++w) {
        const WaveInfo& info = waves.waveInfos[w];
        const std::string at = "WaveData.json: waveInfos[" + std::to_string(w) + "]";
        const size_t n = info.ExpInLv.size();
        if (info.playerPos.size() != n || info.EnemyAmount.size() != n || info.imgType.size() != n)
            problems.push_back(at + ": ExpInLv, playerPos, EnemyAmount and imgType must have one entry per map (" +
                               std::to_string(n) + ", " + std::to_string(info.playerPos.size()) + ", " +
                               std::to_string(info.EnemyAmount.size()) + ", " +
                               std::to_string(info.imgType.size()) + ")");
        for (size_t i = 0; i < info.imgType.size(); ++i)
            if (info.imgType[i] < 0 || info.imgType[i] > 4)
                problems.push_back(at + ".imgType[" + std::to_string(i) + "]: " + std::to_string(info.imgType[i]) +
                                   " is not a shard kind (0..4)");
        // A run through the whole wave must not level up past the end of the experience table.
        float gained = 0, needed = 0;
        for (float e : info.ExpInLv) gained += e;
        for (size_t i = 0; i + 1 < info.ExpToPassLv.size(); ++i) needed += info.ExpToPassLv[i];
        if (gained >= needed)
            problems.push_back(at + ": the maps grant " + fmt::format("{}", gained) +
                               " experience, enough to level up past the end of ExpToPassLv");
    }
}

void CheckMap(const TiledMap& map, const WaveInfo& info, size_t level, engine::Scene& scratch,
              ContentReport& report, std::map<std::string, int>& unbuilt) {
    auto& problems = report.problems;
    const std::string at = "Map " + Quote(map.name);
    for (const std::string& w : map.warnings) problems.push_back(w);
    if (map.BGMid >= GameSounds::kIngameMusicCount)
        problems.push_back(at + ": music " + std::to_string(map.BGMid) + " is not one of the " +
                           std::to_string(GameSounds::kIngameMusicCount) + " in-game tunes");

    const int count = ContentCheck::MapEnemyCount(map, scratch, problems);
    if (level < info.EnemyAmount.size() && count != info.EnemyAmount[level])
        problems.push_back(at + ": the map counts " + std::to_string(count) + " enemies, the wave table says " +
                           std::to_string(info.EnemyAmount[level]));
    for (const MapPlaced& p : map.placed)
        if (!p.isEnemy && !engine::Resources::FindTemplate(p.templateName)) ++unbuilt[p.templateName];
    if (map.gate) {
        // Only a kill opens the barrier: a map without enemies must leave it out, one with enemies needs it.
        if (count == 0 && map.gate->barrier)
            problems.push_back(at + ": no enemies, so nothing would open the barrier; give the gate barrier=false");
        if (count > 0 && !map.gate->barrier)
            problems.push_back(at + ": the gate has no barrier, so the map can be left without the fight");
    }

    // Shards: the table's picture kinds are the kinds the maps drop; the first kind of the wave counts in
    // the first counter, any other in the second.
    if (level < info.imgType.size() && !info.imgType.empty()) {
        const int kind = info.imgType[level];
        auto checkDrop = [&](size_t s, bool has, bool second, TypeShardsDrop type, const std::string& drop,
                             const char* which) {
            if (!has) return;
            const std::string sp = at + ", spawner " + std::to_string(s) + " (" + which + " enemy)";
            if (static_cast<int>(type) != kind)
                problems.push_back(sp + ": drops shard kind " + std::to_string(static_cast<int>(type)) +
                                   ", the wave table shows " + std::to_string(kind) + " for this map");
            if (second != (static_cast<int>(type) != info.imgType[0]))
                problems.push_back(sp + ": isSecondItem does not match the wave's shard kinds");
            if (drop.empty() || !engine::Resources::FindTemplate(drop))
                problems.push_back(sp + ": the drop template " + Quote(drop) + " is not registered");
        };
        for (size_t s = 0; s < map.spawners.size(); ++s) {
            const MapSpawner& sp = map.spawners[s];
            checkDrop(s, sp.haveItem, sp.isSecondItem, sp.typeShardsDrop, sp.itemDrops, "first");
            checkDrop(s, sp.haveItem2, sp.isSecondItem2, sp.typeShardsDrop2, sp.itemDrops2, "second");
        }
    }

    if (level < info.playerPos.size()) {
        const engine::Vector3 p = info.playerPos[level];
        if (std::fabs(p.x) >= map.size.x / 2 || std::fabs(p.y) >= map.size.y / 2) {
            problems.push_back(at + ": the start position (" + fmt::format("{}, {}", p.x, p.y) +
                               ") is outside the map");
        } else {
            GateReach::Result r = GateReach::Check(map, {p.x, p.y});
            if (!r.reached) problems.push_back(at + ": " + r.why);
            // The barrier only opens when the last enemy dies, so every one must be within the fight.
            else if (count > 0 && map.gate && map.gate->barrier)
                for (const std::string& c : GateReach::CutOff(map, {p.x, p.y})) problems.push_back(at + ": " + c);
        }
    }
}

}  // namespace

ContentReport ContentCheck::Run(engine::Scene& scratch) {
    ContentReport report;
    for (const std::string& p : DataAssets::CheckAll()) report.problems.push_back(p);
    for (const std::string& p : Tuning::CheckAll()) report.problems.push_back(p);
    {
        AdsSettings settings;
        std::vector<std::string> adProblems;
        AdsSettings::Load(settings, adProblems);
        for (const std::string& p : adProblems) report.problems.push_back(p);
    }

    // Every template once; a builder that throws or logs an error is a problem.
    std::vector<engine::Entity*> built;
    for (const std::string& path : engine::Resources::TemplatePaths()) {
        engine::LogCapture capture;
        try {
            if (engine::Entity* e = engine::Instantiate(engine::Resources::FindTemplate(path),
                                                        engine::Vector3(-50, 50, 0), {}, nullptr, &scratch))
                built.push_back(e);
            ++report.templates;
        } catch (const std::exception& ex) {
            report.problems.push_back("Template " + Quote(path) + ": " + ex.what());
        }
        for (const engine::LogLine& line : capture.Lines())
            if (line.level >= engine::LogLevel::Error) report.problems.push_back("Template " + Quote(path) + ": " + line.text);
    }
    for (engine::Entity* e : built) scratch.Destroy(e);

    std::shared_ptr<WaveData> waves;
    try {
        waves = DataAssets::Waves();
    } catch (const std::exception& ex) {
        report.problems.push_back(ex.what());
    }
    if (waves) {
        CheckWaveTable(*waves, report.problems);
        std::map<std::string, int> unbuilt;
        for (size_t w = 0; w < waves->waveInfos.size(); ++w) {
            const WaveInfo& info = waves->waveInfos[w];
            for (size_t level = 0; level < info.ExpInLv.size(); ++level) {
                const std::string name = MapName(static_cast<int>(w), static_cast<int>(level));
                std::string why;
                auto text = engine::Resources::LoadText(name, &why);
                if (!text) {
                    report.problems.push_back("Map " + Quote(name) + " cannot be loaded: " + why);
                    continue;
                }
                auto map = TiledMap::Parse(name, *text, why);
                if (!map) {
                    report.problems.push_back(why);
                    continue;
                }
                ++report.maps;
                CheckMap(*map, info, level, scratch, report, unbuilt);
            }
        }
        for (const auto& [name, n] : unbuilt)
            report.notes.push_back("template " + Quote(name) + " is not registered yet; " + std::to_string(n) +
                                   " maps place it and the loader skips it");
    }
    scratch.FlushDestroys();
    return report;
}

int ContentCheck::Print(const ContentReport& report, std::ostream& out) {
    for (const std::string& n : report.notes) out << "content note: " << n << "\n";
    for (const std::string& p : report.problems) out << p << "\n";
    if (!report.problems.empty()) return 1;
    out << "content ok: maps=" << report.maps << " templates=" << report.templates << "\n";
    return 0;
}
