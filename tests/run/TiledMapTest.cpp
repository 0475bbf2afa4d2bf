/*
 * Checks the way from a map's JSON text to a live entity tree. The parse tests start from one
 * small valid map, change a fresh copy of it and hand the text to TiledMap::Parse, which returns
 * null with an error for a bad map, or a map whose fields and warnings are then compared. The
 * build tests need a running app: they load a template by name, instantiate it and look for the
 * expected children and components.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/Resources.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PlatformEffector2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "run/MapDetail.h"
#include "run/TiledMap.h"
#include "run/WinGate.h"
#include "run/WinOpen.h"
#include "support/TestApp.h"

using nlohmann::json;

namespace {

// Makes one map object in pixels, with x and y at its top left corner. Entities that are just a
// place, such as spawners, pass 0 for width and height.
json Rect(int id, const char* name, const char* type, float x, float y, float w, float h) {
    return {{"id", id}, {"name", name}, {"type", type}, {"x", x}, {"y", y}, {"width", w}, {"height", h}};
}

// A small valid map: a floor and a gate.
json SmallMap() {
    // The map is 320 by 192 pixels, and the floor fills its bottom tile row. The cases below reach
    // the floor as object 0 and the gate as object 1, so a new object belongs after these two.
    return {{"type", "map"},
            {"width", 10},
            {"height", 6},
            {"tilewidth", 32},
            {"tileheight", 32},
            {"layers",
             {{{"name", "Geometry"},
               {"type", "objectgroup"},
               {"objects", {Rect(1, "floor", "", 0, 160, 320, 32), Rect(2, "exit", "Gate", 256, 96, 48, 64)}}}}}};
}

}  // namespace

// Each bad map must be refused with an error that lets a map's author find the spot: the map's
// name, the layer, the object's id and name, or the field, as far as the case lists them.
TEST(TiledMapParse, ErrorsNameTheMapAndTheObject) {
    struct Case {
        const char* what;
        // Changes a valid map in one respect. Null means there is no document to change, and the
        // loop uses its broken text instead.
        std::function<void(json&)> spoil;
        // Pieces that must all occur in the error, in whatever order; the wording between them is
        // free.
        std::vector<std::string> mentions;
        // Where JSON itself cannot say it: the first "424242" of the spoiled text becomes this.
        const char* rawNumber = nullptr;
    };
    // The return type is spelled out because a lambda would otherwise return a copy, and the
    // changes would not reach the document.
    auto objs = [](json& d) -> json& { return d["layers"][0]["objects"]; };
    auto layer = [](json& d) -> json& { return d["layers"][0]; };
    // Apart from the broken text, each row breaks one thing and leaves the rest valid, so the
    // error can only come from that change. A row that broke two would depend on which check runs
    // first.
    const std::vector<Case> cases = {
        {"not json", nullptr, {"Map 'Test/Small'", "not valid JSON"}},
        {"no layers", [](json& d) { d.erase("layers"); }, {"Map 'Test/Small'", "\"layers\""}},
        {"flat rectangle", [&](json& d) { objs(d)[0]["height"] = 0; }, {"object 1 ('floor')", "positive width"}},
        {"two-point polygon",
         [&](json& d) { objs(d)[0]["polygon"] = json::array({{{"x", 0}, {"y", 0}}, {{"x", 5}, {"y", 0}}}); },
         {"layer 'Geometry'", "object 1 ('floor')", "at least 3 points"}},
        {"second gate", [&](json& d) { objs(d).push_back(Rect(3, "exit2", "Gate", 0, 0, 48, 64)); },
         {"object 3 ('exit2')", "second"}},
        {"no gate", [&](json& d) { objs(d).erase(1); }, {"Map 'Test/Small'", "no object of type \"Gate\""}},
        {"bool written as a string",
         [&](json& d) { objs(d)[0]["properties"] = {{{"name", "oneWay"}, {"type", "string"}, {"value", "yes"}}}; },
         {"object 1 ('floor')", "\"oneWay\" must be a bool"}},
        {"spawner without an enemy", [&](json& d) { objs(d).push_back(Rect(4, "portal", "Spawner", 10, 10, 0, 0)); },
         {"object 4 ('portal')", "\"enemy\""}},
        {"path outside the resources",
         [&](json& d) {
             // The enemy is given here, unlike in the row above, so the error has to be about the
             // form of the name and not about a missing property.
             json s = Rect(5, "portal", "Spawner", 10, 10, 0, 0);
             s["properties"] = {{{"name", "enemy"}, {"type", "string"}, {"value", "../../etc/passwd"}}};
             objs(d).push_back(s);
         },
         {"object 5 ('portal')", "not a resource name"}},
        {"decoration of an unknown kind",
         [&](json& d) {
             // The error must repeat the unknown kind and also offer a known one: "grass" is a
             // kind that the decoration test below loads.
             json o = Rect(6, "statue", "Decor", 40, 150, 0, 0);
             o["properties"] = {{{"name", "kind"}, {"type", "string"}, {"value", "statue"}}};
             objs(d).push_back(o);
         },
         {"object 6 ('statue')", "'statue'", "grass"}},
        {"decoration without a kind", [&](json& d) { objs(d).push_back(Rect(7, "tuft", "Decor", 40, 150, 0, 0)); },
         {"object 7 ('tuft')", "\"kind\""}},
        {"unknown background",
         [&](json& d) { d["properties"] = {{{"name", "background"}, {"type", "string"}, {"value", "jungle"}}}; },
         {"Map 'Test/Small'", "'jungle'", "forest"}},
        {"gate circle wider than its barrier",
         [&](json& d) { objs(d)[1]["properties"] = {{{"name", "scanRadius"}, {"type", "float"}, {"value", 2.0}}}; },
         {"object 2 ('exit')", "scanRadius"}},
        // Fields of the wrong type, and numbers no map can hold: each is the file's fault, named.
        {"a list for a layer's type", [&](json& d) { layer(d)["type"] = json::array(); },
         {"layer 'Geometry'", "\"type\" must be a string"}},
        {"a number for a layer's name", [&](json& d) { layer(d)["name"] = 7; }, {"\"name\" must be a string"}},
        {"an object for an object's name", [&](json& d) { objs(d)[0]["name"] = json::object(); },
         {"layer 'Geometry'", "object 1", "\"name\" must be a string"}},
        {"a number for an object's class", [&](json& d) { objs(d)[0]["class"] = 3; }, {"\"class\" must be a string"}},
        {"a string for point", [&](json& d) { objs(d)[1]["point"] = "yes"; },
         {"object 2 ('exit')", "\"point\" must be true or false"}},
        {"a string for infinite", [](json& d) { d["infinite"] = "no"; }, {"\"infinite\" must be true or false"}},
        {"a number past the double range", [&](json& d) { objs(d)[0]["x"] = 424242; }, {"not valid JSON"}, "1e999"},
        {"a tile width that makes every place infinite", [](json& d) { d["tilewidth"] = 424242; },
         {"Map 'Test/Small'", "\"tilewidth\"", "outside 1 to 1024"}, "1e-40"},
        {"a tile height of zero", [](json& d) { d["tileheight"] = 0; }, {"\"tileheight\"", "outside"}},
        {"a map a million tiles wide", [](json& d) { d["width"] = 1e6; }, {"\"width\"", "outside 1 to 1000"}},
        {"a place far outside the map", [&](json& d) { objs(d)[0]["x"] = 1e30; },
         {"object 1 ('floor')", "\"x\"", "outside"}},
        {"a rectangle wider than physics can take", [&](json& d) { objs(d)[0]["width"] = 3e38; },
         {"object 1 ('floor')", "\"width\"", "outside"}},
        {"an endless rotation", [&](json& d) { objs(d)[0]["rotation"] = 1e20; }, {"\"rotation\"", "outside"}},
        {"a polygon point far away",
         [&](json& d) {
             // Three points satisfy the minimum count, and 5e30 still fits a float, so neither the
             // count nor an overflow stops this polygon. It takes a range check on each point.
             objs(d)[0]["polygon"] = json::array({{{"x", 0}, {"y", 0}}, {{"x", 5e30}, {"y", 0}}, {{"x", 0}, {"y", 5}}});
         },
         {"object 1 ('floor')", "\"x\"", "outside"}},
        {"a polygon point that is no object",
         [&](json& d) { objs(d)[0]["polygon"] = json::array({1, 2, 3}); },
         {"object 1 ('floor')", "polygon point"}},
        {"a huge float object id", [&](json& d) { objs(d)[0]["id"] = 1e300; },
         {"layer 'Geometry'", "\"id\" must be a whole number"}},
        {"a negative object id", [&](json& d) { objs(d)[0]["id"] = -4; }, {"\"id\" must be a whole number"}},
        {"a fractional object id", [&](json& d) { objs(d)[0]["id"] = 2.5; }, {"\"id\" must be a whole number"}},
        {"an int property past the int range (it wrapped to 0)",
         [](json& d) { d["properties"] = {{{"name", "music"}, {"type", "int"}, {"value", 4294967296}}}; },
         {"property \"music\" is 4294967296, outside 0 to 1000"}},
        {"a float property past the float range",
         [&](json& d) { objs(d)[1]["properties"] = {{{"name", "scanRadius"}, {"type", "float"}, {"value", 1e300}}}; },
         {"object 2 ('exit')", "property \"scanRadius\"", "outside"}},
    };
    // The trace label tells which row failed. A map that parses by mistake ends the whole test at
    // the ASSERT, while a missing mention lets the later rows run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        // Cut off after the comma, so it is not valid JSON. It stays in use only for the row
        // without a change.
        std::string text = "{ \"type\": \"map\", ";
        if (c.spoil) {
            // Built anew for each row, so no change leaks into the next one.
            json d = SmallMap();
            c.spoil(d);
            text = d.dump();
        }
        // Swapped in after the dump, because a json value cannot carry 1e999: it is past the
        // double range. The row must have placed 424242, or find returns npos and replace throws.
        // With 1e-40 as tile width, pixel 320 would land at 3.2e42, more than a float can hold.
        if (c.rawNumber) text.replace(text.find("424242"), 6, c.rawNumber);
        ASSERT_EQ(TiledMap::Parse("Test/Small", text, error), nullptr);
        for (const std::string& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error;
    }
}

// An unknown type must not cost the player the map: it still loads, and the object turns into a
// warning with its id, name and type.
TEST(TiledMapParse, UnknownEntityTypesAreReportedAndSkipped) {
    json d = SmallMap();
    d["layers"][0]["objects"].push_back(Rect(9, "guardian", "Angel", 40, 40, 0, 0));
    std::string error;
    auto map = TiledMap::Parse("Test/Small", d.dump(), error);
    ASSERT_NE(map, nullptr) << error;
    // Exactly one, so the floor's empty type must not count as unknown.
    ASSERT_EQ(map->warnings.size(), 1u);
    EXPECT_NE(map->warnings[0].find("object 9 ('guardian')"), std::string::npos);
    EXPECT_NE(map->warnings[0].find("'Angel'"), std::string::npos);
}

TEST(TiledMapParse, DecorationsAndTheBackgroundAreLooksOnly) {
    json d = SmallMap();
    d["properties"] = {{{"name", "background"}, {"type", "string"}, {"value", "lava"}}};
    // A place without size, 64 pixels from the left and on the floor's top edge at pixel row 160.
    json point = Rect(8, "tuft", "Decor", 64, 160, 0, 0);
    point["properties"] = {{{"name", "kind"}, {"type", "string"}, {"value", "grass"}}};
    json box = Rect(9, "glow", "Decor", 96, 96, 64, 64);
    box["properties"] = {{{"name", "kind"}, {"type", "string"}, {"value", "crystal"}},
                         {{"name", "flip"}, {"type", "bool"}, {"value", true}}};
    // A second object layer, so this also shows that objects are read beyond the first one. The
    // order in the file, point then box, is the order the checks below index.
    d["layers"].push_back({{"name", "Decor"}, {"type", "objectgroup"}, {"objects", {point, box}}});
    std::string error;
    auto map = TiledMap::Parse("Test/Small", d.dump(), error);
    ASSERT_NE(map, nullptr) << error;
    EXPECT_EQ(map->background, "lava");
    EXPECT_EQ(map->solids.size(), 1u) << "decorations add no colliders";
    ASSERT_EQ(map->decor.size(), 2u);
    EXPECT_EQ(map->decor[0].kind, "grass");
    // Half the map's width, 5 units, comes off: 64 / 32 - 5 = -3. Rows count downward in the file
    // and upward in the world, so y is 3 - 160 / 32 = -2.
    EXPECT_FLOAT_EQ(map->decor[0].foot.x, 64.0f / 32 - 5);
    EXPECT_FLOAT_EQ(map->decor[0].foot.y, 3 - 160.0f / 32);
    EXPECT_FLOAT_EQ(map->decor[1].size.x, 2);
    // The box begins at row 96 and is 64 high, so its bottom is row 160, the same ground as the
    // tuft's.
    EXPECT_FLOAT_EQ(map->decor[1].foot.y, 3 - 160.0f / 32) << "a rectangle stands on its bottom edge";
    EXPECT_TRUE(map->decor[1].flip);
}

TEST(TiledMapParse, TiledPixelsBecomeWorldUnitsAroundTheCentre) {
    std::string error;
    auto map = TiledMap::Parse("Test/Small", SmallMap().dump(), error);
    ASSERT_NE(map, nullptr) << error;
    ASSERT_EQ(map->solids.size(), 1u);
    // 10 x 6 tiles centred on the origin: the floor's pixel row 160..192 is y -2..-3.
    EXPECT_TRUE(map->solids[0].isBox);
    EXPECT_FLOAT_EQ(map->solids[0].center.x, 0);
    EXPECT_FLOAT_EQ(map->solids[0].center.y, -2.5f);
    EXPECT_FLOAT_EQ(map->solids[0].size.x, 10);
    ASSERT_TRUE(map->gate);
    // The gate's position is its centre: x (256 + 24) / 32 - 5 = 3.75, y 3 - (96 + 32) / 32 = -1.
    EXPECT_FLOAT_EQ(map->gate->position.x, 3.75f);
    EXPECT_FLOAT_EQ(map->gate->position.y, -1);
    // The confiner spans the whole map, so its left edge is half of 10 tiles from the origin.
    EXPECT_FLOAT_EQ(map->confiner.x, -5);
    EXPECT_FLOAT_EQ(map->confiner.height, 6);
}

// Kept apart from TiledMapParse because GoogleTest does not allow TEST and TEST_F in one suite,
// and parsing needs no app.
class TiledMapBuild : public testing_support::AppFixture {};

TEST_F(TiledMapBuild, ArenaHasOneWayPlatformGateAndBarrier) {
    log().Clear();
    const engine::EntityTemplate* tpl = TiledMap::LoadTemplate("Test/Arena");
    ASSERT_NE(tpl, nullptr);
    engine::Entity* map = engine::Instantiate(tpl, {}, {}, nullptr, &scene());
    StepFrames(1);

    engine::Entity* oneWay = map->FindChild("Geometry/oneWay");
    ASSERT_NE(oneWay, nullptr);
    EXPECT_EQ(oneWay->tag(), "Platform");
    ASSERT_NE(oneWay->GetComponent<engine::PlatformEffector2D>(), nullptr);
    // The effector alone is not enough for this test: the collider must also be marked as used by
    // it. The floor below must have no effector.
    EXPECT_TRUE(oneWay->GetComponent<engine::Collider2D>()->usedByEffector());
    engine::Entity* floor = map->FindChild("Geometry/floor");
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->GetComponent<engine::PlatformEffector2D>(), nullptr);
    EXPECT_NE(map->FindChild("Geometry/ramp")->GetComponent<engine::PolygonCollider2D>(), nullptr);

    engine::Entity* gate = map->FindChild("WinGate");
    ASSERT_NE(gate, nullptr);
    EXPECT_NE(gate->GetComponent<WinGate>(), nullptr);
    engine::Entity* barrier = map->FindChild("WinOpen");
    ASSERT_NE(barrier, nullptr);
    EXPECT_NE(barrier->GetComponent<WinOpen>(), nullptr);
    // The collider sits on a child of the WinOpen entity, so switching that entity off takes the
    // collider out of the way too.
    EXPECT_NE(barrier->FindChild("Barrier")->GetComponent<engine::BoxCollider2D>(), nullptr);

    auto* detail = map->GetComponent<MapDetail>();
    ASSERT_NE(detail, nullptr);
    // This and the collider count below are tied to the contents of Test/Arena; editing that map
    // can mean changing them.
    EXPECT_EQ(detail->BGMid, 1);
    ASSERT_NE(detail->confiner, nullptr);
    EXPECT_EQ(detail->listPlatformColl.size(), 7u);
}

TEST_F(TiledMapBuild, AMissingMapIsLoggedAndNothingIsBuilt) {
    // Emptied first, so the message found below must come from this load.
    log().Clear();
    // A failed load gives null instead of an empty template, so a caller has to check before it
    // instantiates.
    EXPECT_EQ(TiledMap::LoadTemplate("Wave9/Map42"), nullptr);
    EXPECT_TRUE(log().Contains("Map 'Wave9/Map42' cannot be loaded"));
}
