// The level templates the game ships: every layout in data/levels builds into a template that
// holds what a battle needs, the wave tables fit the levels, bad layout files are refused with
// a message, and the permanent pool can hand out everything the battle takes from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "bases/AICarrierArea.h"
#include "bases/AITurretArea.h"
#include "bases/AmmoFactory.h"
#include "bases/BaseController.h"
#include "bases/BuildingStatus.h"
#include "bases/DoorController.h"
#include "bases/WallController.h"
#include "characters/AmmoBoxStackItem.h"
#include "characters/PaymentCoin.h"
#include "content/GameData.h"
#include "content/GameScenes.h"
#include "content/Layers.h"
#include "drones/CoinDroneBase.h"
#include "drones/WarDroneBase.h"
#include "economy/CurrencyFlowObject.h"
#include "economy/UpgradeDesk.h"
#include "enemies/BloodParticle.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyForest.h"
#include "enemies/EnemyHitDustParticle.h"
#include "enemies/EnemyHitWallParticle.h"
#include "enemies/EnemyWave.h"
#include "engine/physics/LayerMask.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/session/Level.h"
#include "toolkit/pool/ObjectPooler.h"
#include "toolkit/wait/KorvelWait.h"
#include "turrets/ArrowTurretController.h"
#include "turrets/BaseTurret.h"
#include "turrets/BulletTurretController.h"
#include "turrets/LaserTurretController.h"
#include "turrets/projectiles/ArrowController.h"
#include "turrets/projectiles/BulletController.h"
#include "turrets/projectiles/LaserRayController.h"

namespace {

// A folder, not a file: LoadLevelCatalogue takes the directory and reads levels.json and the
// layouts it lists from there. The macro is wrapped in std::string so that + appends to it.
const std::string kLevelsDir = std::string(LASTWALL_DATA_DIR) + "/levels";

// Uses EXPECT rather than ASSERT because a fatal gtest assertion returns void and cannot sit in a
// function that returns a value. After a failed load the test therefore goes on with whatever the
// catalogue holds. *error is only evaluated when the check fails, so an empty error is not
// dereferenced.
content::LevelCatalogue ShippedCatalogue() {
    content::LevelCatalogue catalogue;
    auto error = content::LoadLevelCatalogue(kLevelsDir, catalogue);
    EXPECT_FALSE(error) << *error;
    return catalogue;
}

// Derives the ammunition from the kind of controller component found, not from the turret's own
// StackType field, so the result does not depend on that field being filled in correctly. A turret
// with none of the three gives None, which the caller treats as a failure.
StackType AmmoOf(const BaseTurret* turret) {
    if (turret->GetComponent<ArrowTurretController>()) return StackType::Arrow;
    if (turret->GetComponent<BulletTurretController>()) return StackType::Bullet;
    if (turret->GetComponent<LaserTurretController>()) return StackType::Laser;
    return StackType::None;
}

// gtest builds a new fixture object for each test, so each one starts with its own world. The
// preferences backend and the layer names are set through static calls and are not tied to that
// object, so SetUp prepares them before a test body builds anything. TearDown clears the layer
// names while the world member still exists.
class LevelTemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::UseMemoryBackend();
        content::RegisterLayers();
    }
    void TearDown() override { engine::LayerMask::ResetLayerNames(); }
    engine::World world;
};

}  // namespace

// Levels and wave tables are listed in two separate catalogues and matched by index alone. Equal
// lengths and an equal repeatIndex keep level i paired with wave table i, also once the levels
// start to repeat.
TEST_F(LevelTemplateTest, TheCatalogueHasAtLeastThreeLevelsAndMatchesTheWaveTables) {
    content::LevelCatalogue levels = ShippedCatalogue();
    // Also stops the test when the catalogue could not be loaded, since ShippedCatalogue records
    // that failure without ending the test.
    ASSERT_GE(levels.levels.size(), 3u);
    auto waves = LoadEnemyWaveCatalogue(WaveDataDir() + "/levels.json");
    ASSERT_TRUE(waves) << waves.error;
    EXPECT_EQ(waves.catalogue->levels.size(), levels.levels.size());
    EXPECT_EQ(waves.catalogue->repeatIndex, levels.repeatIndex);
    std::set<std::string> names;
    for (const auto& l : levels.levels) names.insert(l.name);
    // A set drops duplicates: three levels named A, B and B leave two names against three levels,
    // and the check fails.
    EXPECT_EQ(names.size(), levels.levels.size()) << "template names must differ";
}

// Zombie kinds and horde flags are gathered over a whole table, so a single wave need not contain
// them all. A level passes when its waves together do.
TEST_F(LevelTemplateTest, EveryLevelsWaveTableUsesAllZombiesHordesAndRepeats) {
    content::LevelCatalogue levels = ShippedCatalogue();
    for (int i = 0; i < static_cast<int>(levels.levels.size()); ++i) {
        SCOPED_TRACE(levels.levels[i].name);
        auto table = LoadLevelEnemyWave(i);
        ASSERT_TRUE(table) << table.error;
        // Declared inside the loop, as are the horde flags, so that one level's waves cannot make
        // up for what another level lacks.
        std::set<EnemyType> kinds;
        bool horde1 = false, horde2 = false;
        for (const Wave& w : table.table->Waves) {
            horde1 = horde1 || w.IsHorde1;
            horde2 = horde2 || w.IsHorde2;
            for (const WaveData& g : w.WaveSpawnDataList) {
                for (const SpawnData& s : g.WaveSpawnData) kinds.insert(s.SpawnType);
            }
        }
        // Equality fails on a missing kind and on an additional one. The parentheses around the
        // set keep the commas in its braces from being read as separate macro arguments.
        EXPECT_EQ(kinds, (std::set<EnemyType>{EnemyType::ZombieA, EnemyType::ZombieB,
                                              EnemyType::ZombieC}));
        EXPECT_TRUE(horde1);
        EXPECT_TRUE(horde2);
        // Fatal, because back() on an empty vector is undefined behaviour.
        ASSERT_FALSE(table.table->Waves.empty());
        const Wave& last = table.table->Waves.back();
        EXPECT_FALSE(last.IsHorde1 || last.IsHorde2) << "the repeating wave must not be skipped";
    }
    // The first wave of the first level: 6-10 common zombies in three groups.
    auto first = LoadLevelEnemyWave(0);
    // Guards the table access below. front() also needs at least one wave, which the loop above
    // has already asserted for index 0.
    ASSERT_TRUE(first);
    const Wave& w = first.table->Waves.front();
    EXPECT_EQ(w.WaveSpawnDataList.size(), 3u);
    EXPECT_GE(w.TotalSpawnAmount(), 6);
    EXPECT_LE(w.TotalSpawnAmount(), 10);
    for (const WaveData& g : w.WaveSpawnDataList) {
        for (const SpawnData& s : g.WaveSpawnData) EXPECT_EQ(s.SpawnType, EnemyType::ZombieA);
    }
}

// Builds each shipped layout into a template and compares the objects with the layout they came
// from. Checks that later lines index or dereference through are mostly ASSERTs, so a broken level
// ends the test there.
TEST_F(LevelTemplateTest, EveryLevelTemplateHoldsWhatABattleNeeds) {
    content::LevelCatalogue levels = ShippedCatalogue();
    engine::GameObject* holder = world.CreateGameObject("LevelTemplates");
    // Switched off before anything is built under it, so the templates stay inactive in the world.
    // That is why the component searches below pass true, which includes inactive objects.
    holder->SetActive(false);
    for (const content::LevelLayout& layout : levels.levels) {
        SCOPED_TRACE(layout.name);
        Level* level = content::BuildLevelTemplate(world, holder->transform(), layout);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->gameObject()->name(), layout.name);
        engine::GameObject* root = level->gameObject();

        std::vector<BaseController*> bases = root->GetComponentsInChildren<BaseController>(true);
        // The equal sizes make it valid to use one index i for both bases and layout.bases further
        // down.
        ASSERT_EQ(bases.size(), layout.bases.size());
        // At least one base is needed for bases[0] and for the size() - 1 of the door count. The
        // upper limit matches the layout parser, which refuses more than three.
        ASSERT_GE(bases.size(), 1u);
        ASSERT_LE(bases.size(), 3u);
        // Collected over all bases of the level: together they must use the three kinds, while a
        // single base may have fewer.
        std::set<StackType> turretKinds;
        for (size_t i = 0; i < bases.size(); ++i) {
            BaseController* base = bases[i];
            SCOPED_TRACE(ToString(base->baseType));
            // BaseType counts from 1 while the index counts from 0, so bases[0] must have value 1
            // and bases[2] value 3. This also requires the search to return the bases in layout
            // order.
            EXPECT_EQ(base->baseType, static_cast<BaseType>(i + 1));
            // With three bases only i = 2 gives 3 == 3, so the flag must be set on the final base
            // and on no other.
            EXPECT_EQ(base->isLastBase, i + 1 == bases.size());
            // Larger z is nearer the enemy: going down from the nest come Base1's wall, Base1, and
            // then the bases behind it. The first base has no predecessor to compare with.
            if (i > 0) {
                EXPECT_LT(base->transform()->position().z, bases[i - 1]->transform()->position().z)
                    << "each base stands behind the one before";
            }
            // Wall with its sensor, bound and repair spot, in front of the yard.
            WallController* wall = base->Wall();
            ASSERT_NE(wall, nullptr);
            EXPECT_TRUE(wall->sensor);
            EXPECT_TRUE(wall->bound);
            EXPECT_EQ(wall->sensor->gameObject()->tag(), "Wall");
            // Looked up by name, so renaming that object in the template breaks this check.
            EXPECT_NE(wall->transform()->Find("WallRepairSpot"), nullptr);
            EXPECT_GT(wall->transform()->position().z, base->transform()->position().z);
            // Entrance sensors, run, start, park and tutorial points.
            EXPECT_TRUE(base->baseEnterenceSensorBack);
            EXPECT_TRUE(base->baseEnterenceSensorForward);
            EXPECT_TRUE(base->zombieSensorBounds);
            EXPECT_TRUE(base->playerStartPoint);
            EXPECT_TRUE(base->playerFirstRunPoint);
            EXPECT_TRUE(base->playerSecondRunPoint);
            EXPECT_GE(base->droneParkPoints.size(), 3u);
            for (const auto* tp : {&base->tpMainTurret, &base->tpAmmoFactory, &base->tpRepairWall,
                                   &base->tpCoinDrone, &base->tpNuke}) {
                EXPECT_TRUE(*tp);
            }
            // Turrets, each a building of the base; the first is the main turret.
            // (The helper turrets waiting hidden on the turret pay area are not among them.)
            std::vector<BaseTurret*> turrets;
            for (BaseTurret* t : base->gameObject()->GetComponentsInChildren<BaseTurret>(true)) {
                // The layout lists only the regular turrets. Without this filter a base with two
                // listed turrets and a helper area holding three hidden ones would count five.
                if (!t->IsAITurret) turrets.push_back(t);
            }
            ASSERT_EQ(turrets.size(), layout.bases[i].turrets.size());
            ASSERT_TRUE(base->baseTurret);
            // Only the first base of a level is bound to an Arrow main turret; later bases may
            // start with another kind.
            if (i == 0) {
                EXPECT_EQ(AmmoOf(base->baseTurret.get()), StackType::Arrow);
            }
            std::set<StackType> needed;
            for (BaseTurret* t : turrets) {
                const StackType ammo = AmmoOf(t);
                // Fatal, so that None does not enter the two sets and get compared as if it were a
                // kind of ammunition.
                ASSERT_NE(ammo, StackType::None);
                needed.insert(ammo);
                turretKinds.insert(ammo);
                EXPECT_EQ(t->gameObject()->tag(), "Turret") << "boxes are handed over at that tag";
                ASSERT_TRUE(t->status);
                EXPECT_TRUE(t->status->regularVisual);
                EXPECT_TRUE(t->status->brokenVisual);
            }
            // One factory per ammunition kind in use, with its stop point.
            std::vector<AmmoFactory*> factories =
                base->gameObject()->GetComponentsInChildren<AmmoFactory>(true);
            // A multiset keeps duplicates. With turrets Arrow, Arrow and Laser, needed holds Arrow
            // and Laser; two Arrow factories would give a count of 2 where exactly 1 is required,
            // and no Laser factory a count of 0.
            std::multiset<StackType> made;
            for (AmmoFactory* f : factories) {
                made.insert(f->StackType());
                EXPECT_TRUE(f->CarrierAIStopPoint);
                EXPECT_TRUE(f->stackCreatePoint);
                EXPECT_TRUE(f->status);
            }
            for (StackType kind : needed) EXPECT_EQ(made.count(kind), 1u) << ToString(kind);
            // Turrets, factories and what is bought in the yard (helper areas, pads, desks)
            // are the base's buildings, so they collapse with it.
            auto isBuilding = [&](const BuildingStatus* s) {
                // Null is answered first, because an empty entry in allBuildings would otherwise
                // compare equal to it and a missing status would pass as a building.
                if (!s) return false;
                for (const auto& b : base->allBuildings) {
                    if (b.get() == s) return true;
                }
                return false;
            };
            for (BaseTurret* t : turrets) EXPECT_TRUE(isBuilding(t->status.get()));
            for (AmmoFactory* f : factories) EXPECT_TRUE(isBuilding(f->status.get()));
            // The helper areas stand where the level sells them (SaleTest).
            ASSERT_TRUE(base->coinDroneBase);
            for (const BuildingStatus* s :
                 {base->aiCarrierArea ? base->aiCarrierArea->status.get() : nullptr,
                  base->aiTurretArea ? base->aiTurretArea->status.get() : nullptr}) {
                // Null passes here, since a base whose level does not sell that area has nothing
                // to register. The coin drone base gets no such exception: every base must have
                // one.
                EXPECT_TRUE(!s || isBuilding(s));
            }
            EXPECT_TRUE(isBuilding(base->coinDroneBase->status.get()));
            // A base without war drone pads runs this loop zero times and passes; the desks below
            // are treated the same way.
            for (WarDroneBase* pad :
                 base->gameObject()->GetComponentsInChildren<WarDroneBase>(true)) {
                EXPECT_TRUE(isBuilding(pad->status.get()));
            }
            for (UpgradeDesk* desk :
                 base->gameObject()->GetComponentsInChildren<UpgradeDesk>(true)) {
                EXPECT_TRUE(isBuilding(desk->status.get()));
            }
        }
        EXPECT_EQ(turretKinds,
                  (std::set<StackType>{StackType::Arrow, StackType::Bullet, StackType::Laser}));

        // A door in the gate of every base behind another.
        std::vector<DoorController*> doors = root->GetComponentsInChildren<DoorController>(true);
        // Three bases need two doors and a single base none. The subtraction is unsigned and
        // relies on the earlier check for at least one base.
        EXPECT_EQ(doors.size(), bases.size() - 1);
        for (DoorController* d : doors) {
            EXPECT_TRUE(d->physicsCollider);
            // Children with other tags are allowed; the set only has to contain the two looked
            // for.
            std::set<std::string> tags;
            for (engine::Transform* c : d->transform()->children())
                tags.insert(c->gameObject()->tag());
            EXPECT_TRUE(tags.count("DoorUp"));
            EXPECT_TRUE(tags.count("DoorExit"));
        }

        // The nest beyond Base1's wall, with spawn points and a template of each zombie.
        std::vector<EnemyForest*> nests = root->GetComponentsInChildren<EnemyForest>(true);
        // Exactly one nest per level, and fatal because nests[0] is read next.
        ASSERT_EQ(nests.size(), 1u);
        EnemyForest* nest = nests[0];
        ASSERT_TRUE(nest->nestRoot);
        // The margin is strict: a nest root at z 60 passes only while the wall stands below z 40.
        EXPECT_GT(nest->nestRoot->position().z, bases[0]->Wall()->transform()->position().z + 20.f);
        EXPECT_GE(nest->spawnPoints.size(), 6u);
        std::set<EnemyType> zombies;
        for (const auto& e : nest->enemyTemplates) {
            // Empty entries are skipped instead of dereferenced. A kind left without a template
            // still shows up as missing in the comparison below.
            if (e) zombies.insert(e->enemyType);
        }
        EXPECT_EQ(zombies, (std::set<EnemyType>{EnemyType::ZombieA, EnemyType::ZombieB,
                                                EnemyType::ZombieC}));
    }
}

// One refused input and the text its error must contain. The message is matched as a substring, so
// a case may leave off the tail, such as the value that was found.
struct BadLayout {
    const char* text;
    const char* message;  // a part of the error
};

// Needs no world or preferences, because the parser works on text alone.
class BadLayoutTest : public ::testing::TestWithParam<BadLayout> {};

// Checks both halves of the parser's contract: a failure returns a message with the file and JSON
// path, and the output layout stays as it was.
TEST_P(BadLayoutTest, IsRefusedWithItsPathAndWhatWasExpected) {
    content::LevelLayout layout;
    // A marker to detect partial writes. Most cases carry the valid name "L", so a parser that
    // filled the layout before finding the later error would replace it.
    layout.name = "untouched";
    auto error = content::ParseLevelLayout(GetParam().text, "level_x.json", layout);
    ASSERT_TRUE(error.has_value());
    // The file name is only a label handed to the parser for its messages; no such file is opened.
    EXPECT_NE(error->find("level_x.json"), std::string::npos) << *error;
    EXPECT_NE(error->find(GetParam().message), std::string::npos) << *error;
    EXPECT_EQ(layout.name, "untouched");
}

// Most cases break one rule in an otherwise complete layout, so the expected error is the one
// reported. Indices in the paths count from 0: of two Arrow factories the second is refused, at
// factories/1. Four bases are refused for their count, before their elements, which are not
// objects, are looked at. Prices are tried on both sides of the range, with 0 and -300 below it
// and 1e9 above.
INSTANTIATE_TEST_SUITE_P(
    Layouts, BadLayoutTest,
    ::testing::Values(
        BadLayout{"{", "/: expected valid JSON, got text that does not parse"},
        BadLayout{"[]", "/: expected an object"},
        BadLayout{R"({"bases": []})", "/name: expected a non-empty string"},
        BadLayout{R"({"name": "L", "bases": []})",
                  "/bases: expected an array of one to three bases"},
        BadLayout{R"({"name": "L", "bases": [1, 2, 3, 4]})",
                  "/bases: expected an array of one to three"},
        BadLayout{R"({"name": "L", "bases": [{"factories": ["Arrow"]}]})",
                  "/bases/0/turrets: expected a non-empty array"},
        BadLayout{
            R"({"name": "L", "bases": [{"turrets": [{"kind": "Rocket"}], "factories": []}]})",
            "/bases/0/turrets/0/kind: expected \"Arrow\", \"Bullet\" or \"Laser\", got \"Rocket\""},
        BadLayout{
            R"({"name": "L", "bases": [{"turrets": [{"kind": "Arrow", "x": "left"}], "factories": ["Arrow"]}]})",
            "/bases/0/turrets/0/x: expected a number"},
        BadLayout{
            R"({"name": "L", "bases": [{"turrets": [{"kind": "Arrow"}], "factories": ["Arrow", "Arrow"]}]})",
            "/bases/0/factories/1: expected one factory per ammunition kind"},
        BadLayout{
            R"({"name": "L", "bases": [{"turrets": [{"kind": "Laser"}], "factories": ["Arrow"]}]})",
            "/bases/0/turrets/0/kind: expected a kind that has a factory in this base"},
        BadLayout{
            R"({"name": "L", "bases": [{"turrets": [{"kind": "Arrow"}], "factories": ["Arrow"]}], "nest": {"spawnPoints": 0}})",
            "/nest/spawnPoints: expected a whole number from 1 to 64, got 0"},
        BadLayout{
            R"({"name": "L", "bases": [{"turrets": [{"kind": "Arrow"}], "factories": ["Arrow"]}], "nest": {"z": 5}})",
            "/nest/z: expected a position beyond Base1's wall"},
        // What a base sells, and the strike's price.
        BadLayout{
            R"({"name": "L", "bases": [{"turrets": [{"kind": "Arrow"}], "factories": ["Arrow"], "sale": [150]}]})",
            "/bases/0/sale: expected an object of prices, got [150]"},
        BadLayout{
            R"({"name": "L", "bases": [{"turrets": [{"kind": "Arrow"}], "factories": ["Arrow"], "sale": {"rocket": 50}}]})",
            "/bases/0/sale/rocket: expected one of carrier, helperTurret, warDrone, got 50"},
        BadLayout{
            R"({"name": "L", "bases": [{"turrets": [{"kind": "Arrow"}], "factories": ["Arrow"], "sale": {"carrier": 0}}]})",
            "/bases/0/sale/carrier: expected a price in coins from 1 to 1000000, got 0"},
        BadLayout{
            R"({"name": "L", "bases": [{"turrets": [{"kind": "Arrow"}], "factories": ["Arrow"], "sale": {"warDrone": "cheap"}}]})",
            "/bases/0/sale/warDrone: expected a price in coins from 1 to 1000000, got \"cheap\""},
        BadLayout{
            R"({"name": "L", "bases": [{"turrets": [{"kind": "Arrow"}], "factories": ["Arrow"], "sale": {"helperTurret": -300}}]})",
            "/bases/0/sale/helperTurret: expected a price in coins from 1"},
        BadLayout{
            R"({"name": "L", "bases": [{"turrets": [{"kind": "Arrow"}], "factories": ["Arrow"], "sael": {}}]})",
            "/bases/0/sael: expected one of turrets, factories, yard, sale"},
        BadLayout{
            R"({"name": "L", "bases": [{"turrets": [{"kind": "Arrow"}], "factories": ["Arrow"]}], "strikePrice": 1e9})",
            "/strikePrice: expected a price in coins from 1 to 1000000"}));

// The nest is left out of the text, so its values at the end must come from the defaults. Whole
// numbers in the JSON are accepted for the float positions.
TEST(LevelLayoutTest, AGoodLayoutIsReadWithDefaultsForTheNest) {
    content::LevelLayout layout;
    auto error = content::ParseLevelLayout(
        R"({"name": "Level_X", "bases": [{"turrets": [{"kind": "Arrow", "x": -3}, {"kind": "Laser", "x": 4}],
                                          "factories": ["Laser", "Arrow"]}]})",
        "x.json", layout);
    ASSERT_FALSE(error) << *error;
    EXPECT_EQ(layout.name, "Level_X");
    ASSERT_EQ(layout.bases.size(), 1u);
    ASSERT_EQ(layout.bases[0].turrets.size(), 2u);
    EXPECT_EQ(layout.bases[0].turrets[0].kind, TurretKind::Arrow);
    EXPECT_FLOAT_EQ(layout.bases[0].turrets[0].x, -3.f);
    EXPECT_EQ(layout.bases[0].turrets[1].kind, TurretKind::Laser);
    // Vector comparison respects order, so the factories must keep the order of the file, which
    // here is the reverse of the turrets' order.
    EXPECT_EQ(layout.bases[0].factories,
              (std::vector<StackType>{StackType::Laser, StackType::Arrow}));
    EXPECT_FLOAT_EQ(layout.nest.z, 60.f);
    EXPECT_EQ(layout.nest.spawnPoints, 8);
}

// Works with real files, because loading a catalogue also opens the layouts it names. Each case
// rewrites levels.json in the same folder and must fail with its own message.
TEST(LevelCatalogueTest, ABadCatalogueOrAMissingFileIsNamed) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "lastwall-level-catalogue";
    // Clears what an earlier run may have left: a failed ASSERT returns before the cleanup at the
    // end.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The last case has a single level, so 0 is the only valid repeatIndex and 1 is refused with
    // the range "0 to 0".
    struct Case {
        std::string catalogue, message;
    } cases[] = {
        {R"({"levels": []})", "levels.json: /levels: expected a non-empty array"},
        {R"({"levels": ["missing.json"]})", "/levels/0: expected the name of a level file"},
        {R"({"levels": ["good.json"], "repeatIndex": 1})",
         "/repeatIndex: expected a level index from 0 to 0"},
    };
    // A good layout, so that the repeatIndex case gets past the level list and fails on the index.
    // The temporary stream closes at the end of the statement, which puts the text on disk before
    // the load.
    std::ofstream(dir / "good.json")
        << R"({"name": "L", "bases": [{"turrets": [{"kind": "Arrow"}], "factories": ["Arrow"]}]})";
    for (const Case& c : cases) {
        // Opening an ofstream this way truncates, so nothing of the previous case's text remains.
        std::ofstream(dir / "levels.json") << c.catalogue;
        content::LevelCatalogue out;
        auto error = content::LoadLevelCatalogue(dir.string(), out);
        ASSERT_TRUE(error.has_value()) << c.catalogue;
        EXPECT_NE(error->find(c.message), std::string::npos) << *error;
        // Nothing may be left in the output after a failure, not even in the repeatIndex case,
        // where the listed level itself is valid.
        EXPECT_TRUE(out.levels.empty());
    }
    fs::remove_all(dir);
}

// Brings up the permanent scene the way it depends on its data: load the data, make it current,
// register the scenes in this world, then load the scene by name. The pool is only asked after
// that.
TEST_F(LevelTemplateTest, ThePermanentPoolHandsOutEverythingABattleTakes) {
    content::GameData data;
    auto error = content::LoadGameData(LASTWALL_DATA_DIR, data);
    ASSERT_FALSE(error) << *error;
    content::SetCurrentGameData(data);
    content::RegisterGameScenes(world);
    // Immediate timing, followed by one stepped frame, so the test need not wait for a deferred
    // load before it looks for the pool.
    world.Service<engine::SceneLoader>().LoadScene(
        content::kPermanentScene, engine::LoadSceneMode::Single, engine::LoadTiming::Immediate);
    world.StepFrames(1);
    // Fatal, because the static lookups below depend on a pooler instance.
    ASSERT_TRUE(ObjectPooler::HasInstance());
    EXPECT_NE(ObjectPooler::GetPooledObject<BulletController>(), nullptr);
    EXPECT_NE(ObjectPooler::GetPooledObject<ArrowController>(), nullptr);
    EXPECT_NE(ObjectPooler::GetPooledObject<LaserRayController>(), nullptr);
    EXPECT_NE(ObjectPooler::GetPooledObject<BloodParticle>(), nullptr);
    EXPECT_NE(ObjectPooler::GetPooledObject<EnemyHitWallParticle>(), nullptr);
    EXPECT_NE(ObjectPooler::GetPooledObject<EnemyHitDustParticle>(), nullptr);
    // The three boxes share one component type, so only the key tells them apart. Most of the
    // other objects are found by type alone.
    for (const char* key : {"ArrowBox", "BulletBox", "LaserBox"}) {
        EXPECT_NE(ObjectPooler::GetPooledObject<AmmoBoxStackItem>(key), nullptr) << key;
    }
    EXPECT_NE(ObjectPooler::GetPooledObject<PaymentCoin>(), nullptr);
    EXPECT_NE(ObjectPooler::GetPooledObject<CurrencyFlowObject>("CoinObject"), nullptr);
    // The waits are reset through a static call and do not belong to this test's world, so they
    // are cleared here to keep them from reaching later tests.
    KorvelWait::ResetAll();
}
