#!/usr/bin/env python3
"""Rough pacing estimate of the shipped balance.

Reads data/rcDefault.json and data/level.json and plays a greedy, attentive, active player through
the economy in one-second steps, then prints when each pacing milestone lands next to its target.

This is a ROUGH model, not the game. It works with average rates, not with birds:
  - a stage serves min(arrival rate, service rate, nest rate, bus rate) birds per second;
  - the school trains min(birds delivered, 1 / learning time, pilot departures) birds per second;
  - a player without managers must tap each service, each finished nest and each graduate, with a
    reaction delay and a limited number of useful taps per second; tap boosts are ignored, so a
    player who taps to speed things up is faster than this estimate;
  - adverts are never watched (no airship, offline or global-booster coins), diamonds are never spent;
  - the bus's layout (stage spacing, bus-stop places, boarding walk) is read from the level data,
    or assumed (LAYOUT below) when the level data does not give it.
The real simulator (plumvane simulate, later) plays the actual game and is the judge; this script
is for seeing the direction and rough size of the effect of changing one value.

Usage: scripts/balance-estimate.py [--hours H] [--log] [--every MIN] [--rc FILE] [--level FILE]
Exit status 0 when the data could be read (the table says which targets are met), else 1.
"""

import argparse
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The layout the bus works in (world units and seconds). layout_from_level() replaces these with
# the level data's numbers when it can read them; these are only the fallback.
LAYOUT = {
    "first_stop_height": 4.3,  # from the bus's start at the school up to stage 0's bus stop
    "stage_spacing": 6.4,  # from one stage's bus stop to the next
    "bus_stop_places": 4,  # young birds that can wait at one stage's bus stop
    "boarding_seconds": 3.1,  # walk of the last boarding bird to the bus, in the stage's sequence time
    "fly_to_nest_seconds": 1.0,  # a served parent's flight to its nest, in sequence time
}


def layout_from_level(level):
    """The bus's geometry from the level data: the stages' places in the world, the stage
    template's bus stop and its places, and the bus. Returns the names it could not read."""
    try:
        templates = level["templates"]
        stage = templates["stage"]
        children = {c.get("name"): c for c in stage.get("children", [])}
        stop = children["Bus Stop"]
        places = next(c for c in stop.get("children", []) if c.get("name") == "Places")
        world = {c.get("name"): c for c in level["world"]["children"]}
        stages = [c for c in world["Stages"]["children"] if c.get("template") == "stage"]
        bus_y = world["Bus"]["position"][1]
        stop_x, stop_y = stop["position"][0], stop["position"][1]
        ys = sorted(c["position"][1] + stop_y for c in stages)
        xs = [stop_x + places["position"][0] + p["position"][0] for p in places["children"]]
        pick_up = stop_x - 0.5
        LAYOUT.update(first_stop_height=ys[0] - bus_y, stage_spacing=(ys[-1] - ys[0]) / (len(ys) - 1),
                      bus_stop_places=len(xs), boarding_seconds=max(abs(pick_up - x) for x in xs))
        return []
    except (KeyError, IndexError, TypeError, StopIteration, ZeroDivisionError):
        return ["bus layout"]


# The player.
PLAYER = {
    "reaction_seconds": 0.7,  # from "something can be tapped" to the tap, without a manager
    "taps_per_second": 1.2,  # useful taps an attentive player keeps up across the screen
    "stage_save_minutes": 8.0,  # saves for an unlockable stage costing at most this much income
    "location_save_minutes": 30.0,  # likewise for the next location, once the map is open
}

# The pacing targets, in minutes of active play; docs/balance.md lists the same. Each is
# (what, milestone, target, milestone it is measured from or None for the start of play).
TARGETS = [
    ("first rank-up", "rank_up:0:2", 3.0, None),
    ("first manager hired", "manager:0", 10.0, None),
    ("all stages of location 1", "all_stages:0", 120.0, None),
    ("location 2 bought", "location:1", 240.0, None),
]
# The design's further intent: softer, for the simulator to watch rather than to fail on.
INTENT = [
    ("location 2 out-earns location 1, from buying it", "passes:1", 45.0, "location:1"),
    ("all stages of location 2, from buying it", "all_stages:1", 180.0, "location:1"),
    ("location 3 bought", "location:2", 720.0, None),
    ("location 3 out-earns location 2, from buying it", "passes:2", 45.0, "location:2"),
]

# The first-time tutorial leads a new player through these purchases, in order; the player buys
# nothing else until it is done. (purchase, trigger)
TUTORIAL = [
    ("stage:0", "now"),
    ("reception_upgrade:0", "first_bird"),
    ("nest_upgrade:0", "birds_to_enable_nest_upgrade"),
    ("school_upgrade", "birds_to_enable_school_upgrade"),
    ("nest:0", "now"),
    ("bird:0", "birds_to_enable_birds_draw"),
    ("manager:0", "manager_rank"),
    ("mission", "now"),
    ("stage:1", "stage_rank"),
]


def load_values(path):
    """The defaults file: key -> parsed value (JSON text inside strings is parsed too)."""
    with open(path, encoding="utf-8") as f:
        raw = json.load(f)
    values = {}
    for key, value in raw.items():
        if isinstance(value, str):
            text = value.strip()
            values[key] = json.loads(text) if text[:1] in "[{" else value
        else:
            values[key] = value
    return values


def records_by_level(params):
    """A level map in its written order, keys as ints."""
    return [(int(k), v) for k, v in params.items()]


def upgrade_prices(params, start_price, max_level):
    """Entry i is the price from level i + 1 to i + 2."""
    records = records_by_level(params)
    by_level = dict(records)
    prices = [float(start_price)]
    current = records[0][1]
    i = 0
    while i + 1 < max_level:
        current = by_level.get(i + 2, current)
        prices.append(prices[-1] * float(current["upgradesGrowthRate"]))
        i += 1
    return prices


def values_range(params, base_value, max_level):
    """Per-level values with milestones: entry i is the value at level i + 1."""
    records = records_by_level(params)
    by_level = dict(records)
    values = [float(base_value)]
    rate = float(records[0][1]["growthRate"])
    i = 0
    while i + 1 < max_level:
        record = by_level.get(i + 2)
        if record is not None:
            values.append(values[-1] * float(record["multiplier"]))
            rate = float(record["growthRate"])
        else:
            values.append(values[-1] * rate)
        i += 1
    return values


def lerp_by_level(first, second, level, max_level):
    share = min(max(level / max_level, 0.0), 1.0)
    return first + (second - first) * share


class Balance:
    """The defaults, with the tables each calculator builds."""

    def __init__(self, values, level):
        self.v = values
        self.locations = level["locations"]
        self.nests_max = int(values["nests_max_level"])
        self.reception_max = int(values["reception_max_level"])
        self.school_max = int(values["flying_school_max_level"])
        self.stage_manager_max = int(values["stage_manager_max_level"])
        self.school_manager_max = int(values["school_manager_max_level"])
        self.tables = {}
        for loc in range(len(self.locations)):
            for stage in range(self.locations[loc]["stages"]):
                rec = values["receptions_params"][loc][stage]
                nest = values["nests_params"][loc][stage]
                self.tables[("profit", loc, stage)] = values_range(
                    rec["parameters"], rec["baseServiceProfit"], self.reception_max)
                self.tables[("reception_price", loc, stage)] = upgrade_prices(
                    rec["parameters"], rec["baseUpgradePrice"], self.reception_max)
                self.tables[("nest_price", loc, stage)] = upgrade_prices(
                    nest["parameters"], nest["baseUpgradePrice"], self.nests_max)
            school = values["flying_school_params"][loc]
            self.tables[("school_profit", loc)] = values_range(
                school["parameters"], school["baseSchoolProfit"], self.school_max)
            self.tables[("school_price", loc)] = upgrade_prices(
                school["parameters"], school["baseUpgradePrice"], self.school_max)

    def time(self, name, level, max_level):
        return lerp_by_level(float(self.v["base_" + name]), float(self.v["min_" + name]), level, max_level)

    def bus_speed(self, level):
        return lerp_by_level(float(self.v["base_bus_speed_per_unit"]),
                             float(self.v["max_bus_speed_per_unit"]), level, self.school_max)

    def thresholds(self, loc):
        cumulative = self.v["ranks_experience"][loc]
        return [cumulative[0]] + [cumulative[i] - cumulative[i - 1] for i in range(1, len(cumulative))]


def manager_speed(b, kind, hired, level):
    """Average speed multiplier; a hired manager's booster is used whenever it is ready."""
    prefix = "stage" if kind == "stage" else "school"
    max_level = b.stage_manager_max if kind == "stage" else b.school_manager_max
    work = lerp_by_level(0.0, float(b.v[prefix + "_manager_max_work_speed"]), level, max_level)
    if not hired:
        return 1.0 + work
    duration = float(b.v[prefix + "_booster_duration"])
    cooldown = float(b.v[prefix + "_booster_cooldown"])
    boosted = float(b.v[prefix + "_booster_multiplier"])
    share = duration / (duration + cooldown) if duration + cooldown > 0 else 0.0
    return work + boosted * share + 1.0 * (1.0 - share)


def new_location(b, loc):
    return {
        "rank": 1,
        "experience": 0.0,
        "stages": [{"unlocked": False, "nests": 0, "nest_level": 1, "reception_level": 1, "kinds": 0,
                    "manager": False, "manager_level": 1}
                   for _ in range(b.locations[loc]["stages"])],
        "school_level": 1,
        "pilot": False,
        "pilot_level": 1,
    }


def rates(b, state):
    """(coins per second, birds served per second) of the current location. Experience is the
    same as coins: both come from the unboosted profits, and the model never boosts."""
    loc = state["loc"]
    L = state["locations"][loc]
    react = PLAYER["reaction_seconds"]
    stages = [(i, s) for i, s in enumerate(L["stages"]) if s["unlocked"] and s["kinds"] > 0]
    if not stages:
        return 0.0, 0.0
    school_speed = b.bus_speed(L["school_level"])
    top = max(i for i, _ in stages)
    drive = 2.0 * (LAYOUT["first_stop_height"] + top * LAYOUT["stage_spacing"]) / school_speed
    boarding = 0.0
    per_stage = []
    for i, s in stages:
        speed = manager_speed(b, "stage", s["manager"], s["manager_level"])
        boarding += LAYOUT["boarding_seconds"] / speed
        arrival = b.time("client_arrival_time", s["reception_level"], b.reception_max) / speed
        service = b.time("service_time", s["reception_level"], b.reception_max)
        if not s["manager"]:
            service += react
        cycle = (LAYOUT["fly_to_nest_seconds"] + b.time("laying_time", s["nest_level"], b.nests_max) +
                 b.time("hatching_time", s["nest_level"], b.nests_max) +
                 b.time("growing_up_time", s["nest_level"], b.nests_max)) / speed
        # A nest only takes a new parent after a service that started once it was free.
        cycle += service + (0.5 if s["manager"] else react)
        nests = s["nests"] + 1
        rate = min(1.0 / arrival, 1.0 / service, nests / cycle)
        if s["manager"]:
            rate = min(rate, 1.0)  # the manager clears one nest per second
        per_stage.append((i, s, rate))
    trip = drive + boarding + float(b.v["bus_cooldown"]) + 0.5
    bus_cap = LAYOUT["bus_stop_places"] / trip
    per_stage = [(i, s, min(r, bus_cap)) for i, s, r in per_stage]

    pilot_speed = manager_speed(b, "school", L["pilot"], L["pilot_level"])
    learning = b.time("learning_time", L["school_level"], b.school_max) / pilot_speed
    school_cap = 1.0 / learning
    if L["pilot"]:
        school_cap = min(school_cap, pilot_speed / float(b.v["base_birds_departure_interval"]))

    # Taps: a service and a nest per bird on a stage without a manager, a departure without the pilot.
    delivered = sum(r for _, _, r in per_stage)
    taps = sum(2.0 * r for _, s, r in per_stage if not s["manager"])
    if not L["pilot"]:
        taps += min(delivered, school_cap)
    if taps > PLAYER["taps_per_second"]:
        scale = PLAYER["taps_per_second"] / taps
        per_stage = [(i, s, r if s["manager"] else r * scale) for i, s, r in per_stage]
        if not L["pilot"]:
            school_cap *= scale
        delivered = sum(r for _, _, r in per_stage)

    bonus = float(b.v["bird_profit_bonus"])
    coins = 0.0
    for i, s, r in per_stage:
        profit = b.tables[("profit", loc, i)][s["reception_level"] - 1]
        coins += r * profit * (1.0 + max(0.0, bonus * (s["kinds"] - 1)))
    graduates = min(delivered, school_cap)
    coins += graduates * b.tables[("school_profit", loc)][L["school_level"] - 1]
    return coins, delivered


# ---------------------------------------------------------------------------------------- purchases

def candidates(b, state):
    """Every purchase open now: (name, price, apply(state))."""
    loc = state["loc"]
    L = state["locations"][loc]
    out = []
    rank = L["rank"]
    for i, s in enumerate(L["stages"]):
        stage_params = b.v["stages_params"][loc][i]
        if not s["unlocked"]:
            previous_open = i == 0 or L["stages"][i - 1]["unlocked"]
            if previous_open and rank >= stage_params["unlockRank"]:
                out.append((f"stage:{i}", float(stage_params["coinsPrice"]) + 1.0, ("stage", i)))
            continue
        nest_params = b.v["nests_params"][loc][i]
        if s["nests"] < len(nest_params["nestsPrices"]) and s["nests"] + 1 < b.locations[loc]["nestsPerStage"]:
            out.append((f"nest:{i}", float(nest_params["nestsPrices"][s["nests"]]), ("nest", i)))
        if s["nest_level"] < b.nests_max:
            out.append((f"nest_upgrade:{i}", b.tables[("nest_price", loc, i)][s["nest_level"] - 1],
                        ("nest_upgrade", i)))
        if s["reception_level"] < b.reception_max:
            out.append((f"reception_upgrade:{i}",
                        b.tables[("reception_price", loc, i)][s["reception_level"] - 1],
                        ("reception_upgrade", i)))
        if 0 < s["kinds"] < 3:
            price = float(b.v["receptions_params"][loc][i]["birdsPrices"][s["kinds"] - 1])
            out.append((f"bird:{i}", price, ("bird", i)))
        manager = b.v["stage_managers_params"][loc][i]
        if not s["manager"] and rank >= manager["unlockRank"]:
            out.append((f"manager:{i}", float(manager["hirePrice"]), ("manager", i)))
        elif s["manager"] and s["manager_level"] < b.stage_manager_max:
            out.append((f"manager_upgrade:{i}", float(manager["upgradePrices"][s["manager_level"] - 1]),
                        ("manager_upgrade", i)))
    if L["school_level"] < b.school_max:
        out.append(("school_upgrade", b.tables[("school_price", loc)][L["school_level"] - 1],
                    ("school_upgrade", 0)))
    pilot = b.v["school_manager_params"][loc]
    if not L["pilot"] and rank >= pilot["unlockRank"]:
        out.append(("pilot", float(pilot["hirePrice"]), ("pilot", 0)))
    elif L["pilot"] and L["pilot_level"] < b.school_manager_max:
        out.append(("pilot_upgrade", float(pilot["upgradePrices"][L["pilot_level"] - 1]), ("pilot_upgrade", 0)))
    return out


def apply(state, action):
    kind, i = action
    L = state["locations"][state["loc"]]
    s = L["stages"][i]
    if kind == "stage":
        s["unlocked"] = True
        s["kinds"] = 1  # the first kind costs 1 coin, counted in the price
    elif kind == "nest":
        s["nests"] += 1
    elif kind == "nest_upgrade":
        s["nest_level"] += 1
    elif kind == "reception_upgrade":
        s["reception_level"] += 1
    elif kind == "bird":
        s["kinds"] += 1
    elif kind == "manager":
        s["manager"] = True
    elif kind == "manager_upgrade":
        s["manager_level"] += 1
    elif kind == "school_upgrade":
        L["school_level"] += 1
    elif kind == "pilot":
        L["pilot"] = True
    elif kind == "pilot_upgrade":
        L["pilot_level"] += 1


def gain(b, state, action, income):
    # Only the current location changes: copy just that.
    loc = state["loc"]
    L = dict(state["locations"][loc])
    L["stages"] = [dict(s) for s in L["stages"]]
    trial = dict(state)
    trial["locations"] = {loc: L}
    apply(trial, action)
    return rates(b, trial)[0] - income


# ------------------------------------------------------------------------------------------- player

class Run:
    """One greedy player from a fresh save, in one-second steps."""

    def __init__(self, b, hours, log=False, every=0.0):
        self.b = b
        self.log = log
        self.every = every * 60.0
        self.end = hours * 3600.0
        self.t = 0.0
        self.state = {"loc": 0, "coins": 10.0, "unlocked_locations": {0},
                      "locations": {0: new_location(b, 0)}}
        self.income = 0.0
        self.milestones = {}
        self.served = 0.0  # birds served, for the tutorial's thresholds
        self.tutorial = 0  # index into TUTORIAL
        self.tutorial_mark = 0.0  # birds served when the current tutorial step began
        self.mission_index = 0
        self.mission_started = False
        self.mission_progress = 0
        self.mission_goal = 0
        self.left_income = None  # income of the location just left, until the new one beats it

    @property
    def L(self):
        return self.state["locations"][self.state["loc"]]

    def note(self, key, text):
        if key and key not in self.milestones:
            self.milestones[key] = self.t
        if self.log:
            print(f"{self.t / 60:7.1f} min  coins {fmt(self.state['coins']):>8}  "
                  f"income {fmt(self.income * 60):>8}/min  {text}")

    def status(self):
        L = self.L
        open_stages = [s for s in L["stages"] if s["unlocked"]]

        def avg(key):
            return sum(s[key] for s in open_stages) / len(open_stages) if open_stages else 0

        print(f"{self.t / 60:7.1f} min  location {self.state['loc'] + 1}  rank {L['rank']:2}  "
              f"income {fmt(self.income * 60):>8}/min  stages {len(open_stages)}  "
              f"reception lvl {avg('reception_level'):5.1f}  nest lvl {avg('nest_level'):4.1f}  "
              f"nests {avg('nests') + 1:3.1f}  school lvl {L['school_level']:3}  "
              f"managers {sum(s['manager'] for s in open_stages)}")

    # Rank: claimed at once, for the plain reward.
    def add_experience(self, amount):
        L = self.L
        thresholds = self.b.thresholds(self.state["loc"])
        if L["rank"] >= len(thresholds) or amount <= 0:
            return
        L["experience"] += amount  # what passes the threshold is lost, as in the game
        if L["experience"] >= thresholds[L["rank"] - 1]:
            self.claim_rank_up(thresholds)

    def claim_rank_up(self, thresholds):
        L = self.L
        loc = self.state["loc"]
        r = L["rank"]
        params = self.b.v["rank_up_rewards_params"]
        if loc == 0 and len(params["explicitRewards"]) >= r:
            reward = float(params["explicitRewards"][r - 1])
        else:
            reward = thresholds[r - 1] * float(params["rewardsPercentage"])
        self.state["coins"] += reward
        L["rank"] += 1
        L["experience"] = 0.0
        self.mission_event("rank_up", 1)
        self.note(f"rank_up:{loc}:{L['rank']}", f"rank {L['rank']} at location {loc + 1} (+{fmt(reward)})")

    # Missions: the next one is started at once and claimed as soon as it is done.
    def mission_event(self, kind, amount):
        missions = self.b.v["missions"]
        if not self.mission_started or not missions:
            return
        if missions[self.mission_index % len(missions)]["type"] != kind:
            return
        self.mission_progress = min(self.mission_progress + amount, self.mission_goal)
        if self.mission_progress >= self.mission_goal:
            threshold = self.b.thresholds(self.state["loc"])[self.L["rank"] - 1]
            reward = threshold * float(self.b.v["missions_reward_percentage"])
            self.state["coins"] += reward
            self.note(None, f"mission {self.mission_index + 1} '{kind}' claimed (+{fmt(reward)})")
            self.mission_index += 1
            self.start_mission()

    def start_mission(self):
        missions = self.b.v["missions"]
        self.mission_started = bool(missions)
        self.mission_progress = 0
        if missions:
            self.mission_goal = int(missions[self.mission_index % len(missions)]["value"])

    # Buying.
    def buy(self, name, price, action):
        self.state["coins"] -= price
        kind, index = action
        loc = self.state["loc"]
        if kind == "location":
            self.left_income = self.income
            self.state["unlocked_locations"].add(index)
            self.state["loc"] = index
            self.state["locations"][index] = new_location(self.b, index)
            self.note(f"location:{index}", f"bought location {index + 1} for {fmt(price)}")
            return
        apply(self.state, action)
        self.mission_event({"stage": "stages_unlock", "bird": "purchase_birds",
                            "school_upgrade": "school_upgrades"}.get(kind, ""), 1)
        if kind == "stage" and all(s["unlocked"] for s in self.L["stages"]):
            self.note(f"all_stages:{loc}", f"all stages of location {loc + 1} unlocked")
        elif kind in ("manager", "pilot"):
            self.note(f"{kind}:{loc}", f"bought {name} for {fmt(price)}")
        else:
            self.note(None, f"bought {name} for {fmt(price)}")

    def tutorial_target(self):
        """The purchase the tutorial now leads to, "wait" while its trigger does not hold, or None
        once the tutorial is done."""
        b = self.b
        L = self.L
        since_step = self.served - self.tutorial_mark
        triggers = {
            "now": lambda: True,
            "first_bird": lambda: self.served >= 1,
            "manager_rank": lambda: L["rank"] >= b.v["stage_managers_params"][0][0]["unlockRank"],
            "stage_rank": lambda: L["rank"] >= b.v["stages_params"][0][1]["unlockRank"],
        }
        while self.tutorial < len(TUTORIAL):
            name, trigger = TUTORIAL[self.tutorial]
            if name == "mission":
                self.start_mission()
                self.note(None, "first mission started")
                self.tutorial += 1
                continue
            if trigger in triggers:
                ready = triggers[trigger]()
            else:
                ready = since_step >= float(b.v[trigger])
            if not ready:
                return "wait"
            for cand in candidates(b, self.state):
                if cand[0] == name:
                    return cand
            return "wait"
        return None

    def greedy_target(self):
        """Stages first while cheap enough to save for, then the next location once the map is
        open and it is cheap enough, else the purchase with the least time to afford plus payback."""
        b = self.b
        income = self.income
        best = None
        for name, price, action in candidates(b, self.state):
            if action[0] == "stage" and price <= income * 60 * PLAYER["stage_save_minutes"]:
                return (name, price, action)
            g = gain(b, self.state, action, income)
            if g <= 0:
                continue
            score = max(0.0, price - self.state["coins"]) / max(income, 1e-9) + price / g
            if best is None or score < best[0]:
                best = (score, (name, price, action))
        nxt = self.state["loc"] + 1
        map_open = self.state["locations"][0]["rank"] >= int(b.v["map_unlock_rank"])
        if map_open and nxt < len(b.locations) and nxt not in self.state["unlocked_locations"]:
            price = float(b.v["locations_prices"][nxt])
            if price <= income * 60 * PLAYER["location_save_minutes"]:
                return (f"location:{nxt}", price, ("location", nxt))
        return best[1] if best else None

    def play(self):
        target = None
        from_tutorial = False
        birds = 0.0
        dirty = True
        while self.t < self.end:
            if dirty:
                self.income, birds = rates(self.b, self.state)
                dirty = False
                target = None
            if target is None:
                target = self.tutorial_target()
                from_tutorial = target is not None
                if target is None:
                    target = self.greedy_target()
            if target not in (None, "wait") and self.state["coins"] >= target[1]:
                self.buy(*target)
                if from_tutorial:
                    self.tutorial += 1
                    self.tutorial_mark = self.served
                dirty = True
                continue
            if target == "wait":
                target = None  # look again next second: the trigger may hold by then
            if self.left_income is not None and self.income > self.left_income:
                self.note(f"passes:{self.state['loc']}",
                          f"location {self.state['loc'] + 1} earns more than the one left behind")
                self.left_income = None
            if self.every and self.t % self.every == 0:
                self.status()
            rank = self.L["rank"]
            self.state["coins"] += self.income
            self.served += birds
            self.add_experience(self.income)
            self.t += 1.0
            if self.L["rank"] != rank:
                dirty = True
        return self.milestones


def fmt(x):
    for unit, size in (("T", 1e12), ("B", 1e9), ("M", 1e6), ("K", 1e3)):
        if abs(x) >= size:
            return f"{x / size:.1f}{unit}"
    return f"{x:.0f}"


def print_targets(title, targets, milestones):
    print(title)
    for label, key, target, since in targets:
        at = milestones.get(key)
        start = 0.0 if since is None else milestones.get(since)
        if at is None or start is None:
            shown, verdict = "not reached", "MISSED"
        else:
            minutes = (at - start) / 60
            shown, verdict = f"{minutes:.1f} min", "ok" if minutes <= target else "MISSED"
        print(f"  {label:<50}{shown:>12}  target {target:4.0f} min  {verdict}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--hours", type=float, default=12.0, help="how long to play (default 12)")
    parser.add_argument("--log", action="store_true", help="print every purchase and rank-up")
    parser.add_argument("--every", type=float, default=0.0, metavar="MIN",
                        help="print the state of the player every MIN minutes")
    parser.add_argument("--rc", default=os.path.join(ROOT, "data", "rcDefault.json"))
    parser.add_argument("--level", default=os.path.join(ROOT, "data", "level.json"))
    args = parser.parse_args()

    try:
        with open(args.level, encoding="utf-8") as f:
            level = json.load(f)
        missing = layout_from_level(level)
        b = Balance(load_values(args.rc), level)
        milestones = Run(b, args.hours, args.log, args.every).play()
    except (OSError, ValueError) as e:
        print(f"balance-estimate: cannot read the data: {e}", file=sys.stderr)
        return 1
    except (KeyError, IndexError, TypeError) as e:
        print(f"balance-estimate: the data lacks a value the model needs ({type(e).__name__}: {e})",
              file=sys.stderr)
        return 1

    print("Rough estimate: average rates, a greedy attentive player, no adverts.")
    print("Bus layout{}: first stop {:.1f} units up, stages {:.1f} apart, {} places, boarding {:.1f} s.".format(
        " (assumed: the level data does not give it)" if missing else " from the level data",
        LAYOUT["first_stop_height"], LAYOUT["stage_spacing"], LAYOUT["bus_stop_places"],
        LAYOUT["boarding_seconds"]))
    print_targets("Pacing targets:", TARGETS, milestones)
    print_targets("Design intent:", INTENT, milestones)
    print("Ranks reached (minutes of play):")
    for loc in range(len(b.locations)):
        ranks = sorted((t, int(k.split(":")[2])) for k, t in milestones.items()
                       if k.startswith(f"rank_up:{loc}:"))
        if ranks:
            print(f"  location {loc + 1}: " + ", ".join(f"{r}@{t / 60:.0f}" for t, r in ranks))
    others = [(t, k) for k, t in milestones.items() if not k.startswith("rank_up:")]
    print("Other milestones (minutes of play):")
    for t, k in sorted(others):
        print(f"  {t / 60:7.1f}  {k}")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except BrokenPipeError:  # the output went to head or a pager that stopped reading
        os.dup2(os.open(os.devnull, os.O_WRONLY), sys.stdout.fileno())
        sys.exit(0)
