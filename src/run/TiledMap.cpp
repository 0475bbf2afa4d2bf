/*
 * Turns a Tiled JSON map into an entity template in two stages. Parse reads the text through
 * Reader, whose checks throw MapError on bad input, and stores the result in world units in a
 * plain TiledMap; Build later creates the colliders, art, gate, enemies and spawners from that
 * data under a root entity. LoadTemplate joins the two: it returns a template already registered
 * under the name, or else loads, parses and registers a closure that calls Build. A fault found by
 * Parse stops the whole load, while an enemy template that Build cannot find is logged and costs
 * just that object.
 */
#include "run/TiledMap.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

#include "enemies/movement/PlatformController.h"
#include "platform/Debug.h"
#include "platform/FrameCost.h"
#include "platform/Entity.h"
#include "platform/Resources.h"
#include "platform/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PlatformEffector2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/ShapeRenderer.h"
#include "run/MapDetail.h"
#include "core/MapLayers.h"
#include "run/LevelArt.h"
#include "run/SpawnEnemy.h"
#include "run/WinGate.h"
#include "run/WinOpen.h"
#include "enemies/feedback/XMark.h"

using nlohmann::json;
using engine::Vector2;

namespace {

// Upper limits for the map's sides in tiles and for a tile's sides in pixels. Together they cap a
// map side at 1000 * 1024 = 1,024,000 pixels, which a float still holds exactly.
constexpr double kMaxTiles = 1000;
constexpr double kMaxTilePixels = 1024;

// A problem in the file; carries the full message.
struct MapError {
    std::string message;
};

// Checked access to the JSON document. Each getter tests type and range and ends in Fail when a
// value does not fit, so the parse loop can use the results without further tests. The fields at
// the end hold the place being read, and the loop must update them before it reads from a new
// layer or object, or the message would point at the previous one.
class Reader {
public:
    Reader(const std::string& mapName) : map_(mapName) {}

    // Adds the current place to the message, for example: Map 'Wave1/Map2', layer 'Things', object
    // 7 ('Door'): missing "x". An empty layer_ or a negative objectId_ leaves that part out.
    [[noreturn]] void Fail(const std::string& what) const {
        std::string where = "Map '" + map_ + "'";
        if (!layer_.empty()) where += ", layer '" + layer_ + "'";
        if (objectId_ >= 0) {
            where += ", object " + std::to_string(objectId_);
            if (!objectName_.empty()) where += " ('" + objectName_ + "')";
        }
        throw MapError{where + ": " + what};
    }
    // The same place for warnings, which do not throw. It prints the layer and the id without
    // testing them, so it is meant for use while an object is being read.
    std::string Where() const {
        return "Map '" + map_ + "', layer '" + layer_ + "', object " + std::to_string(objectId_) +
               (objectName_.empty() ? "" : " ('" + objectName_ + "')");
    }

    // A number within [lo, hi] (which keeps it finite).
    float Number(const json& j, const char* key, double lo, double hi,
                 std::optional<float> fallback = std::nullopt) const {
        auto it = j.find(key);
        // A missing key takes the fallback, which is not range-checked. A key that is present with
        // null is no number and fails.
        if (it == j.end()) {
            if (fallback) return *fallback;
            Fail(std::string("missing \"") + key + "\"");
        }
        if (!it->is_number()) Fail(std::string("\"") + key + "\" must be a number");
        const double v = it->get<double>();
        if (!std::isfinite(v)) Fail(std::string("\"") + key + "\" is not finite");
        // The range is tested on the double, before the cast to float could round or overflow the
        // value.
        if (!(v >= lo && v <= hi)) Fail(fmt::format("\"{}\" is {}, outside {} to {}", key, v, lo, hi));
        return static_cast<float>(v);
    }
    // An optional string field of the object itself (not a custom property).
    std::string Text(const json& j, const char* key, const std::string& fallback = {}) const {
        auto it = j.find(key);
        // Null counts as missing here, unlike in Number and Flag.
        if (it == j.end() || it->is_null()) return fallback;
        if (!it->is_string()) Fail(std::string("\"") + key + "\" must be a string");
        return it->get<std::string>();
    }
    bool Flag(const json& j, const char* key) const {
        auto it = j.find(key);
        if (it == j.end()) return false;
        if (!it->is_boolean()) Fail(std::string("\"") + key + "\" must be true or false");
        return it->get<bool>();
    }
    // Tiled numbers its objects from 1; an id that is no whole number in range names nothing.
    int ObjectId(const json& o) {
        // Cleared first, so that a bad id is not reported under the previous object's number. The
        // new id is returned, and the caller stores it.
        objectId_ = -1;
        auto it = o.find("id");
        // An object without an id gets 0, which still counts as an object in messages because only
        // negative values are left out.
        if (it == o.end()) return 0;
        constexpr int kMax = std::numeric_limits<int>::max();
        // Compared as a double before any conversion: 1e300 or 2.5 must not be cast to an int.
        const double d = it->is_number() ? it->get<double>() : -1;
        if (!(d >= 0 && d <= kMax && d == std::floor(d)))
            Fail("\"id\" must be a whole number from 0 to " + std::to_string(kMax));
        return static_cast<int>(d);
    }

    // Custom properties as Tiled writes them: [{"name", "type", "value"}].
    const json* Property(const json& owner, const std::string& name) const {
        // Returns a pointer into the document, valid as long as the document lives, or null when
        // the property is absent. The first entry with the name wins, and entries behind it are
        // not looked at.
        auto it = owner.find("properties");
        if (it == owner.end()) return nullptr;
        if (!it->is_array()) Fail("\"properties\" must be a list");
        for (const json& p : *it) {
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("value"))
                Fail("a property needs a \"name\" and a \"value\"");
            if (p["name"].get<std::string>() == name) return &p["value"];
        }
        return nullptr;
    }
    bool Bool(const json& owner, const std::string& name, bool fallback) const {
        const json* v = Property(owner, name);
        if (!v) return fallback;
        if (!v->is_boolean()) Fail("property \"" + name + "\" must be a bool");
        return v->get<bool>();
    }
    float Float(const json& owner, const std::string& name, float fallback, float lo, float hi) const {
        const json* v = Property(owner, name);
        if (!v) return fallback;
        if (!v->is_number()) Fail("property \"" + name + "\" must be a number");
        const double f = v->get<double>();
        if (!(f >= lo && f <= hi))
            Fail(fmt::format("property \"{}\" is {}, outside {} to {}", name, f, lo, hi));
        return static_cast<float>(f);
    }
    int Int(const json& owner, const std::string& name, int fallback, int lo, int hi) const {
        const json* v = Property(owner, name);
        if (!v) return fallback;
        // A value written as 3.0 is refused too, since the JSON library stores it as a
        // floating-point number.
        if (!v->is_number_integer()) Fail("property \"" + name + "\" must be an integer");
        // Read wide: a value past the int range must not wrap into the allowed one.
        const bool huge = v->is_number_unsigned() &&
                          v->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
        // Read straight into an int, 4294967299 (2^32 + 3) would typically turn into 3 and pass a
        // range of 0 to 4. The huge test comes first because an unsigned value past the int64
        // range would wrap in the same way.
        const bool inRange = !huge && v->get<int64_t>() >= lo && v->get<int64_t>() <= hi;
        if (!inRange) Fail(fmt::format("property \"{}\" is {}, outside {} to {}", name, v->dump(), lo, hi));
        return static_cast<int>(v->get<int64_t>());
    }
    std::string String(const json& owner, const std::string& name, bool required) const {
        const json* v = Property(owner, name);
        if (!v) {
            if (required) Fail("needs the property \"" + name + "\"");
            return {};
        }
        if (!v->is_string()) Fail("property \"" + name + "\" must be a string");
        std::string s = v->get<std::string>();
        if (required && s.empty()) Fail("property \"" + name + "\" is empty");
        // These strings serve as names for resource lookups, so anything that is not a safe
        // relative path is refused here. An optional property may be empty, which means the same
        // as absent.
        if (!s.empty() && !engine::Resources::IsSafeRelativePath(s))
            Fail("property \"" + name + "\" is not a resource name: '" + s + "'");
        return s;
    }

    std::string map_;
    std::string layer_;
    int objectId_ = -1;
    std::string objectName_;
};

// Shoelace formula: sums the cross products of neighbouring corners, with the modulo joining the
// last corner to the first. The result is twice the area, and its sign gives the winding; a 2 by 1
// rectangle yields 4 or -4. Callers that just want the size must take the absolute value.
float Signed2xArea(const std::vector<Vector2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vector2& u = p[i];
        const Vector2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a;
}

}  // namespace

// Returns the map, or null with error filled in. Exceptions do not leave the function through the
// parsing code: MapError already carries the full message, and other standard exceptions are
// wrapped with the map's name. On success error is left untouched, and doubtful but harmless
// content ends up in the map's warnings.
std::shared_ptr<TiledMap> TiledMap::Parse(const std::string& mapName, const std::string& text, std::string& error) {
    Reader r(mapName);
    auto map = std::make_shared<TiledMap>();
    map->name = mapName;
    try {
        json doc;
        try {
            doc = json::parse(text);
        } catch (const json::exception& e) {  // syntax, and numbers past the double range (1e999)
            r.Fail(std::string("not valid JSON: ") + e.what());
        }
        if (!doc.is_object()) r.Fail("the file is not a Tiled map object");
        // The key may be missing; a wrong value is what gets refused.
        if (doc.contains("type") && doc["type"] != "map") r.Fail("\"type\" is not \"map\"");
        if (r.Flag(doc, "infinite")) r.Fail("infinite maps are not supported");
        // Sizes a level can have: anything smaller or larger ends in coordinates physics cannot use
        // (a tile width of 1e-40 makes every position infinite).
        const float w = r.Number(doc, "width", 1, kMaxTiles), h = r.Number(doc, "height", 1, kMaxTiles);
        const float tw = r.Number(doc, "tilewidth", 1, kMaxTilePixels);
        const float th = r.Number(doc, "tileheight", 1, kMaxTilePixels);
        // Objects may lie a little outside the map (a wall beyond the edge), not anywhere at all.
        const double pw = static_cast<double>(w) * tw, ph = static_cast<double>(h) * th;
        map->size = {w, h};
        map->BGMid = r.Int(doc, "music", 0, 0, 1000);
        map->background = r.String(doc, "background", false);
        // The look found here is dropped, as the call just proves that the name is known. Build
        // resolves the stored name again.
        if (LevelLook look; !map->background.empty() && !level_pictures::LookFromName(map->background, look))
            r.Fail("property \"background\" is '" + map->background + "', not one of forest, desert, ice, lava, void");
        // By default the camera bounds are the whole map, given by the lower left corner and the
        // size: a 32 by 18 map gives (-16, -9, 32, 18). A Confiner object replaces them.
        map->confiner = engine::Rect(-w / 2, -h / 2, w, h);
        // Tiled pixels (y down, origin top left) to world units (y up, centre at the origin).
        auto toWorld = [&](float px, float py) { return Vector2(px / tw - w / 2, h / 2 - py / th); };

        auto layers = doc.find("layers");
        if (layers == doc.end() || !layers->is_array()) r.Fail("missing the \"layers\" list");
        for (const json& layer : *layers) {
            if (!layer.is_object()) r.Fail("a layer is not an object");
            // The object fields are reset for each layer, so a fault in the layer itself is not
            // blamed on the last object of the layer before.
            r.objectId_ = -1;
            r.objectName_.clear();
            // Set before the name is read: if the name is not a string, Fail would otherwise
            // report the previous layer.
            r.layer_ = "(unnamed)";
            r.layer_ = r.Text(layer, "name", "(unnamed)");
            if (r.Text(layer, "type") != "objectgroup") continue;  // tiles and images: looks only
            const bool layerOneWay = r.Bool(layer, "oneWay", false);
            auto objects = layer.find("objects");
            if (objects == layer.end() || !objects->is_array()) r.Fail("missing the \"objects\" list");
            for (const json& o : *objects) {
                if (!o.is_object()) r.Fail("an object is not an object");
                // The name is cleared before the id is read and filled in after the id is stored,
                // so a failure at any of these steps never mixes two objects.
                r.objectName_.clear();
                const int id = r.ObjectId(o);
                r.objectId_ = id;
                r.objectName_ = r.Text(o, "name");
                // Tiled 1.9 writes "class", older versions "type".
                std::string type = r.Text(o, "type");
                if (type.empty()) type = r.Text(o, "class");
                // Positions may lie up to one map size outside on either side: with a map 512
                // pixels wide, x runs from -512 to 1024.
                const float x = r.Number(o, "x", -pw, 2 * pw), y = r.Number(o, "y", -ph, 2 * ph);
                const float ow = r.Number(o, "width", 0, 2 * pw, 0.0f),
                            oh = r.Number(o, "height", 0, 2 * ph, 0.0f);
                const float rot = r.Number(o, "rotation", -360, 360, 0.0f);
                // An object without a size counts as a point even when the flag is missing.
                // Polygons are excepted, because their extent is in their points and not in width
                // and height.
                const bool isPoint = r.Flag(o, "point") || (ow == 0 && oh == 0 && !o.contains("polygon"));
                // Centre for entities: a point's own place, a rectangle's middle.
                const Vector2 centre = isPoint ? toWorld(x, y) : toWorld(x + ow / 2, y + oh / 2);

                // An object without a type is level geometry, so plain rectangles drawn in the
                // editor become ground.
                if (type.empty() || type == "Solid" || type == "Platform") {
                    MapSolid s;
                    s.name = r.objectName_;
                    // The object's own property comes first; the layer's setting and the type
                    // "Platform" are just the default. A "Platform" with oneWay false is therefore
                    // solid from all sides.
                    s.oneWay = r.Bool(o, "oneWay", layerOneWay || type == "Platform");
                    s.tag = r.String(o, "tag", false);
                    if (s.tag.empty()) s.tag = s.oneWay ? "Platform" : "Ground";
                    std::vector<Vector2> local;  // Tiled pixels relative to the object's origin
                    if (auto poly = o.find("polygon"); poly != o.end()) {
                        if (!poly->is_array() || poly->size() < 3) r.Fail("a polygon needs at least 3 points");
                        for (const json& p : *poly) {
                            if (!p.is_object())
                                r.Fail("a polygon point must be an object with \"x\" and \"y\"");
                            local.emplace_back(r.Number(p, "x", -2 * pw, 2 * pw),
                                               r.Number(p, "y", -2 * ph, 2 * ph));
                        }
                    } else if (o.contains("polyline") || o.contains("ellipse") || o.contains("text")) {
                        r.Fail("level geometry must be a rectangle or a polygon");
                    } else {
                        if (ow <= 0 || oh <= 0) r.Fail("a solid rectangle needs a positive width and height");
                        local = {{0, 0}, {ow, 0}, {ow, oh}, {0, oh}};
                        // A rotated rectangle is kept as a polygon, because a box is stored as
                        // centre and size and has no place for an angle.
                        s.isBox = rot == 0;
                    }
                    // In pixel space y points down, so this rotation looks clockwise on screen: at
                    // 90 degrees the local point (32, 0) lands 32 pixels below the object's
                    // origin. Rotating before toWorld also keeps the angle right when tiles are
                    // not square.
                    const float rad = rot * 3.14159265f / 180.0f, c = std::cos(rad), sn = std::sin(rad);
                    for (const Vector2& p : local)  // Tiled turns clockwise about the object's origin
                        s.points.push_back(toWorld(x + p.x * c - p.y * sn, y + p.x * sn + p.y * c));
                    // Catches points on one line, and also outlines whose loops cancel each other
                    // out. The limit applies to twice the area, in square tiles.
                    if (std::fabs(Signed2xArea(s.points)) < 1e-4f) r.Fail("the outline has no area");
                    if (s.isBox) {
                        // With 16-pixel tiles on a 32 by 18 map, a 32 by 16 pixel rectangle at (0,
                        // 0) has its middle at pixel (16, 8), which gives the centre (-15, 8.5)
                        // and the size 2 by 1.
                        s.center = toWorld(x + ow / 2, y + oh / 2);
                        s.size = {ow / tw, oh / th};
                    }
                    map->solids.push_back(std::move(s));
                } else if (type == "Gate") {
                    if (map->gate) r.Fail("a map has one gate; this is the second");
                    MapGate g;
                    g.position = centre;
                    // A point gate keeps the default barrier size of MapGate.
                    if (!isPoint) g.barrierSize = {ow / tw, oh / th};
                    g.scanRadius = r.Float(o, "scanRadius", g.scanRadius, 0.05f, 10.0f);
                    g.barrier = r.Bool(o, "barrier", true);
                    // The scan circle and the barrier share one centre, so the circle's diameter
                    // has to stay below the shorter side: a 2 by 3 barrier takes a radius below 1.
                    // This is checked even when the barrier is turned off.
                    if (g.scanRadius * 2 >= std::min(g.barrierSize.x, g.barrierSize.y))
                        r.Fail("the gate's scanRadius must fit inside its barrier");
                    map->gate = g;
                } else if (type == "Spawner") {
                    MapSpawner s;
                    s.position = centre;
                    // Here the name just has to be present and well formed. Whether a template
                    // with that name exists is found out in Build.
                    s.enemySpawn = r.String(o, "enemy", true);
                    s.timeSpawnNext = r.Float(o, "timeSpawnNext", s.timeSpawnNext, 0, 600);
                    s.haveItem = r.Bool(o, "haveItem", false);
                    s.isSecondItem = r.Bool(o, "isSecondItem", false);
                    // The range 0 to 4 is enforced before the cast, so a number from the file
                    // cannot become an arbitrary enum value.
                    s.typeShardsDrop = static_cast<TypeShardsDrop>(r.Int(o, "typeShardsDrop", 0, 0, 4));
                    s.itemDrops = r.String(o, "itemDrops", false);
                    s.haveItem2 = r.Bool(o, "haveItem2", false);
                    s.isSecondItem2 = r.Bool(o, "isSecondItem2", false);
                    s.typeShardsDrop2 = static_cast<TypeShardsDrop>(r.Int(o, "typeShardsDrop2", 0, 0, 4));
                    s.itemDrops2 = r.String(o, "itemDrops2", false);
                    map->spawners.push_back(std::move(s));
                } else if (type == "Enemy" || type == "Entity") {
                    // Both types are stored alike; the last field decides in Build whether the
                    // entity goes under the enemy holder. The id is kept for messages at that
                    // point, when the Reader is gone.
                    map->placed.push_back({r.objectId_, r.String(o, "template", true), centre, type == "Enemy"});
                } else if (type == "XMark") {
                    map->marks.push_back(centre);
                } else if (type == "Decor") {
                    MapDecor d;
                    d.kind = r.String(o, "kind", true);
                    if (!level_pictures::IsDecorKind(d.kind)) {
                        std::string known;
                        for (const std::string& k : level_pictures::DecorKinds()) known += (known.empty() ? "" : ", ") + k;
                        r.Fail("decoration kind '" + d.kind + "' is not one of " + known);
                    }
                    if (!isPoint) d.size = {ow / tw, oh / th};
                    if (d.size.x <= 0 || d.size.y <= 0 || d.size.x > 8 || d.size.y > 8)
                        r.Fail("a decoration is a point or a rectangle up to 8 tiles across");
                    // A point stands on its place; a rectangle on its bottom edge.
                    d.foot = isPoint ? centre : toWorld(x + ow / 2, y + oh);
                    d.flip = r.Bool(o, "flip", false);
                    // The map is centred on the origin, so half its size is the limit on either
                    // side; a foot exactly on the edge is accepted.
                    if (std::fabs(d.foot.x) > w / 2 || std::fabs(d.foot.y) > h / 2)
                        r.Fail("a decoration must stand inside the map");
                    map->decor.push_back(std::move(d));
                } else if (type == "Confiner") {
                    if (isPoint || ow <= 0 || oh <= 0 || rot != 0)
                        r.Fail("the camera bounds must be an unrotated rectangle");
                    // Tiled's y grows downwards, so the rectangle's lower edge is at y + oh, and
                    // that corner becomes the minimum in world units.
                    const Vector2 lo = toWorld(x, y + oh);
                    map->confiner = engine::Rect(lo.x, lo.y, ow / tw, oh / th);
                } else {
                    // An unknown type costs just this object; the map stays playable and
                    // LoadTemplate logs the warning.
                    map->warnings.push_back(r.Where() + ": unknown entity type '" + type + "'; skipped");
                }
            }
        }
        // The missing gate concerns the whole map, so the place of the last object read must not
        // appear in the message.
        r.layer_.clear();
        r.objectId_ = -1;
        if (!map->gate) r.Fail("no object of type \"Gate\": the map has no way out");
    } catch (const MapError& e) {
        error = e.message;
        return nullptr;
    } catch (const std::exception& e) {
        // Every field above is read through a check; this is the net for anything they miss.
        error = "Map '" + mapName + "': unreadable content: " + e.what();
        return nullptr;
    }
    return map;
}

// Returns null on failure, with the message logged and copied to reason if the caller gave one.
// Failures are not remembered, so the next call tries again. The scene's preload step calls this
// ahead of time, which lets MapController::Start find the template already registered.
const engine::EntityTemplate* TiledMap::LoadTemplate(const std::string& mapName, std::string* reason) {
    if (const engine::EntityTemplate* t = engine::Resources::FindTemplate(mapName)) return t;
    engine::FrameCost::Scope cost(engine::Work::MapParse);
    std::string why;
    auto text = engine::Resources::LoadText(mapName, &why);
    if (!text) {
        why = "Map '" + mapName + "' cannot be loaded: " + why;
        engine::Debug::LogError(why);
        if (reason) *reason = why;
        return nullptr;
    }
    auto map = Parse(mapName, *text, why);
    if (!map) {
        engine::Debug::LogError(why);
        if (reason) *reason = why;
        return nullptr;
    }
    for (const std::string& w : map->warnings) engine::Debug::LogWarning(w);
    // The closure holds the shared pointer, which keeps the parsed map alive after this function
    // returns. Each instantiation then runs Build on the same data, so Build must not change it.
    engine::Resources::RegisterTemplate(mapName, [map](engine::Entity& root) { map->Build(root); });
    return engine::Resources::FindTemplate(mapName);
}

namespace {

engine::Entity* Child(engine::Entity& parent, const std::string& name, Vector2 at) {
    engine::Entity* e = parent.CreateChild(name);
    e->transform().SetLocalPosition(engine::Vector3(at.x, at.y, 0));
    return e;
}

// Draw order of the level's looks: the backdrop behind everything, the ground behind the actors.
constexpr int kBackdropOrder = -1000;
constexpr int kGroundOrder = -100;
constexpr int kGateOrder = -80;

}  // namespace

// Fills an empty root from the parsed data. MapDetail is added first because the later steps hand
// it the colliders, bounds, gate and enemy holder, which it passes on to the run when it wakes and
// starts.
void TiledMap::Build(engine::Entity& root) const {
    engine::FrameCost::Scope cost(engine::Work::MapBuild);
    MapLayers::EnsureNames();
    auto* detail = root.AddComponent<MapDetail>();
    detail->BGMid = BGMid;

    LevelLook levelLook = level_pictures::LookForMap(name);
    // The look derived from the map's name stands unless the file names a background; Parse has
    // already refused unknown names.
    if (!background.empty()) level_pictures::LookFromName(background, levelLook);
    // The art covers the whole map even when a Confiner object narrows the camera bounds.
    const engine::Rect mapRect(-size.x / 2, -size.y / 2, size.x, size.y);
    engine::Entity* art = root.CreateChild("LevelArt");
    auto* backdrop = art->AddComponent<LevelBackdrop>();
    backdrop->look = levelLook;
    backdrop->mapRect = mapRect;
    backdrop->sortingOrder = kBackdropOrder;
    auto* tiles = art->AddComponent<LevelTiles>();
    tiles->look = levelLook;
    tiles->mapRect = mapRect;
    tiles->sortingOrder = kGroundOrder;
    for (const MapSolid& s : solids) {
        LevelSolidLook l;
        l.points = s.points;
        l.isBox = s.isBox;
        if (s.isBox) l.box = engine::Rect(s.center.x - s.size.x / 2, s.center.y - s.size.y / 2, s.size.x, s.size.y);
        l.oneWay = s.oneWay;
        tiles->solids.push_back(std::move(l));
    }
    for (const MapDecor& d : decor) tiles->decor.push_back({d.kind, d.foot, d.size, d.flip});
    // An FNV-1a hash of the map's name, so the same map gets the same seed on each load. The cast
    // to an unsigned byte keeps characters above 127 from being sign-extended, and the
    // multiplication wraps by the rules of unsigned arithmetic.
    uint32_t seed = 2166136261u;
    for (char ch : name) seed = (seed ^ static_cast<uint8_t>(ch)) * 16777619u;
    // Without a gate, a point far outside any allowed map takes its place.
    tiles->ScatterDecor(seed, gate ? gate->position : engine::Vector2(1e6f, 1e6f));
    tiles->Refresh();

    engine::Entity* geometry = root.CreateChild("Geometry");
    // Counts named solids as well, so "Solid2" is the third solid in the file, whatever the first
    // two are called.
    int n = 0;
    for (const MapSolid& s : solids) {
        engine::Entity* e = geometry->CreateChild(s.name.empty() ? "Solid" + std::to_string(n) : s.name);
        ++n;
        e->SetLayer(MapLayers::kGround);
        e->SetTag(s.tag);
        engine::Collider2D* col = nullptr;
        if (s.isBox) {
            // A box puts its entity at the centre and gives the collider just a size. A polygon's
            // entity stays at the parent's origin, since its points are already in map
            // coordinates.
            e->transform().SetLocalPosition(engine::Vector3(s.center.x, s.center.y, 0));
            auto* box = e->AddComponent<engine::BoxCollider2D>();
            box->SetSize(s.size);
            col = box;
        } else {
            auto* poly = e->AddComponent<engine::PolygonCollider2D>();
            poly->SetPoints(s.points);
            col = poly;
        }
        if (s.oneWay) {
            e->AddComponent<engine::PlatformEffector2D>();
            col->SetUsedByEffector(true);
            // Pushing down on a one-way platform drops the character through it.
            e->AddComponent<PlatformController>()->layerMaskPlayer = 1 << MapLayers::kPlayer;
        }
        // Despite the list's name, full ground is added as well as one-way platforms.
        detail->listPlatformColl.push_back(col);
    }

    // The camera bounds: a closed outline the camera reads; not part of the physics.
    engine::Entity* conf = root.CreateChild("Confiner");
    auto* edge = conf->AddComponent<engine::EdgeCollider2D>();
    // The first corner is repeated at the end because an edge collider is an open chain and would
    // otherwise lack the fourth side.
    edge->SetPoints({{confiner.x, confiner.y},
                     {confiner.xMax(), confiner.y},
                     {confiner.xMax(), confiner.yMax()},
                     {confiner.x, confiner.yMax()},
                     {confiner.x, confiner.y}});
    edge->SetEnabled(false);
    detail->confiner = edge;

    GateArt* gateArt = nullptr;
    if (gate) {
        engine::Entity* g = Child(root, "WinGate", gate->position);
        auto* wg = g->AddComponent<WinGate>();
        wg->ScanRadius = gate->scanRadius;
        wg->playerLayerMask = 1 << MapLayers::kPlayer;
        gateArt = g->AddComponent<GateArt>();
        gateArt->look = levelLook;
        gateArt->size = gate->barrierSize;
        gateArt->startsOpen = !gate->barrier;
        gateArt->sortingOrder = kGateOrder;
        detail->winGate = engine::EntityRef(g);
        detail->winGatePos = engine::Vector3(gate->position.x, gate->position.y, 0);
    }
    // The wall is an entity of its own beside the gate, on the ground layer like the other solids.
    // A gate without a barrier skips this block, and its art starts open instead.
    if (gate && gate->barrier) {
        engine::Entity* barrier = Child(root, "WinOpen", gate->position);
        barrier->AddComponent<WinOpen>();
        engine::Entity* wall = barrier->CreateChild("Barrier");
        wall->SetLayer(MapLayers::kGround);
        auto* box = wall->AddComponent<engine::BoxCollider2D>();
        box->SetSize(gate->barrierSize);
        auto* field = wall->AddComponent<BarrierArt>();
        field->size = gate->barrierSize;
        field->sortingOrder = 1;
        if (gateArt) gateArt->barrier = barrier->ref();
    }

    // MapDetail::Start reads this holder's direct children as the level's enemies, so entities
    // that should not be listed there go under the root.
    engine::Entity* holder = root.CreateChild("Enemies");
    detail->enemyHolder = engine::EntityRef(holder);
    for (const MapPlaced& p : placed) {
        const engine::EntityTemplate* tpl = engine::Resources::FindTemplate(p.templateName);
        if (!tpl) {
            engine::Debug::LogError("Map '" + name + "', object " + std::to_string(p.objectId) + ": no template '" +
                                    p.templateName + "'; skipped");
            continue;
        }
        engine::Instantiate(tpl, engine::Vector3(p.position.x, p.position.y, 0), {},
                            p.isEnemy ? &holder->transform() : &root.transform());
    }

    n = 0;
    for (const MapSpawner& s : spawners) {
        engine::Entity* e = Child(root, "SpawnEnemy" + std::to_string(n++), s.position);
        auto* sp = e->AddComponent<SpawnEnemy>();
        // The spawner is kept even when the lookup gives null: its portal still flashes, and
        // SpawnEnemy::Take logs the missing template.
        sp->enemySpawn = engine::Resources::FindTemplate(s.enemySpawn);
        if (!sp->enemySpawn)
            engine::Debug::LogError("Map '" + name + "': spawner " + std::to_string(n - 1) + " names no template '" +
                                    s.enemySpawn + "'; it will spawn nothing");
        sp->timeSpawnNext = s.timeSpawnNext;
        sp->haveItem = s.haveItem;
        sp->isSecondItem = s.isSecondItem;
        sp->typeShardsDrop = s.typeShardsDrop;
        // An empty name means no drop template was set, so no lookup is made.
        sp->itemDrops = s.itemDrops.empty() ? nullptr : engine::Resources::FindTemplate(s.itemDrops);
        sp->haveItem2 = s.haveItem2;
        sp->isSecondItem2 = s.isSecondItem2;
        sp->typeShardsDrop2 = s.typeShardsDrop2;
        sp->itemDrops2 = s.itemDrops2.empty() ? nullptr : engine::Resources::FindTemplate(s.itemDrops2);
        engine::Entity* portal = e->CreateChild("Gate");
        auto* look = portal->AddComponent<engine::ShapeRenderer>();
        look->radius = 0.7f;
        look->color = engine::Color(0.75f, 0.4f, 1.0f, 0.6f);
        look->outlineColor = engine::Color(0.9f, 0.7f, 1.0f, 1);
        look->outlineWidth = 0.06f;
        // Must be set by the time SpawnEnemy::Awake runs, since that call hides the portal until
        // the first flash.
        sp->gate = engine::EntityRef(portal);
    }

    for (const Vector2& m : marks) {
        engine::Entity* e = Child(root, "XMark", m);
        e->AddComponent<XMark>();
        auto* look = e->AddComponent<engine::ShapeRenderer>();
        look->shape = engine::ShapeRenderer::Shape::Polygon;
        // Twelve corners trace an X that fits a 1 by 1 square: two at each arm's tip, and one in
        // each notch, 0.1 from the centre.
        look->SetPoints({{-0.5f, -0.4f}, {-0.4f, -0.5f}, {0, -0.1f}, {0.4f, -0.5f}, {0.5f, -0.4f}, {0.1f, 0},
                         {0.5f, 0.4f}, {0.4f, 0.5f}, {0, 0.1f}, {-0.4f, 0.5f}, {-0.5f, 0.4f}, {-0.1f, 0}});
        look->color = engine::Color(1, 0.3f, 0.3f, 1);
    }
}
