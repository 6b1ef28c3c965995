/*
 * Measures built level templates against the layouts they were built from and collects every
 * mismatch as an issue instead of stopping at the first. CheckShippedContent drives the work: it
 * builds each template in a scratch world, runs the level checks on it, shuts the world down, and
 * then reads the wave tables, which need the layouts but no scene. BaseSpots supplies the spots to
 * both the yard check and LevelYardSpots, so pictures and refusals show the same rectangles. Spots
 * hold pointers into the scene and must be used while the template lives; issues hold only strings
 * and outlive it.
 */
#include "content/ContentCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "bases/AICarrierArea.h"
#include "bases/AITurretArea.h"
#include "bases/AmmoFactory.h"
#include "bases/BaseController.h"
#include "bases/DoorController.h"
#include "bases/WallController.h"
#include "bases/WallRepairSensor.h"
#include "content/GameScenes.h"
#include "content/Layers.h"
#include "drones/CoinDroneBase.h"
#include "drones/WarDroneBase.h"
#include "economy/BaseUpgradeDesk.h"
#include "economy/PlayerUpgradeDesk.h"
#include "enemies/EnemyWave.h"
#include "enemies/NukeBaseController.h"
#include "enemies/NukeSensor.h"
#include "enemies/NukeWarhead.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/session/Level.h"
#include "game/text/GameTexts.h"
#include "turrets/BaseTurret.h"

namespace content {
namespace {

// A place the player stands on, seen from above: its trigger's rectangle on the ground.
struct Spot {
    // More than a label: CheckLevelYards pairs factories with turrets, and finds the stops of the
    // tutorial's round, by this text. Rewording a name in BaseSpots alone would drop walks without
    // any message.
    std::string name;  // "repair spot", "Arrow turret", ...
    std::string path;  // the JSON path of what placed it
    // Identifies the object behind the spot, so that two spots on one object can be recognised.
    // Not owned; it is valid only while the scratch world or level is.
    const engine::GameObject* owner = nullptr;
    // The y of these vectors is the world's z, as TriggerRect fills them.
    glm::vec2 lo{0.f}, hi{0.f};
    glm::vec2 Centre() const { return (lo + hi) * 0.5f; }
};

// Climbs from the object itself to the root and stops at the first helper-turret area. The turret
// inside such an area belongs to the helper, so the yard and ammunition checks leave it out.
bool UnderHelperTurretArea(const engine::GameObject* go) {
    for (const engine::Transform* t = go->transform(); t; t = t->parent()) {
        if (t->gameObject()->GetComponent<AITurretArea>()) return true;
    }
    return false;
}

// The ground rectangle of the trigger boxes on `go` (together); false without one.
bool TriggerRect(const engine::GameObject& go, glm::vec2& lo, glm::vec2& hi) {
    // Tells whether lo and hi already hold a box. Without it the caller's starting zeros would be
    // merged in: a trigger from x = 3 to 5 would come out as 0 to 5.
    bool any = false;
    for (engine::Collider* c : go.GetComponents<engine::Collider>()) {
        if (!c->isTrigger()) continue;
        const engine::Bounds b = c->bounds();
        // Height is dropped here: the box's x and z become the two coordinates of the ground
        // rectangle.
        const glm::vec2 l(b.min().x, b.min().z), h(b.max().x, b.max().z);
        lo = any ? glm::min(lo, l) : l;
        hi = any ? glm::max(hi, h) : h;
        any = true;
    }
    return any;
}

// An object without a trigger box adds nothing and raises no issue, so the later checks simply see
// no spot there.
void AddSpot(std::vector<Spot>& out, const engine::GameObject& go, std::string name,
             std::string path) {
    Spot s;
    if (!TriggerRect(go, s.lo, s.hi)) return;
    s.name = std::move(name);
    s.path = std::move(path);
    s.owner = &go;
    out.push_back(std::move(s));
}

// Works for any component whose own object carries the trigger. All items of one type get the same
// name and path, because the layout places each kind of shop by a single yard key.
template <typename T>
void AddShops(std::vector<Spot>& out, engine::GameObject& base, const char* name,
              const std::string& path) {
    for (T* item : base.GetComponentsInChildren<T>(true)) {
        AddSpot(out, *item->gameObject(), name, path);
    }
}

// Every spot of one base, each with the JSON path that placed it.
std::vector<Spot> BaseSpots(BaseController& base, const BaseLayout& layout, const std::string& at) {
    std::vector<Spot> spots;
    engine::GameObject& go = *base.gameObject();
    const std::string yard = at + "/yard/";
    for (engine::Collider* c : go.GetComponentsInChildren<engine::Collider>(true)) {
        engine::GameObject* owner = c->gameObject();
        // Turrets are found through their tagged trigger. The helper's turret is skipped because
        // its area is added as a spot of its own further down.
        if (!c->isTrigger() || owner->tag() != "Turret" || UnderHelperTurretArea(owner)) continue;
        // An object with two trigger boxes comes up twice in this loop, but TriggerRect has merged
        // them the first time. A second entry would stand at gap 0 from the first and be refused.
        if (std::any_of(spots.begin(), spots.end(),
                        [owner](const Spot& s) { return s.owner == owner; })) {
            continue;
        }
        // The layout's turret at this x across the yard.
        const float x = base.transform()->InverseTransformPoint(owner->transform()->position()).x;
        // The tolerance absorbs rounding in the transform: with a layout x of 4 at entry 1, a
        // turret found at 4.0002 is still traced to /turrets/1.
        std::size_t index = 0;
        for (std::size_t i = 0; i < layout.turrets.size(); ++i) {
            if (std::abs(layout.turrets[i].x - x) < 1e-3f) index = i;
        }
        std::string kind(owner->name());
        // "ArrowTurret" becomes "Arrow" and the spot "Arrow turret". The prefix has to equal the
        // ammunition's ToString text, since that is how the turret is matched to "Arrow factory
        // pad".
        if (kind.size() > 6 && kind.ends_with("Turret")) kind.resize(kind.size() - 6);
        AddSpot(spots, *owner, kind + " turret", at + "/turrets/" + std::to_string(index));
    }
    for (AmmoFactory* f : go.GetComponentsInChildren<AmmoFactory>(true)) {
        // A parsed layout has at most one factory of each ammunition kind, so the kind alone
        // identifies the entry.
        std::size_t index = 0;
        for (std::size_t i = 0; i < layout.factories.size(); ++i) {
            if (layout.factories[i] == f->StackType()) index = i;
        }
        for (engine::Collider* c :
             f->gameObject()->GetComponentsInChildren<engine::Collider>(true)) {
            // The tag picks the pad out of the triggers below the factory. The spot is made from
            // the collider's own object, as the pad may be a child of the factory.
            if (c->isTrigger() && c->gameObject()->tag() == "AmmoFactory") {
                AddSpot(spots, *c->gameObject(),
                        std::string(ToString(f->StackType())) + " factory pad",
                        at + "/factories/" + std::to_string(index));
            }
        }
    }
    for (WallRepairSensor* r : go.GetComponentsInChildren<WallRepairSensor>(true)) {
        AddSpot(spots, *r->gameObject(), "repair spot", yard + "repairSpot");
    }
    AddShops<AICarrierArea>(spots, go, "carrier area", yard + "carrierArea");
    AddShops<AITurretArea>(spots, go, "helper-turret area", yard + "helperTurretArea");
    AddShops<CoinDroneBase>(spots, go, "coin-drone pad", yard + "coinDronePad");
    AddShops<WarDroneBase>(spots, go, "war-drone pad", yard + "warDronePad");
    AddShops<PlayerUpgradeDesk>(spots, go, "player desk", yard + "playerDesk");
    AddShops<BaseUpgradeDesk>(spots, go, "base desk", yard + "baseDesk");
    AddShops<NukeSensor>(spots, go, "nuke pad", yard + "nukePad");
    return spots;
}

// The gap between two rectangles on the ground (0 when they touch or overlap).
float Gap(const Spot& a, const Spot& b) {
    // On each axis one of the two differences is positive when the rectangles are apart, and both
    // are at most zero when they overlap there. Side by side with 0.6 between them in x and
    // overlapping in z gives (0.6, 0) and a gap of 0.6; 0.6 and 0.8 apart on the two axes gives
    // 1.0.
    const glm::vec2 d = glm::max(glm::max(a.lo - b.hi, b.lo - a.hi), glm::vec2(0.f));
    return glm::length(d);
}

// Whether a body of radius r walking the segment p -> q comes into the rectangle: the
// segment against the rectangle grown by r (a slab test; the rounded corners are ignored,
// which errs on the side of refusing).
bool WalkCrosses(glm::vec2 p, glm::vec2 q, const Spot& s, float r) {
    const glm::vec2 lo = s.lo - glm::vec2(r), hi = s.hi + glm::vec2(r);
    // The part of the walk still inside all slabs seen so far, as fractions of the way from p to
    // q. Each axis can only narrow it.
    float t0 = 0.f, t1 = 1.f;
    const glm::vec2 d = q - p;
    for (int axis = 0; axis < 2; ++axis) {
        // A walk parallel to this axis's edges cannot be divided by d. It stays between them for
        // its whole length or misses the rectangle; running exactly along a grown edge counts as a
        // miss.
        if (std::abs(d[axis]) < 1e-6f) {
            if (p[axis] <= lo[axis] || p[axis] >= hi[axis]) return false;
            continue;
        }
        // The fractions at which the walk meets the two edges. From (0, 0) to (10, 0), a spot from
        // x = 4 to 6 grown by 0.45 is entered at 0.355 and left at 0.645.
        float a = (lo[axis] - p[axis]) / d[axis];
        float b = (hi[axis] - p[axis]) / d[axis];
        // Walking towards smaller coordinates meets the high edge first, so the two are put in
        // order.
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 >= t1) return false;
    }
    return true;
}

// Returns the first spot of that name, or null. The pointer leads into the given vector, which
// must not change while it is in use.
const Spot* Find(const std::vector<Spot>& spots, const std::string& name) {
    for (const Spot& s : spots) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

// Both pointers lead into the spots vector of the base being checked, which is const there and so
// never moves its elements.
struct Walk {
    const Spot* from = nullptr;  // none: the base's start point
    const Spot* to = nullptr;
};

}  // namespace

// Works base by base: it collects the spots, measures every pair, then lists the walks and tests
// each against the other spots. A spot in several walks' way gives one issue for each walk.
std::vector<ContentIssue> CheckLevelYards(const Level& level, const LevelLayout& layout,
                                          const std::string& file) {
    std::vector<ContentIssue> issues;
    std::vector<BaseController*> bases =
        level.gameObject()->GetComponentsInChildren<BaseController>(true);
    for (BaseController* base : bases) {
        // Base types count from 1 and layout entries from 0. A base with no entry in the layout is
        // passed over, as there would be no JSON path to name.
        const int index = static_cast<int>(base->baseType) - 1;
        if (index < 0 || index >= static_cast<int>(layout.bases.size())) continue;
        const std::string at = "/bases/" + std::to_string(index);
        const std::vector<Spot> spots =
            BaseSpots(*base, layout.bases[static_cast<std::size_t>(index)], at);

        for (std::size_t i = 0; i < spots.size(); ++i) {
            // Starting past i measures each pair once. The later spot carries the issue's path and
            // the earlier one is quoted in the message.
            for (std::size_t j = i + 1; j < spots.size(); ++j) {
                const float gap = Gap(spots[i], spots[j]);
                // Exactly twice the radius, 0.9 m, is still accepted; 0.6 m is refused.
                if (gap >= 2.f * kPlayerRadius) continue;
                issues.push_back(
                    {file, spots[j].path,
                     fmt::format("the {} at ({:.1f}, {:.1f}) stands {:.2f} m from the {} "
                                 "at ({:.1f}, {:.1f}) ({}); spots need {:.1f} m between "
                                 "them, the player's width",
                                 spots[j].name, spots[j].Centre().x, spots[j].Centre().y, gap,
                                 spots[i].name, spots[i].Centre().x, spots[i].Centre().y,
                                 spots[i].path, 2.f * kPlayerRadius)});
            }
        }

        // The walks a player makes here.
        std::vector<Walk> walks;
        for (const Spot& s : spots) walks.push_back({nullptr, &s});
        for (const Spot& turret : spots) {
            // The kind is whatever stands before " turret", so "Arrow turret" gets a walk from
            // each spot named "Arrow factory pad". A turret whose kind has no pad keeps just its
            // walk from the start point.
            if (turret.name.find(" turret") == std::string::npos) continue;
            const std::string kind = turret.name.substr(0, turret.name.find(" turret"));
            for (const Spot& factory : spots) {
                if (factory.name == kind + " factory pad") walks.push_back({&factory, &turret});
            }
        }
        // The order of the names is the order of the walk: each stop is joined to the one before
        // it.
        const std::vector<std::string> round = {"coin-drone pad", "carrier area",       "base desk",
                                                "player desk",    "helper-turret area", "nuke pad"};
        const Spot* previous = nullptr;
        // The round starts at the base's own main turret. Without one, or when it has no spot, the
        // first stop found becomes the beginning and no walk leads to it.
        if (BaseTurret* main = base->baseTurret.get()) {
            for (const Spot& s : spots) {
                if (s.owner == main->gameObject()) previous = &s;
            }
        }
        for (const std::string& name : round) {
            const Spot* next = Find(spots, name);
            // A stop this base lacks is left out and previous stays as it was, so the walk runs on
            // from the last stop that exists. Without a carrier area it goes from the coin-drone
            // pad straight to the base desk.
            if (!next) continue;
            if (previous) walks.push_back({previous, next});
            previous = next;
        }

        const engine::Transform* start = base->PlayerStartPoint();
        // A missing start point is refused by CheckBaseParts; here the base's own position stands
        // in so that the walks can still be measured.
        const glm::vec3 startAt = start ? start->position() : base->transform()->position();
        for (const Walk& w : walks) {
            const glm::vec2 p = w.from ? w.from->Centre() : glm::vec2(startAt.x, startAt.z);
            const glm::vec2 q = w.to->Centre();
            for (const Spot& s : spots) {
                // A walk has to touch its own two ends, and so also any other spot on the same
                // objects.
                if (&s == w.from || &s == w.to || s.owner == w.to->owner) continue;
                if (w.from && s.owner == w.from->owner) continue;
                if (!WalkCrosses(p, q, s, kPlayerRadius)) continue;
                const std::string from =
                    w.from ? "the " + w.from->name : std::string("the start point");
                issues.push_back({file, s.path,
                                  fmt::format("the {} lies on the walk from {} to the {} ({})",
                                              s.name, from, w.to->name, w.to->path)});
            }
        }
    }
    return issues;
}

// Adds up the zombies of all entries of a group, because they share the nest's points at the same
// time. Entries of 4 and 3 make 7, which is refused for a nest of 5 points, while a group of
// exactly 5 passes.
std::vector<ContentIssue> CheckWaveGroups(const EnemyWave& waves, const LevelLayout& layout,
                                          const std::string& waveFile) {
    std::vector<ContentIssue> issues;
    for (std::size_t w = 0; w < waves.Waves.size(); ++w) {
        const Wave& wave = waves.Waves[w];
        for (std::size_t g = 0; g < wave.WaveSpawnDataList.size(); ++g) {
            int size = 0;
            for (const SpawnData& entry : wave.WaveSpawnDataList[g].WaveSpawnData)
                size += entry.SpawnAmount;
            if (size <= layout.nest.spawnPoints) continue;
            issues.push_back(
                {waveFile, fmt::format("$.Waves[{}].WaveSpawnDataList[{}]", w, g),
                 fmt::format("a group of {} zombies, but the nest of {} has {} spawn points "
                             "(/nest/spawnPoints); the rest would never spawn",
                             size, layout.file.empty() ? layout.name : layout.file,
                             layout.nest.spawnPoints)});
        }
    }
    return issues;
}

namespace {

// The bases of a built level with the index of their layout entry.
std::vector<std::pair<BaseController*, std::size_t>> LaidOutBases(const Level& level,
                                                                  const LevelLayout& layout) {
    // Callers take both the index for JSON paths and the layout entry from this pairing, so a base
    // outside the layout is left out of all checks built on it.
    std::vector<std::pair<BaseController*, std::size_t>> out;
    for (BaseController* base : level.gameObject()->GetComponentsInChildren<BaseController>(true)) {
        const int index = static_cast<int>(base->baseType) - 1;
        if (index < 0 || index >= static_cast<int>(layout.bases.size())) continue;
        out.emplace_back(base, static_cast<std::size_t>(index));
    }
    return out;
}

// The JSON path of the object a component sits on, from the level's root ("Base1/Wall").
std::string ObjectPath(const engine::GameObject* go, const engine::GameObject* root) {
    std::string path;
    // Climbs towards the root and puts each parent's name in front. The root itself is left out,
    // so an object that is the root gives an empty path.
    for (const engine::Transform* t = go->transform(); t && t->gameObject() != root;
         t = t->parent()) {
        path = path.empty() ? std::string(t->gameObject()->name())
                            : std::string(t->gameObject()->name()) + "/" + path;
    }
    return path;
}

}  // namespace

// Compares the built scene rather than the layout: it gathers what the base's factories make, then
// looks up each turret's own ammunition in that list. Factories of a neighbouring base do not
// count.
std::vector<ContentIssue> CheckTurretAmmunition(const Level& level, const LevelLayout& layout,
                                                const std::string& file) {
    std::vector<ContentIssue> issues;
    for (const auto& [base, index] : LaidOutBases(level, layout)) {
        std::vector<StackType> made;
        for (AmmoFactory* f : base->gameObject()->GetComponentsInChildren<AmmoFactory>(true)) {
            made.push_back(f->StackType());
        }
        const BaseLayout& laid = layout.bases[index];
        for (BaseTurret* turret : base->gameObject()->GetComponentsInChildren<BaseTurret>(true)) {
            if (UnderHelperTurretArea(turret->gameObject())) continue;  // the helper takes no boxes
            // A turret set to None asks for no boxes, so no factory can be missing for it.
            if (turret->StackType == StackType::None) continue;
            if (std::find(made.begin(), made.end(), turret->StackType) != made.end()) continue;
            const float x =
                base->transform()->InverseTransformPoint(turret->transform()->position()).x;
            // Finds the layout entry by the turret's x inside the base, as BaseSpots does, so both
            // checks name the same path for one turret.
            std::size_t at = 0;
            for (std::size_t i = 0; i < laid.turrets.size(); ++i) {
                if (std::abs(laid.turrets[i].x - x) < 1e-3f) at = i;
            }
            issues.push_back({file, fmt::format("/bases/{}/turrets/{}", index, at),
                              fmt::format("the {} takes {} boxes, but no factory of {} makes them "
                                          "(/bases/{}/factories)",
                                          turret->gameObject()->name(), ToString(turret->StackType),
                                          base->gameObject()->name(), index)});
        }
    }
    return issues;
}

std::vector<ContentIssue> CheckBaseParts(const Level& level, const LevelLayout& layout,
                                         const std::string& file) {
    std::vector<ContentIssue> issues;
    const auto bases = LaidOutBases(level, layout);
    // Doors are gathered over the whole level and later matched to a wall by position, so they
    // need not be children of the base they lead into.
    const std::vector<DoorController*> doors =
        level.gameObject()->GetComponentsInChildren<DoorController>(true);
    for (const auto& [base, index] : bases) {
        const std::string at = "/bases/" + std::to_string(index);
        const std::string name(base->gameObject()->name());
        // Each missing part becomes an issue of its own under the base's path, so one run reports
        // all that a base lacks.
        auto refuse = [&](const std::string& what) {
            issues.push_back({file, at, fmt::format("{} has no {}", name, what)});
        };
        WallController* wall = base->Wall();
        if (!wall) refuse("wall");
        if (!base->PlayerStartPoint()) refuse("player start point");
        if (!base->playerFirstRunPoint || !base->playerSecondRunPoint) refuse("run points");
        // A base behind another is entered through the door in its gate.
        if (index > 0 && wall) {
            const float wallZ = wall->transform()->position().z;
            const bool hasDoor =
                std::any_of(doors.begin(), doors.end(), [wallZ](DoorController* d) {
                    // Only the depth is compared: with the wall at z = -20, a door at -21.5 counts
                    // and one at -22 does not.
                    return std::abs(d->transform()->position().z - wallZ) < 2.f;
                });
            if (!hasDoor) refuse(fmt::format("door in its wall at z = {:.1f}", wallZ));
        }
        // The last base is the last entry of the layout, not the last one found in the scene. The
        // flag on the built base has to agree with that.
        if (index + 1 == layout.bases.size()) {
            if (!base->isLastBase) refuse("mark as the last base (isLastBase)");
            const auto pads = base->gameObject()->GetComponentsInChildren<NukeBaseController>(true);
            // The pad and the launcher are tested separately, so a strike object without its
            // sensor and one without its rotation roots or warhead are told apart.
            const bool pad = std::any_of(pads.begin(), pads.end(), [](NukeBaseController* p) {
                return !p->gameObject()->GetComponentsInChildren<NukeSensor>(true).empty();
            });
            const bool launcher = std::any_of(pads.begin(), pads.end(), [](NukeBaseController* p) {
                return p->rotationRootY && p->rotationRootX && p->warhead;
            });
            if (!pad) refuse("strike pad (/bases/" + std::to_string(index) + "/yard/nukePad)");
            if (!launcher) refuse("strike launcher");
        }
    }
    return issues;
}

std::vector<ContentIssue> CheckSales(const Level& level, const LevelLayout& layout,
                                     const std::string& file) {
    std::vector<ContentIssue> issues;
    for (const auto& [base, index] : LaidOutBases(level, layout)) {
        const BaseLayout& laid = layout.bases[index];
        // A sale given in the file replaces the default as a whole: an item it does not name is
        // not sold, even when the default has a price for it.
        const BaseSale sale = laid.saleGiven ? laid.sale : DefaultBaseSale(base->baseType);
        const std::string at = fmt::format("/bases/{}", index);
        // Without a sale in the file there is no "/sale" to point at, so the issue names the base
        // itself.
        const std::string entry = laid.saleGiven ? at + "/sale" : at;
        const std::string name(base->gameObject()->name());
        // One item: the prices of what is built for it against the sale's.
        auto compare = [&](const char* item, const char* what, const std::optional<float>& price,
                           const std::vector<float>& built) {
            const std::string path = entry + (laid.saleGiven ? std::string("/") + item : "");
            if (price && built.empty()) {
                issues.push_back({file, path,
                                  fmt::format("{} sells a {} at {:.0f} coins, but has no {}", name,
                                              item, *price, what)});
            }
            if (!price && !built.empty()) {
                issues.push_back(
                    {file, entry, fmt::format("{} has a {} the sale does not name", name, what)});
            }
            for (float cost : built) {
                // Prices are floats shown as whole coins, so less than half a coin apart counts as
                // equal: 100.4 passes against 100, 100.5 does not.
                if (!price || std::abs(cost - *price) < 0.5f) continue;
                issues.push_back({file, path,
                                  fmt::format("{} asks {:.0f} coins at its {}, but the sale "
                                              "names {:.0f}",
                                              name, cost, what, *price)});
            }
        };
        std::vector<float> carriers, turrets, drones;
        for (AICarrierArea* a : base->gameObject()->GetComponentsInChildren<AICarrierArea>(true))
            carriers.push_back(a->aiCost);
        for (AITurretArea* a : base->gameObject()->GetComponentsInChildren<AITurretArea>(true))
            turrets.push_back(a->aiCost);
        for (WarDroneBase* p : base->gameObject()->GetComponentsInChildren<WarDroneBase>(true))
            drones.push_back(p->droneCost);
        compare("carrier", "carrier area", sale.carrier, carriers);
        compare("helperTurret", "helper-turret area", sale.helperTurret, turrets);
        compare("warDrone", "war-drone pad", sale.warDrone, drones);
        // The tutorial has a new player buy a carrier and a helper turret in the first base of
        // the first level, and waits until they can be paid for.
        if (layout.order == 0 && index == 0 && (!sale.carrier || !sale.helperTurret)) {
            issues.push_back({file, entry,
                              fmt::format("{} of the first level sells no {}; the tutorial "
                                          "has the player buy one there",
                                          name, !sale.carrier ? "carrier" : "helper turret")});
        }
    }
    return issues;
}

// Issues here carry the object's place in the scene instead of a layout path. A key missing in
// both languages gives two issues, one for each.
std::vector<ContentIssue> CheckNamedEntries(const Level& level, const std::string& file,
                                            const SpriteLookup& hasSprite) {
    std::vector<ContentIssue> issues;
    const engine::GameObject* root = level.gameObject();
    if (hasSprite) {
        for (engine::Image* image : root->GetComponentsInChildren<engine::Image>(true)) {
            // An image without a sprite name draws none by name and is not looked up.
            if (image->sprite().empty() || hasSprite(image->sprite())) continue;
            issues.push_back({file, ObjectPath(image->gameObject(), root),
                              fmt::format("sprite \"{}\" has no drawing", image->sprite())});
        }
    }
    for (engine::Label* label : root->GetComponentsInChildren<engine::Label>(true)) {
        const std::string key = GameTexts::BoundKey(label);
        // An empty key marks a label that is not bound to the text table, so its text is left
        // alone.
        if (key.empty()) continue;
        for (Language language : {Language::zh, Language::en}) {
            if (GameTexts::Has(key, language)) continue;
            issues.push_back({file, ObjectPath(label->gameObject(), root),
                              fmt::format("text key \"{}\" has no {} text in texts.json", key,
                                          ToString(language))});
        }
    }
    return issues;
}

std::vector<ContentIssue> CheckShippedContent(const std::string& folder,
                                              const LevelCatalogue& levels,
                                              const SpriteLookup& hasSprite) {
    std::vector<ContentIssue> issues;
    {
        // The block keeps the world and its templates away from the wave checks below, which work
        // on the layouts only.
        engine::World world;
        RegisterLayers();
        engine::GameObject* holder = world.CreateGameObject("ContentCheck");
        // Switched off before the first template is built under it, so that the templates are
        // there to be inspected and not to be played.
        holder->SetActive(false);
        for (const LevelLayout& layout : levels.levels) {
            Level* level = BuildLevelTemplate(world, holder->transform(), layout);
            if (!level) continue;
            // A layout parsed from bare text has no file name; its level name takes that place in
            // the issues.
            const std::string file = layout.file.empty() ? layout.name : layout.file;
            std::vector<ContentIssue> found = CheckLevelYards(*level, layout, file);
            issues.insert(issues.end(), found.begin(), found.end());
            for (auto& more :
                 {CheckTurretAmmunition(*level, layout, file), CheckBaseParts(*level, layout, file),
                  CheckSales(*level, layout, file), CheckNamedEntries(*level, file, hasSprite)}) {
                issues.insert(issues.end(), more.begin(), more.end());
            }
        }
        // From here on pointers into the templates are dead. The issues gathered so far stay valid
        // because they hold copies of the texts.
        world.Quit();
    }
    const std::string waves = folder + "/waves";
    EnemyWaveCatalogueLoadResult catalogue = LoadEnemyWaveCatalogue(waves + "/levels.json");
    if (!catalogue) {
        issues.push_back({"waves/levels.json", "$", catalogue.error});
        // Without the catalogue no level can be matched to its wave table, so the remaining checks
        // are left out; issues found so far are still returned.
        return issues;
    }
    for (std::size_t i = 0; i < levels.levels.size(); ++i) {
        // Levels and wave tables are matched by their place in the two catalogues: the first level
        // is checked against the table for index 0.
        const std::string name = catalogue.catalogue->FileForLevel(static_cast<int>(i));
        if (name.empty()) continue;
        EnemyWaveLoadResult table = LoadEnemyWave(waves + "/" + name);
        if (!table) {
            issues.push_back({"waves/" + name, "$", table.error});
            // One unreadable table is reported and the loop goes on, so the other levels' groups
            // are still checked.
            continue;
        }
        std::vector<ContentIssue> found =
            CheckWaveGroups(*table.table, levels.levels[i], "waves/" + name);
        issues.insert(issues.end(), found.begin(), found.end());
    }
    return issues;
}

std::vector<YardSpotRect> LevelYardSpots(const Level& level, const LevelLayout& layout) {
    std::vector<YardSpotRect> out;
    for (const auto& [base, index] : LaidOutBases(level, layout)) {
        for (const Spot& s :
             BaseSpots(*base, layout.bases[index], "/bases/" + std::to_string(index))) {
            // The owner pointer is left behind, so the result can be kept after the level is gone.
            out.push_back({s.name, s.lo, s.hi});
        }
    }
    return out;
}

std::string ContentIssuesText(const std::vector<ContentIssue>& issues) {
    // An empty list gives an empty string, so a caller can test the text itself for success.
    if (issues.empty()) return {};
    std::string text = "content check failed:";
    for (const ContentIssue& i : issues) text += "\n  " + i.Text();
    return text;
}

}  // namespace content
