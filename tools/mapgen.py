#!/usr/bin/env python3
"""Generates the maps of the five waves (assets/Resources/WaveN/MapM.tmj) and the per-map columns of
assets/data/WaveData.json (playerPos, EnemyAmount, imgType) from a seed.

A map is one of a few hand-designed room layouts, possibly mirrored and with its platforms nudged, filled
with enemies that get more and tougher through the wave. Map 0 of a wave is the start room (no enemies, the
gate open from the start), a few maps hold the angel instead of enemies, the last map of waves 1 and 2 is a
big fight and that of waves 3 to 5 a boss. Spawners carry the shard drops of the wave's two shard kinds.

    tools/mapgen.py                 regenerate everything (seed 5)
    tools/mapgen.py --seed 9 --check  only report what would change

A map file whose map properties hold "handEdited" = true is kept as it is: its start position (the map
properties "playerX" / "playerY") and its enemies are read back into the wave table.
Only the Python 3 standard library is used; the same seed gives the same files.
"""
import argparse
import json
import os
import random
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RES = os.path.join(ROOT, "assets", "Resources")
WAVE_FILE = os.path.join(ROOT, "assets", "data", "WaveData.json")

W, H, TILE = 32, 18, 32          # one screen: 32 x 18 units, 32 px per unit in Tiled
FLOOR = -8.0                     # top of the floor
START_HEIGHT = 1.5               # the character's start above the floor
MAP_COUNTS = [25, 31, 31, 31, 31]
# The two shard kinds of each wave (TypeShardsDrop): the first counts in shardsAmount1, the second
# (isSecondItem) in shardsAmount2. Even maps drop the first, odd maps the second.
SHARD_KINDS = [(0, 3), (0, 4), (1, 3), (1, 4), (1, 4)]
BOSSES = {2: "Enemy/BossWave3", 3: "Enemy/BossWave4", 4: "Enemy/BossWave5"}
MUSIC_BOSS = 5
# The level look of each wave (the map property "background") and the props its "Decor" layer stands on
# the ground; the game adds small tufts of its own.
BACKGROUNDS = ["forest", "desert", "ice", "lava", "void"]
DECOR = [["bush", "mushroom", "rock"], ["skull", "rock"], ["crystal", "rock"], ["lamp", "rock", "crystal"],
         ["crystal", "lamp", "mushroom"]]

# How many each template adds to the run's enemy count (the Brood counts its two children too).
COUNT = {"Enemy/Brood": 3}
# Template sizes (w, h): placed with their centre this far above the floor they stand on.
SIZE = {
    "Enemy/Walking": (0.8, 0.8), "Enemy/WalkingAndShot": (0.85, 0.85), "Enemy/StandShot": (0.9, 0.9),
    "Enemy/Flying": (1.2, 0.8), "Enemy/BigWalking": (1.6, 1.6), "Enemy/BigWalkingShot": (1.7, 1.7),
    "Enemy/BossWave3": (5, 4.5), "Enemy/BossWave4": (4.5, 5.5), "Enemy/BossWave5": (5, 6),
    "Enemy/Hover": (1.0, 1.0), "Enemy/Diver": (1.0, 0.7), "Enemy/Chaser": (0.8, 0.8),
    "Enemy/Drifter": (0.9, 0.9), "Enemy/Brood": (1.1, 1.0), "Enemy/PatternStand": (1.0, 1.0),
}
WALKERS = {"Enemy/Walking", "Enemy/WalkingAndShot", "Enemy/Brood", "Enemy/BigWalking", "Enemy/BigWalkingShot"}
STANDERS = {"Enemy/StandShot", "Enemy/PatternStand"}
FLYERS = {"Enemy/Flying", "Enemy/Hover", "Enemy/Diver", "Enemy/Chaser", "Enemy/Drifter"}
# Kind: (share of the wave from which it appears, weight early, weight late).
KINDS = {
    "Enemy/Walking": (0.0, 5, 1),
    "Enemy/WalkingAndShot": (0.0, 3, 2),
    "Enemy/StandShot": (0.04, 2, 2),
    "Enemy/Flying": (0.1, 2, 2),
    "Enemy/Hover": (0.25, 1, 2),
    "Enemy/Drifter": (0.3, 1, 2),
    "Enemy/Diver": (0.35, 1, 2),
    "Enemy/Brood": (0.35, 1, 2),
    "Enemy/BigWalking": (0.4, 1, 3),
    "Enemy/Chaser": (0.45, 1, 2),
    "Enemy/BigWalkingShot": (0.5, 1, 3),
    "Enemy/PatternStand": (0.5, 1, 2),
}


def plat(x0, x1, top, thick=0.5):
    return {"kind": "Platform", "x0": x0, "x1": x1, "y0": top - thick, "y1": top}


def block(x0, x1, y0, y1):
    return {"kind": "Solid", "x0": x0, "x1": x1, "y0": y0, "y1": y1}


# Room layouts, left to right as drawn; every one keeps the outer frame (floor, walls, ceiling).
# ground: (x0, x1, top) stretches where walkers may start; perch: (x, top) spots for planted shooters;
# air: open spots for flyers (with room to the right and above); start: the character's spot on the floor.
LAYOUTS = {
    "hall": {
        "geo": [plat(-10, -5, -6.5), plat(-6, 0, -5.0), plat(4, 10, -6.5), plat(6, 12, -5.0)],
        "gate": (7.5, -5.0), "start": -13.0,
        "ground": [(-6, 13, FLOOR), (-10, -5, -6.5), (4, 10, -6.5), (-6, 0, -5.0)],
        "perch": [(-3.0, -5.0), (10.5, -5.0), (-8.0, -6.5)],
        "air": [(-4, -1), (3, 0), (-9, 1), (6, 2)],
    },
    "steps": {
        "geo": [block(-2, 3, FLOOR, -7.0), block(3, 8, FLOOR, -6.0), block(8, 15, FLOOR, -5.0),
                plat(-9, -4, -6.5), plat(-8, -2, -5.0), plat(9, 14, -3.5), plat(6, 11, -2.0)],
        "gate": (8.5, -2.0), "start": -13.0,
        "ground": [(-7, -2, FLOOR), (-2, 3, -7.0), (3, 8, -6.0), (8, 15, -5.0), (-9, -4, -6.5), (-8, -2, -5.0)],
        "perch": [(12.0, -3.5), (-6.0, -5.0), (1.0, -7.0)],
        "air": [(-5, -1), (1, 0), (-10, 1), (3, 2)],
    },
    "tower": {
        "geo": [block(-1.5, 1.5, FLOOR, -4.0), plat(-7, -3, -6.5), plat(-5, -1.5, -5.25),
                plat(3, 7, -6.5), plat(1.5, 5, -5.25), plat(8, 13, -5.0), plat(-13, -8, -5.0)],
        # The gate stands on the far ledge, not on the pillar: a closed barrier up there would wall the
        # far half of the room off, and enemies left over there could never be killed.
        "gate": (10.5, -5.0), "start": -13.0,
        "ground": [(-8, -2, FLOOR), (2, 14, FLOOR), (3, 7, -6.5), (8, 13, -5.0), (-13, -8, -5.0)],
        "perch": [(11.0, -5.0), (-11.0, -5.0), (5.0, -6.5)],
        "air": [(-6, -1), (4, 0), (-11, 2), (7, 2)],
    },
    "balcony": {
        "geo": [block(-15, -8, -2.75, -2.25), plat(-6, -1, -6.5), plat(-10, -5, -5.0), plat(-7, -2, -3.5),
                plat(2, 8, -6.0), plat(5, 11, -4.5)],
        "gate": (-12.5, -2.25), "start": 13.0,
        "ground": [(-12, 8, FLOOR), (2, 8, -6.0), (5, 11, -4.5), (-6, -1, -6.5), (-10, -5, -5.0)],
        "perch": [(9.0, -4.5), (-3.0, -6.5), (-9.5, -2.25)],
        "air": [(-4, 0), (1, 1), (6, 1), (-9, 2)],
    },
    "arena": {
        # The middle stays clear below the bridge so that a boss fits: up by the stairs on the right.
        "geo": [plat(11, 15, -6.5), plat(8.5, 12, -5.0), plat(11, 15, -3.5), plat(-3, 10, -2.0),
                plat(-11, -7.5, -6.5)],
        "gate": (0.0, -2.0), "start": -13.0,
        "ground": [(-8, 8, FLOOR), (-11, -7.5, -6.5), (-3, 10, -2.0)],
        "perch": [(-9.5, -6.5), (4.0, -2.0), (13.0, -3.5)],
        "air": [(-3, 1), (2, 2), (-9, 1), (5, 3)],
    },
    "zigzag": {
        "geo": [plat(-12, -6, -6.5), plat(-9, -3, -5.0), plat(-5, 1, -3.5), plat(-1, 5, -2.0),
                block(4, 9, -2.5, -2.0), plat(6, 12, -6.0)],
        "gate": (7.0, -2.0), "start": -13.0,
        "ground": [(-10, 13, FLOOR), (6, 12, -6.0), (-9, -3, -5.0), (-12, -6, -6.5)],
        "perch": [(-2.0, -3.5), (10.0, -6.0), (-7.5, -5.0)],
        "air": [(-10, 0), (-3, 1), (9, 0), (0, 3)],
    },
    "split": {
        "geo": [block(-1, 1, FLOOR, -6.75), plat(-9, -4, -6.5), plat(-6, -1, -5.0), plat(1, 6, -5.0),
                plat(4, 9, -6.5), plat(9, 14, -5.0)],
        "gate": (4.0, -5.0), "start": -13.0,
        "ground": [(-9, -1, FLOOR), (1, 13, FLOOR), (-9, -4, -6.5), (4, 9, -6.5), (9, 14, -5.0)],
        "perch": [(-3.5, -5.0), (1.8, -5.0), (11.5, -5.0)],
        "air": [(-5, -1), (3, 0), (-10, 2), (6, 2)],
    },
}
FIGHT_LAYOUTS = ["hall", "steps", "tower", "balcony", "zigzag", "split", "arena"]


class Rng:
    """Seeded choices, one stream per map so that changing one map leaves the others alone."""

    def __init__(self, seed, wave, level):
        self.r = random.Random(seed * 100003 + wave * 1009 + level)

    def chance(self, p):
        return self.r.random() < p

    def pick(self, items, weights=None):
        return self.r.choices(items, weights=weights, k=1)[0]

    def uniform(self, a, b):
        return self.r.uniform(a, b)

    def shuffle(self, items):
        self.r.shuffle(items)


def frame():
    return [block(-16, 16, -9, FLOOR), block(-16, -15, FLOOR, 9), block(15, 16, FLOOR, 9), block(-15, 15, 8, 9)]


class MapPlan:
    def __init__(self, name, layout, mirror, music):
        self.name = name
        self.layout = layout
        self.mirror = mirror
        self.music = music
        self.geo = []
        self.gate = None       # (x, floor y, barrier)
        self.start = None      # (x, y)
        self.objects = []      # (type, name, x, y, props)
        self.count = 0
        self.shardsDropped = []


def shifted(layout, rng):
    """The room's inner geometry, its gate and its spots moved sideways together by up to a unit, when
    nothing of it leans on the side walls; the floors keep their distances, so every jump stays the same."""
    geo = [dict(g) for g in layout["geo"]]
    touches = any(g["x0"] <= -15 or g["x1"] >= 15 for g in geo) or abs(layout["gate"][0]) > 12
    sx = layout["start"]

    def clear_start(d):  # nothing low over the character's drop-in spot
        return all(not (g["x0"] + d - 0.5 < sx < g["x1"] + d + 0.5 and g["y0"] < FLOOR + START_HEIGHT + 1)
                   for g in geo)

    choices = [d for d in (-1.0, -0.5, 0.0, 0.5, 1.0) if clear_start(d)] or [0.0]
    dx = 0.0 if touches else rng.pick(choices)
    for g in geo:
        g["x0"] += dx
        g["x1"] += dx
    out = dict(layout)
    out["geo"] = geo
    out["gate"] = (layout["gate"][0] + dx, layout["gate"][1])
    out["ground"] = [(max(-14.5, x0 + dx), min(14.5, x1 + dx), top) for x0, x1, top in layout["ground"]]
    out["perch"] = [(x + dx, top) for x, top in layout["perch"]]
    out["air"] = [(x + dx, y) for x, y in layout["air"]]
    return out


def flip_x(x, mirror):
    return -x if mirror else x


def build_geometry(plan, layout):
    geo = layout["geo"]
    m = plan.mirror
    for g in frame() + geo:
        x0, x1 = flip_x(g["x0"], m), flip_x(g["x1"], m)
        plan.geo.append({**g, "x0": min(x0, x1), "x1": max(x0, x1)})
    gx, gy = layout["gate"]
    plan.gate = (flip_x(gx, m), gy, True)
    # The character drops in from a little above the floor (the test arena's floor is a unit higher).
    plan.start = (flip_x(layout["start"], m), FLOOR + START_HEIGHT)


def pick_kind(rng, t, wave, allowed):
    ahead = 0.12 * wave  # later waves bring the tougher kinds in sooner
    names, weights = [], []
    for name, (since, early, late) in KINDS.items():
        if name not in allowed or t + ahead < since:
            continue
        names.append(name)
        weights.append(early + (late - early) * min(1.0, t + ahead))
    return rng.pick(names, weights)


def ground_spot(plan, layout, rng, kind, used, far_from):
    """A place on a stretch of ground for a walker or planted shooter, mirrored with the map."""
    w, h = SIZE[kind]
    stretches = list(layout["ground"])
    rng.shuffle(stretches)
    need = {"Enemy/BigWalkingShot": 5.5, "Enemy/BigWalking": 3.0}.get(kind, 1.5)
    for (x0, x1, top) in stretches:
        if x1 - x0 < need:
            continue
        for _ in range(6):
            x = rng.uniform(x0 + w / 2 + 0.2, x1 - max(w / 2 + 0.2, need - 1.0))
            fx = flip_x(x, plan.mirror)
            y = top + h / 2 + 0.1
            if abs(fx - far_from[0]) < 6 and abs(y - far_from[1]) < 3:
                continue
            if any(abs(fx - ux) < 1.6 and abs(y - uy) < 1.5 for ux, uy in used):
                continue
            if abs(fx - plan.gate[0]) < 1.5 and abs(top - plan.gate[1]) < 0.1:
                continue
            return fx, round(y, 2)
    return None


def perch_spot(plan, layout, rng, kind, used):
    spots = list(layout["perch"])
    rng.shuffle(spots)
    h = SIZE[kind][1]
    for x, top in spots:
        fx, y = flip_x(x, plan.mirror), top + h / 2 + 0.1
        if any(abs(fx - ux) < 1.6 and abs(y - uy) < 1.5 for ux, uy in used):
            continue
        if abs(fx - plan.gate[0]) < 1.5 and abs(top - plan.gate[1]) < 0.1:
            continue
        return fx, round(y, 2)
    return None


def air_spot(plan, layout, rng, used):
    spots = list(layout["air"])
    rng.shuffle(spots)
    for x, y in spots:
        # Flyers wander up to 5 units to the right of where they start: mirrored maps start them further left.
        fx = flip_x(x, plan.mirror) - (4 if plan.mirror else 0)
        fx = max(-13.0, fx)
        if any(abs(fx - ux) < 1.6 and abs(y - uy) < 1.5 for ux, uy in used):
            continue
        return fx, float(y)
    return None


def spot_for(plan, layout, rng, kind, used):
    if kind in FLYERS:
        return air_spot(plan, layout, rng, used)
    if kind in STANDERS:
        return perch_spot(plan, layout, rng, kind, used) or ground_spot(plan, layout, rng, kind, used, plan.start)
    return ground_spot(plan, layout, rng, kind, used, plan.start)


def fill_enemies(plan, layout, rng, wave, level, target, kinds_left):
    """Places enemies and spawners until the map counts exactly `target`."""
    t = level / (MAP_COUNTS[wave] - 1)
    first, second = SHARD_KINDS[wave]
    shard = second if level % 2 else first
    used = []
    spawners = 0
    carriers = 2 if t >= 0.5 else 1
    attempts = 0
    while plan.count < target and attempts < 200:
        attempts += 1
        left = target - plan.count
        allowed = set(kinds_left)
        if left < 3:
            allowed.discard("Enemy/Brood")
        kind = pick_kind(rng, t, wave, allowed)
        # The first pick of every map is a spawner so that the map's shard has a carrier.
        as_spawner = kind != "Enemy/Brood" and left >= 2 and kind not in STANDERS and (
            spawners == 0 or rng.chance(0.3))
        spot = spot_for(plan, layout, rng, kind, used)
        if spot is None:
            continue
        x, y = spot
        used.append((x, y))
        if as_spawner:
            if kind in WALKERS:
                y = round(y + 0.6, 2)  # spawned walkers drop onto the ground from the portal
            props = {"enemy": ("string", kind), "timeSpawnNext": ("float", round(rng.uniform(1.5, 3.0), 1))}
            if spawners < carriers:
                props["haveItem"] = ("bool", True)
                props["isSecondItem"] = ("bool", shard != first)
                props["typeShardsDrop"] = ("int", shard)
                props["itemDrops"] = ("string", "Drop/Shard")
                plan.shardsDropped.append(shard)
                if t >= 0.75 and spawners == 0:
                    props["haveItem2"] = ("bool", True)
                    props["isSecondItem2"] = ("bool", shard != first)
                    props["typeShardsDrop2"] = ("int", shard)
                    props["itemDrops2"] = ("string", "Drop/Shard")
                    plan.shardsDropped.append(shard)
            spawners += 1
            plan.objects.append(("Spawner", "spawner%d" % spawners, x, y, props))
            plan.count += 2 * COUNT.get(kind, 1)
        else:
            plan.objects.append(("Enemy", kind.split("/")[1], x, y, {"template": ("string", kind)}))
            plan.count += COUNT.get(kind, 1)
    if plan.count != target:
        raise SystemExit("%s: could not place %d enemies (placed %d)" % (plan.name, target, plan.count))


def plan_map(seed, wave, level, target, angel):
    rng = Rng(seed, wave, level)
    last = level == MAP_COUNTS[wave] - 1
    name = "Wave%d/Map%d" % (wave + 1, level)
    if level == 0:
        layout_name = "hall"
    elif last:
        layout_name = "arena"
    else:
        layout_name = FIGHT_LAYOUTS[(level + wave * 3 + rng.pick([0, 0, 1, 2])) % (len(FIGHT_LAYOUTS) - 1)]
    mirror = level > 0 and rng.chance(0.5)
    music = MUSIC_BOSS if last and wave in BOSSES else wave
    plan = MapPlan(name, layout_name, mirror, music)
    layout = shifted(LAYOUTS[layout_name], rng) if level > 0 else LAYOUTS[layout_name]
    build_geometry(plan, layout)
    if level == 0 or angel:
        # No fight: the gate is open from the start.
        plan.gate = (plan.gate[0], plan.gate[1], False)
        if angel:
            ax = flip_x(3.0, plan.mirror)
            plan.objects.append(("Entity", "angel", ax, FLOOR + 1.2, {"template": ("string", "Angel")}))
        return plan
    if last and wave in BOSSES:
        boss = BOSSES[wave]
        w, h = SIZE[boss]
        # Both kinds keep to the middle of the room: the flyer wanders 3.5 units left to 5 right of its
        # start, the walkers pace from x - 1 to x + 8; mirrored rooms keep the same span.
        if boss == "Enemy/BossWave3":
            x, y = -3.0, 1.0
        else:
            x, y = -5.0, FLOOR + h / 2 + 0.1
        plan.objects.append(("Enemy", boss.split("/")[1], x, round(y, 2), {"template": ("string", boss)}))
        plan.count = COUNT.get(boss, 1)
        return plan
    if last:
        # The wave's big fight: the big kinds first, then the rest.
        big = ["Enemy/BigWalking", "Enemy/BigWalkingShot", "Enemy/BigWalking"]
        used = []
        for kind in big[: 2 + wave]:
            spot = ground_spot(plan, layout, rng, kind, used, plan.start)
            if spot:
                used.append(spot)
                plan.objects.append(("Enemy", kind.split("/")[1], spot[0], spot[1], {"template": ("string", kind)}))
                plan.count += 1
    kinds = [k for k in KINDS if not (last and k.startswith("Enemy/Big"))]
    fill_enemies(plan, layout, rng, wave, level, target, kinds)
    return plan


def px(x):
    return round((x + W / 2) * TILE, 3)


def py(y):
    return round((H / 2 - y) * TILE, 3)


def props_json(props):
    return [{"name": k, "type": t, "value": v} for k, (t, v) in props.items()]


def decorations(plan, wave, level):
    """A few props on the floor and ledges, from their own random stream so the fight's layout keeps its own."""
    rng = random.Random(wave * 1000 + level * 17 + 3)
    gx, gy, _ = plan.gate
    sx, sy = plan.start
    spots = []
    for g in plan.geo:
        if g["kind"] != "Solid" or g["y1"] > 7 or g["x1"] - g["x0"] < 3:
            continue
        x = g["x0"] + 1.0
        while x < g["x1"] - 1.0:
            spots.append((x, g["y1"]))
            x += 2.0
    rng.shuffle(spots)
    out = []
    for x, y in spots:
        if len(out) >= 3:
            break
        if abs(x - gx) < 3 or (abs(x - sx) < 2.5 and abs(y - sy) < 3):
            continue
        if any(abs(x - ox) < 4 for _, ox, _ in out):
            continue
        # Not inside another block standing on this one.
        if any(o["x0"] - 0.5 < x < o["x1"] + 0.5 and o["y0"] <= y + 1 and o["y1"] > y for o in plan.geo if o["kind"] == "Solid"):
            continue
        out.append((rng.choice(DECOR[wave]), x, y))
    return out


def to_tiled(plan, wave, level):
    oid = 1
    geo = []
    for i, g in enumerate(plan.geo):
        o = {"id": oid, "name": ("platform%d" % i) if g["kind"] == "Platform" else ("solid%d" % i),
             "type": g["kind"], "x": px(g["x0"]), "y": py(g["y1"]),
             "width": round((g["x1"] - g["x0"]) * TILE, 3), "height": round((g["y1"] - g["y0"]) * TILE, 3),
             "rotation": 0, "visible": True}
        geo.append(o)
        oid += 1
    ents = []
    gx, gy, barrier = plan.gate
    gate = {"id": oid, "name": "exit", "type": "Gate", "x": px(gx - 0.75), "y": py(gy + 2.5),
            "width": 1.5 * TILE, "height": 2.5 * TILE, "rotation": 0, "visible": True,
            "properties": props_json({"scanRadius": ("float", 0.6)})}
    if not barrier:
        gate["properties"] = props_json({"barrier": ("bool", False), "scanRadius": ("float", 0.6)})
    ents.append(gate)
    oid += 1
    for typ, name, x, y, props in plan.objects:
        ents.append({"id": oid, "name": name, "type": typ, "x": px(x), "y": py(y), "width": 0, "height": 0,
                     "rotation": 0, "visible": True, "point": True, "properties": props_json(props)})
        oid += 1
    decor = []
    for kind, x, y in decorations(plan, wave, level):
        decor.append({"id": oid, "name": kind, "type": "Decor", "x": px(x), "y": py(y), "width": 0, "height": 0,
                      "rotation": 0, "visible": True, "point": True,
                      "properties": props_json({"kind": ("string", kind), "flip": ("bool", oid % 2 == 0)})})
        oid += 1
    return {
        "compressionlevel": -1, "type": "map", "version": "1.10", "tiledversion": "1.10.2",
        "orientation": "orthogonal", "renderorder": "right-down", "width": W, "height": H,
        "tilewidth": TILE, "tileheight": TILE, "infinite": False, "nextlayerid": 4, "nextobjectid": oid,
        "properties": props_json({
            "background": ("string", BACKGROUNDS[wave]),
            "generatedFrom": ("string", "%s%s" % (plan.layout, " mirrored" if plan.mirror else "")),
            "handEdited": ("bool", False),
            "music": ("int", plan.music),
            "playerX": ("float", plan.start[0]),
            "playerY": ("float", plan.start[1]),
        }),
        "tilesets": [],
        "layers": [
            {"id": 1, "name": "Geometry", "type": "objectgroup", "draworder": "topdown", "opacity": 1,
             "visible": True, "x": 0, "y": 0, "objects": geo},
            {"id": 2, "name": "Entities", "type": "objectgroup", "draworder": "topdown", "opacity": 1,
             "visible": True, "x": 0, "y": 0, "objects": ents},
            {"id": 3, "name": "Decor", "type": "objectgroup", "draworder": "topdown", "opacity": 1,
             "visible": True, "x": 0, "y": 0, "objects": decor},
        ],
    }


def read_hand_edited(path):
    """A kept map's start position and enemy count, read from the file itself."""
    with open(path) as f:
        doc = json.load(f)
    props = {p["name"]: p["value"] for p in doc.get("properties", [])}
    if not props.get("handEdited"):
        return None
    count = 0
    for layer in doc.get("layers", []):
        for o in layer.get("objects", []):
            op = {p["name"]: p["value"] for p in o.get("properties", [])}
            typ = o.get("type") or o.get("class", "")
            if typ == "Enemy":
                count += COUNT.get(op.get("template"), 1)
            elif typ == "Spawner":
                count += 2 * COUNT.get(op.get("enemy"), 1)
    return (float(props.get("playerX", -13.0)), float(props.get("playerY", FLOOR + START_HEIGHT))), count


def angel_levels(seed, wave):
    """Three maps in the wave's first three quarters hold the angel instead of a fight."""
    rng = random.Random(seed * 7919 + wave)
    n = MAP_COUNTS[wave]
    thirds = [(2, n // 3), (n // 3 + 1, 2 * n // 3), (2 * n // 3 + 1, n - 3)]
    return sorted(rng.randint(a, b) for a, b in thirds)


def enemy_targets(wave):
    """Enemies per fight map: rising through the wave; the last map is the big fight or the boss."""
    n = MAP_COUNTS[wave]
    base, span = 3 + wave, 7
    out = [0] + [base + (level - 1) * span // (n - 3) for level in range(1, n - 1)]
    out.append(1 if wave in BOSSES else 8 + wave)
    return out


def fmt_list(values):
    return "[" + ", ".join(json.dumps(v) for v in values) + "]"


def write_wave_data(data):
    lines = ["{", '  "waveInfos": [']
    for i, w in enumerate(data["waveInfos"]):
        lines.append("    {")
        lines.append('      "ExpToPassLv": %s,' % fmt_list(w["ExpToPassLv"]))
        lines.append('      "ExpInLv": %s,' % fmt_list(w["ExpInLv"]))
        lines.append('      "playerPos": [')
        pos = ['        {"x": %s, "y": %s, "z": 0.0}' % (json.dumps(float(p["x"])), json.dumps(float(p["y"])))
               for p in w["playerPos"]]
        lines.append(",\n".join(pos))
        lines.append("      ],")
        lines.append('      "EnemyAmount": %s,' % fmt_list(w["EnemyAmount"]))
        lines.append('      "imgType": %s,' % fmt_list(w["imgType"]))
        lines.append('      "goldEarn": %s' % json.dumps(w["goldEarn"]))
        lines.append("    }" + ("," if i + 1 < len(data["waveInfos"]) else ""))
    lines.append("  ]")
    lines.append("}")
    return "\n".join(lines) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--seed", type=int, default=5)
    ap.add_argument("--check", action="store_true", help="write nothing; exit 1 if a file would change")
    args = ap.parse_args()

    with open(WAVE_FILE) as f:
        waves = json.load(f)
    changed = []
    shards = {}
    for wave, n in enumerate(MAP_COUNTS):
        info = waves["waveInfos"][wave]
        if len(info["ExpInLv"]) != n:
            raise SystemExit("WaveData.json: wave %d has %d ExpInLv entries, the generator makes %d maps"
                             % (wave + 1, len(info["ExpInLv"]), n))
        angels = angel_levels(args.seed, wave)
        targets = enemy_targets(wave)
        positions, amounts, img = [], [], []
        first, second = SHARD_KINDS[wave]
        for level in range(n):
            path = os.path.join(RES, "Wave%d" % (wave + 1), "Map%d.tmj" % level)
            kept = read_hand_edited(path) if os.path.exists(path) else None
            if kept:
                (sx, sy), count = kept
            else:
                plan = plan_map(args.seed, wave, level, targets[level], level in angels)
                for s in plan.shardsDropped:
                    shards[s] = shards.get(s, 0) + 1
                text = json.dumps(to_tiled(plan, wave, level), indent=1) + "\n"
                old = open(path).read() if os.path.exists(path) else None
                if old != text:
                    changed.append(path)
                    if not args.check:
                        os.makedirs(os.path.dirname(path), exist_ok=True)
                        with open(path, "w") as f:
                            f.write(text)
                (sx, sy), count = plan.start, plan.count
            positions.append({"x": float(sx), "y": float(sy), "z": 0.0})
            amounts.append(count)
            img.append(second if level % 2 else first)
        info["playerPos"], info["EnemyAmount"], info["imgType"] = positions, amounts, img
    text = write_wave_data(waves)
    if open(WAVE_FILE).read() != text:
        changed.append(WAVE_FILE)
        if not args.check:
            with open(WAVE_FILE, "w") as f:
                f.write(text)
    names = {0: "ShotGun", 1: "Ak", 2: "ClothArmor", 3: "SilkArmor", 4: "IronArmor"}
    print("shards per full pass of all waves: " + ", ".join("%s %d" % (names[k], v) for k, v in sorted(shards.items())))
    for c in changed:
        print(("would change " if args.check else "wrote ") + os.path.relpath(c, ROOT))
    if args.check and changed:
        sys.exit(1)


if __name__ == "__main__":
    main()
