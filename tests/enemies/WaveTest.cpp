/*
 * Runs waves of zombies through a stepped game world and checks who is alive, what the forest's
 * counters hold and which wave index is saved. The wave tests build a table by hand, give it to a
 * forest and start it through the UI event, the start button or Spawn itself; the group interval
 * then decides when the next zombies come out. Deaths feed back into the forest's total, and the
 * wave ends when that total is used up. The saved index lives in Prefs under "EnemyWaveIndex", so
 * a test that needs one writes it before making the forest. The last tests parse wave tables
 * without any world.
 */
#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "EnemyFixture.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {
// A and C let a wave read as nested lists, one inner list for each group: {{A(2)}, {A(1), C(1)}}
// is two zombies first and two more an interval later.
SpawnData A(int n) {
    return {EnemyType::ZombieA, n};
}
SpawnData C(int n) {
    return {EnemyType::ZombieC, n};
}
}  // namespace

// With an interval of 4 s the groups of 2, 2 and 3 are due at 0, 4 and 8 s, so the alive count
// goes 2, 4, 7. The index is saved with the last group and not at the start, so a wave broken off
// halfway does not count as played.
TEST_F(EnemyTest, WaveSpawnsGroupByGroupAndSavesTheIndexWhenTheLastIsOut) {
    EnemyWave table;
    table.Waves.push_back(MakeWave({{A(2)}, {A(1), C(1)}, {A(3)}}, 4.f));
    table.Waves.push_back(MakeWave({{A(1)}}));
    EnemyForest* forest = MakeForest(table);
    Play();
    world->StepFrames(1);
    UIEnemyWaveHandler::OnWaveStarted.Invoke();
    EXPECT_EQ(AliveCount(), 2);                 // group 0 at once
    EXPECT_EQ(forest->totalWaveEnemyCount, 7);  // the whole wave, spawned or not
    EXPECT_TRUE(manager->IsAnyWaveAlive());
    // Zombies appear in the half disc towards the forest around their points.
    for (const auto& e : manager->aliveEnemies) {
        EXPECT_GE(e->transform()->position().z, 60.f);
        EXPECT_LE(e->transform()->position().z, 61.f);
        EXPECT_EQ(e->forest.get(), forest);
    }
    // 3.9 s and then 0.2 s put one check on each side of the 4 s mark, so a group that comes too
    // early fails as surely as one that comes too late.
    world->StepSeconds(3.9f);
    EXPECT_EQ(AliveCount(), 2);
    world->StepSeconds(0.2f);
    EXPECT_EQ(AliveCount(), 4);  // group 1 at 4 s
    EXPECT_EQ(SavedWaveIndex(), -1);
    world->StepSeconds(4.f);
    EXPECT_EQ(AliveCount(), 7);  // group 2 at 8 s, and the next index saved with it
    EXPECT_EQ(SavedWaveIndex(), 1);
    // The group index is back at 0 once the last group is out, ready for the next wave to begin
    // with its first group.
    EXPECT_EQ(forest->currWaveEnemyIndex, 0);
}

// All four zombies are counted when the wave starts. Killing the first two leaves two outstanding
// although nobody is alive, and that keeps the battle open until the second group has come out and
// died.
TEST_F(EnemyTest, TheWaveIsClearedOnlyWhenItsLastZombieDies) {
    EnemyWave table;
    table.Waves.push_back(MakeWave({{A(2)}, {A(2)}}, 3.f));
    EnemyForest* forest = MakeForest(table);
    Play();
    world->StepFrames(1);
    ui->OnStartButtonClicked();
    world->StepFrames(1);
    KillAllAlive();  // the first group dies before the second is out
    world->StepFrames(2);
    EXPECT_TRUE(forest->IsInBattle());
    EXPECT_TRUE(manager->IsAnyWaveAlive());
    world->StepSeconds(3.f);
    ASSERT_EQ(AliveCount(), 2);
    // A killed zombie leaves aliveEnemies within the frames that follow, so the second front()
    // below is the other zombie. Without those frames both hits would land on the same one.
    manager->aliveEnemies.front()->GetHit(100.f);
    world->StepFrames(2);
    EXPECT_TRUE(manager->IsAnyWaveAlive());
    manager->aliveEnemies.front()->GetHit(100.f);
    world->StepFrames(2);
    EXPECT_FALSE(forest->IsInBattle());
    EXPECT_FALSE(manager->IsAnyWaveAlive());
    EXPECT_TRUE(ui->startButton->gameObject()->activeSelf());  // the button is back
    EXPECT_TRUE(ui->waveClearedTextVisual->gameObject()->activeSelf());
    world->StepSeconds(3.1f);  // the banner stays 2 s after it has opened
    EXPECT_FALSE(ui->waveClearedTextVisual->gameObject()->activeSelf());
}

// Wave number i holds i zombies, so the alive count tells which wave was played. Index 7 is past
// the five waves: it is kept as it is, shown as 7 + 1 = 8, played as the last wave and saved as 8,
// so the player's count goes on rising after the table has run out.
TEST_F(EnemyTest, SavedIndexPastTheTablePlaysTheLastWave) {
    EnemyWave table;
    for (int i = 1; i <= 5; ++i) table.Waves.push_back(MakeWave({{A(i)}}));
    engine::Prefs::SetInt("EnemyWaveIndex", 7);
    EnemyForest* forest = MakeForest(table);
    Play();
    world->StepFrames(1);
    EXPECT_EQ(forest->currWaveIndex, 7);
    EXPECT_EQ(ui->waveIndexText->text(), "僵尸波: 8");
    // The count is read with no frame in between, so the first group must come out inside the
    // Spawn call. As it is also the last group, the next index is saved in the same call.
    forest->Spawn();
    EXPECT_EQ(AliveCount(), 5);  // the fifth wave's five zombies
    EXPECT_EQ(SavedWaveIndex(), 8);
}

// Six zombies are asked for with four spawn points. The two that find no point are logged and
// taken off the total, which goes from 6 to 4; if they stayed in it, killing the four would leave
// 2 outstanding and the battle could not end.
TEST_F(EnemyTest, ZombiesBeyondTheSpawnPointsAreLoggedAndCountedOff) {
    EnemyWave table;
    table.Waves.push_back(MakeWave({{A(6)}}));
    EnemyForest* forest = MakeForest(table, 4);
    Play();
    LogCapture log;
    forest->Spawn();
    EXPECT_EQ(AliveCount(), 4);
    EXPECT_EQ(log.Count(LogLevel::Error, "Spawn points overflow!!"), 2);
    EXPECT_EQ(forest->totalWaveEnemyCount, 4);
    // No two zombies of one group share a point.
    std::vector<float> xs;
    for (const auto& e : manager->aliveEnemies) xs.push_back(e->transform()->position().x);
    std::sort(xs.begin(), xs.end());
    // Offsets of up to 1 around the same point can differ by at most 2 in x, so a gap above 2
    // between sorted neighbours shows that they stand at separate points. The 1e-3 allows for
    // float rounding.
    for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_GT(xs[i] - xs[i - 1], 2.f * 1.f - 1e-3f);
    KillAllAlive();
    world->StepFrames(2);
    EXPECT_FALSE(forest->IsInBattle());
}

// Groups of 2, 3 and 4 at 0, 5 and 10 s are cancelled at 5.5 s, with 5 of the 9 out. Cancelling
// has to clear the total, the group index and the waiting routine together: a leftover total would
// keep the replayed wave from ending, and a leftover routine would add zombies to it.
TEST_F(EnemyTest, ACancelledWaveIsPlayedAgainFromItsFirstGroupAndCanEnd) {
    EnemyWave table;
    table.Waves.push_back(MakeWave({{A(2)}, {A(3)}, {A(4)}}, 5.f));
    table.Waves.push_back(MakeWave({{C(1)}}));
    EnemyForest* forest = MakeForest(table);
    Play();
    world->StepFrames(1);
    ui->OnStartButtonClicked();
    world->StepSeconds(5.5f);  // two groups out, one to come
    ASSERT_EQ(AliveCount(), 5);
    manager->KillAllEnemies(false);
    world->StepFrames(2);
    EXPECT_EQ(AliveCount(), 0);
    EXPECT_EQ(forest->totalWaveEnemyCount, 0);
    EXPECT_FALSE(forest->IsInBattle());
    EXPECT_FALSE(manager->IsAnyWaveAlive());
    EXPECT_EQ(forest->currWaveIndex, 0);  // not advanced
    EXPECT_EQ(forest->currWaveEnemyIndex, 0);
    // The third group was due 4.5 s after the cancel, so a wait of 10 s would show it if the
    // routine were still running.
    world->StepSeconds(10.f);
    EXPECT_EQ(AliveCount(), 0);  // the cancelled routine spawns nothing more
    world->StepSeconds(1.f);

    ui->OnStartButtonClicked();
    EXPECT_EQ(AliveCount(), 2);  // the same wave, from its first group
    // 10.5 s takes the replay past its last group at 10 s, which gives 2 + 3 + 4 = 9 alive and
    // saves index 1.
    world->StepSeconds(10.5f);
    EXPECT_EQ(AliveCount(), 9);
    EXPECT_EQ(SavedWaveIndex(), 1);
    KillAllAlive();
    world->StepFrames(2);
    EXPECT_FALSE(forest->IsInBattle());
    EXPECT_FALSE(manager->IsAnyWaveAlive());
}

// A horde1 wave plays in Base1 and is skipped in Base2 and Base3; a horde2 wave plays in Base2 and
// is skipped in Base3. With both flags set the horde1 rule decides, which is why that wave is
// already skipped in Base2. A wave without flags is played even in Base3.
TEST_F(EnemyTest, HordeWavesAreSkippedByTheBaseThePlayerHoldsNow) {
    Wave plain, horde1, horde2, both;
    horde1.IsHorde1 = true;
    horde2.IsHorde2 = true;
    both.IsHorde1 = both.IsHorde2 = true;
    struct Case {
        const Wave* wave;
        BaseType base;
        bool skipped;
    };
    const Case cases[] = {
        {&plain, BaseType::Base3, false},  {&horde1, BaseType::Base1, false},
        {&horde1, BaseType::Base2, true},  {&horde1, BaseType::Base3, true},
        {&horde2, BaseType::Base2, false}, {&horde2, BaseType::Base3, true},
        {&both, BaseType::Base1, false},   {&both, BaseType::Base2, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EnemyForest::IsHordeSkipped(*c.wave, c.base), c.skipped)
            << "horde1 " << c.wave->IsHorde1 << " horde2 " << c.wave->IsHorde2 << " in "
            << ToString(c.base);
    }
}

// The nuke wave sends out 3 zombies at once and 2 after 0.5 s, so all 5 are there at 0.6 s. It
// runs beside the level's waves: it has its own index on the forest, and IsAnyWaveAlive stays
// false although zombies are alive.
TEST_F(EnemyTest, ANukeWaveGivesNoCoinsAndLeavesTheWaveFlagAlone) {
    manager->nukeWave.Waves = {MakeWave({{A(3)}, {C(2)}}, 0.5f)};  // in place of the default crowd
    EnemyForest* forest = MakeForest({});
    // The forest is made with an empty table and gets its level wave here, before Play.
    forest->SetLevelWave(EnemyWave{{MakeWave({{A(1)}})}});
    Play();
    world->StepFrames(1);
    manager->SpawnNukeWave();
    world->StepSeconds(0.6f);
    EXPECT_EQ(AliveCount(), 5);
    EXPECT_FALSE(manager->IsAnyWaveAlive());
    for (const auto& e : manager->aliveEnemies) {
        EXPECT_FALSE(e->canGiveCoin);
        // The templates of the two types differ in speed, so finding 5 on every zombie shows that
        // the nuke wave overrides it.
        EXPECT_FLOAT_EQ(e->moveSpeed, 5.f);
    }
    EXPECT_EQ(forest->currNukeWaveIndex, 1);
}

// The event alone does the reset, with no Play and no wave spawned. It stores a 0, which differs
// from the -1 that SavedWaveIndex gives before a wave has been saved.
TEST_F(EnemyTest, CompletingTheLevelResetsTheSavedIndex) {
    engine::Prefs::SetInt("EnemyWaveIndex", 3);
    MakeForest(EnemyWave{{MakeWave({{A(1)}})}});
    world->StepFrames(1);
    GameManager::OnLevelComplete.Invoke();
    EXPECT_EQ(SavedWaveIndex(), 0);
}

// Two zombies stand at distance 10, and the earlier one in the list wins the tie. Once it is dead
// the answer is neither it nor the one at 40, which leaves the second zombie at 10.
TEST_F(EnemyTest, NearestEnemyIsTheClosestAliveOne) {
    EnemyController* far = SpawnZombie(EnemyType::ZombieA, {0.f, 0.f, 40.f});
    EnemyController* near = SpawnZombie(EnemyType::ZombieA, {0.f, 0.f, 10.f});
    SpawnZombie(EnemyType::ZombieA, {0.f, 0.f, 10.f});  // as near, but later in the list
    EXPECT_EQ(manager->GetNearestEnemy(glm::vec3(0.f)), near);
    Play();
    world->StepFrames(1);
    near->GetHit(100.f);
    world->StepFrames(1);
    EXPECT_NE(manager->GetNearestEnemy(glm::vec3(0.f)), near);
    EXPECT_NE(manager->GetNearestEnemy(glm::vec3(0.f)), far);
    // The remaining zombies still exist in the world; emptying the list is enough to get nullptr.
    manager->aliveEnemies.clear();
    EXPECT_EQ(manager->GetNearestEnemy(glm::vec3(0.f)), nullptr);
}

// --- the wave table file ------------------------------------------------------------------

TEST(EnemyWaveTable, TheShippedFirstLevelUsesEveryZombieAndBothHordeFlags) {
    // This reads the real table of the first level, so a change to that data can fail here: it
    // needs all three zombie types, at least one wave with each horde flag and eight zombies in
    // its first wave.
    EnemyWaveLoadResult r = LoadLevelEnemyWave(0);
    ASSERT_TRUE(r) << r.error;
    bool horde1 = false, horde2 = false;
    std::set<EnemyType> types;
    for (const Wave& w : r.table->Waves) {
        horde1 |= w.IsHorde1;
        horde2 |= w.IsHorde2;
        for (const WaveData& g : w.WaveSpawnDataList)
            for (const SpawnData& s : g.WaveSpawnData) types.insert(s.SpawnType);
    }
    EXPECT_TRUE(horde1);
    EXPECT_TRUE(horde2);
    EXPECT_EQ(types.size(), 3u);
    EXPECT_EQ(r.table->WaveAt(0)->TotalSpawnAmount(), 8);
    // An index past the end gives the last wave. The addresses are compared, so WaveAt must return
    // a pointer into the table and not to a copy.
    EXPECT_EQ(r.table->WaveAt(99), &r.table->Waves.back());
}

// Each row breaks one rule, and the error has to name the file, the JSON path of the faulty value
// and what was expected there. An amount of 0, a number in place of a flag and a misspelt member
// are refused instead of being replaced by a default.
TEST(EnemyWaveTable, MalformedTablesAreRefusedWithFilePathAndExpectation) {
    struct Case {
        const char* text;
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"{", "$", "valid JSON"},
        {"[]", "$", "an object"},
        {R"({"Waves": []})", "$.Waves", "at least one wave"},
        {R"({"Waves": [{"WaveSpawnDataList": []}]})", "$.Waves[0].WaveSpawnDataList",
         "at least one group"},
        {R"({"Waves": [{"WaveSpawnDataList": [{"WaveSpawnData": [{"SpawnType": "ZombieD"}]}]}]})",
         "$.Waves[0].WaveSpawnDataList[0].WaveSpawnData[0].SpawnType", "a zombie type name"},
        {R"({"Waves": [{"WaveSpawnDataList": [{"WaveSpawnData": [{"SpawnType": "ZombieA",
            "SpawnAmount": 0}]}]}]})",
         "$.Waves[0].WaveSpawnDataList[0].WaveSpawnData[0].SpawnAmount", "from 1 to 10000"},
        {R"({"Waves": [{"SpawnInterval": "fast", "WaveSpawnDataList": [{"WaveSpawnData":
            [{"SpawnType": "ZombieA"}]}]}]})",
         "$.Waves[0].SpawnInterval", "a number of seconds"},
        {R"({"Waves": [{"IsHorde1": 1, "WaveSpawnDataList": [{"WaveSpawnData":
            [{"SpawnType": "ZombieA"}]}]}]})",
         "$.Waves[0].IsHorde1", "true or false"},
        {R"({"Waves": [{"IsHordeOne": true, "WaveSpawnDataList": [{"WaveSpawnData":
            [{"SpawnType": "ZombieA"}]}]}]})",
         "$.Waves[0].IsHordeOne", "one of the members"},
    };
    for (const Case& c : cases) {
        EnemyWaveLoadResult r = ParseEnemyWave(std::string_view(c.text), "bad.json");
        ASSERT_FALSE(r) << c.text;
        EXPECT_NE(r.error.find("bad.json: "), std::string::npos) << r.error;
        // The colon after the path makes the match exact: "$.Waves:" is not found in an error
        // about "$.Waves[0].IsHorde1:", so a message that points too deep fails.
        EXPECT_NE(r.error.find(std::string(c.path) + ":"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    }
    // A file that cannot be read comes back as a failed result whose error names the path.
    EnemyWaveLoadResult missing = LoadEnemyWave("/nonexistent/waves.json");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("/nonexistent/waves.json"), std::string::npos);
}

// The table gives only a zombie type. The rest falls back to no horde flags, 1 s between groups
// and one zombie.
TEST(EnemyWaveTable, DefaultsFillWhatATableLeavesOut) {
    EnemyWaveLoadResult r = ParseEnemyWave(
        std::string_view(
            R"({"Waves": [{"WaveSpawnDataList": [{"WaveSpawnData": [{"SpawnType": "ZombieB"}]}]}]})"),
        "min.json");
    ASSERT_TRUE(r) << r.error;
    const Wave& w = r.table->Waves[0];
    EXPECT_FALSE(w.IsHorde1);
    EXPECT_FALSE(w.IsHorde2);
    EXPECT_FLOAT_EQ(w.SpawnInterval, 1.f);
    EXPECT_EQ(w.WaveSpawnDataList[0].WaveSpawnData[0].SpawnAmount, 1);
}
