// The content checks on what a built level must hold: each is run over a good two-base
// level (which passes) and over broken copies of it, one fault each, and must name the fault.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bases/AICarrierArea.h"
#include "bases/BaseController.h"
#include "bases/DoorController.h"
#include "bases/PayAreaBuilder.h"
#include "content/ContentCheck.h"
#include "content/GameData.h"
#include "content/GameScenes.h"
#include "content/Layers.h"
#include "drones/WarDroneBase.h"
#include "enemies/NukeBaseController.h"
#include "enemies/NukeSensor.h"
#include "engine/physics/LayerMask.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/session/Level.h"
#include "game/text/GameTexts.h"

namespace {

// Two bases are the least that covers each rule: the second is both behind another base and the
// last one, so it needs the door as well as the strike's pad and launcher.
constexpr char kTwoBases[] = R"({"name": "Level_T", "bases": [
    {"turrets": [{"kind": "Arrow", "x": -6}, {"kind": "Bullet", "x": 6}], "factories": ["Arrow", "Bullet"]},
    {"turrets": [{"kind": "Laser", "x": -6}, {"kind": "Arrow", "x": 6}], "factories": ["Arrow", "Laser"]}],
  "nest": {"z": 60, "spawnPoints": 10, "halfWidth": 12}})";

// Index 0 finds Base1, since baseType counts from 1. Passing true includes inactive objects,
// without which nothing would be found under the switched-off holder. The cases use the result
// unchecked, so the index must be one of the two bases above.
BaseController* BaseAt(Level& level, int index) {
    for (BaseController* b : level.gameObject()->GetComponentsInChildren<BaseController>(true)) {
        if (static_cast<int>(b->baseType) == index + 1) return b;
    }
    return nullptr;
}

// Either edit may be null. A layout edit changes what is built and also what the checks compare
// against; a level edit changes only the built objects, so the two then disagree. `path` is
// matched as a prefix and `words` as part of the message.
struct BrokenCopy {
    const char* fault;
    std::function<void(content::LevelLayout&)> editLayout;  // before it is built
    std::function<void(engine::World&, Level&)> editLevel;  // after
    const char* path;                                       // where the issue must point
    const char* words;                                      // and what it must say
};

// Gives the first match in the hierarchy, inactive objects included, or null if there is none.
template <typename T>
T* First(engine::GameObject* under) {
    auto all = under->GetComponentsInChildren<T>(true);
    return all.empty() ? nullptr : all.front();
}

// Parses, edits the layout, builds, edits the level, then runs the five checks, in that order.
// Each call has its own layout and world, so one copy's damage cannot reach the next. A null
// `broken` checks the good level.
std::vector<content::ContentIssue> Check(const BrokenCopy* broken) {
    content::LevelLayout layout;
    auto error = content::ParseLevelLayout(kTwoBases, "test.json", layout);
    EXPECT_FALSE(error) << *error;
    if (broken && broken->editLayout) broken->editLayout(layout);
    std::vector<content::ContentIssue> issues;
    engine::World world;
    // Layer names have to be known before the level's objects are built.
    content::RegisterLayers();
    engine::GameObject* holder = world.CreateGameObject("Holder");
    // Switched off before the level is built under it, so the parts are there to inspect but do
    // not start playing.
    holder->SetActive(false);
    Level* level = content::BuildLevelTemplate(world, holder->transform(), layout);
    EXPECT_NE(level, nullptr);
    if (!level) return issues;
    if (broken && broken->editLevel) broken->editLevel(world, *level);
    // Accepts every sprite name except the one planted by a case below, so real drawings are not
    // needed.
    const auto knownSprite = [](std::string_view name) { return name != "NoSuchSprite"; };
    // The checks run once each while the list is made, and the list lives until the loop ends.
    // Their results are joined, so a broken copy may bring up more issues than the one it is meant
    // for.
    for (auto& found : {content::CheckLevelYards(*level, layout, "levels/test.json"),
                        content::CheckTurretAmmunition(*level, layout, "levels/test.json"),
                        content::CheckBaseParts(*level, layout, "levels/test.json"),
                        content::CheckSales(*level, layout, "levels/test.json"),
                        content::CheckNamedEntries(*level, "levels/test.json", knownSprite)}) {
        issues.insert(issues.end(), found.begin(), found.end());
    }
    world.Quit();
    return issues;
}

struct ContentPartsCheckTest : ::testing::Test {
    void SetUp() override { engine::Prefs::UseMemoryBackend(); }
    void TearDown() override {
        engine::LayerMask::ResetLayerNames();
        // One case binds a label to a text key, and that binding is held outside the world.
        GameTexts::Reset();
    }
};

}  // namespace

// The baseline for the cases below: if the good level already raised issues, a broken copy could
// match one of them by chance.
TEST_F(ContentPartsCheckTest, TheWholeLevelPasses) {
    const auto issues = Check(nullptr);
    EXPECT_TRUE(issues.empty()) << content::ContentIssuesText(issues);
}

TEST_F(ContentPartsCheckTest, EachBrokenCopyIsRefusedNamingFileAndPath) {
    // In the first case Base2 keeps only its Arrow factory, so its Laser turret, the first in its
    // list, has no source of boxes. Paths count from 0 and names from 1: /bases/1 is Base2.
    const BrokenCopy cases[] = {
        {"a turret whose boxes no factory of its base makes",
         [](content::LevelLayout& l) { l.bases[1].factories = {StackType::Arrow}; }, nullptr,
         "/bases/1/turrets/0", "takes Laser boxes, but no factory of Base2"},
        {"a base without its wall", nullptr,
         [](engine::World& w, Level& l) { w.DestroyImmediate(BaseAt(l, 0)->Wall()->gameObject()); },
         "/bases/0", "Base1 has no wall"},
        {"a base without its run points", nullptr,
         [](engine::World& w, Level& l) {
             // Losing the first point alone is enough for the base to count as having none.
             w.DestroyImmediate(BaseAt(l, 1)->PlayerFirstRunPoint()->gameObject());
         },
         "/bases/1", "Base2 has no run points"},
        {"a base behind another without its door", nullptr,
         [](engine::World& w, Level& l) {
             // Searches the whole level, not one base; the first door found is the one Base2 is
             // reported to lack.
             w.DestroyImmediate(First<DoorController>(l.gameObject())->gameObject());
         },
         "/bases/1", "Base2 has no door"},
        {"a last base without the strike's pad", nullptr,
         [](engine::World& w, Level& l) {
             w.DestroyImmediate(First<NukeSensor>(BaseAt(l, 1)->gameObject())->gameObject());
         },
         "/bases/1", "Base2 has no strike pad"},
        {"a last base without the strike's launcher", nullptr,
         [](engine::World& w, Level& l) {
             NukeBaseController* pad = First<NukeBaseController>(BaseAt(l, 1)->gameObject());
             // Only the launcher's rotating root goes. The pad stays, so this cannot be mistaken
             // for the case without a pad.
             w.DestroyImmediate(pad->rotationRootY->gameObject());
         },
         "/bases/1", "Base2 has no strike launcher"},
        {"a carrier area asking another price than the sale names", nullptr,
         [](engine::World&, Level& l) { BaseAt(l, 1)->aiCarrierArea->aiCost = 999.f; }, "/bases/1",
         "Base2 asks 999 coins at its carrier area, but the sale names 250"},
        {"a war-drone pad the sale names, missing", nullptr,
         [](engine::World& w, Level& l) {
             w.DestroyImmediate(First<WarDroneBase>(BaseAt(l, 0)->gameObject())->gameObject());
         },
         "/bases/0", "Base1 sells a warDrone at 100 coins, but has no war-drone pad"},
        {"a helper-turret area in a base whose sale leaves it out",
         [](content::LevelLayout& l) {
             // Order 3 keeps this level clear of the rule for the first one. The empty second
             // price is the helper turret's, so the sale leaves it out.
             l.order = 3;
             l.bases[0].saleGiven = true;
             l.bases[0].sale = {150.f, std::nullopt, 100.f};
         },
         [](engine::World& w, Level& l) {
             // Adds the area by hand after building, because the conflict needs both halves: a
             // sale without it and a level that has it.
             BuildTurretArea(w, BaseAt(l, 0), StackType::Arrow, {0.f, 0.f, -6.f}, 300.f, 1);
         },
         "/bases/0", "has a helper-turret area the sale does not name"},
        {"the first level's Base1 selling no carrier, which the tutorial has bought",
         [](content::LevelLayout& l) {
             // Order 0 makes this the first level, and the empty first price is the carrier's. The
             // conflict lies in the layout alone, so no level edit is needed and the path ends at
             // the sale.
             l.order = 0;
             l.bases[0].saleGiven = true;
             l.bases[0].sale = {std::nullopt, 300.f, 100.f};
         },
         nullptr, "/bases/0/sale", "Base1 of the first level sells no carrier"},
        {"an image naming a sprite with no drawing", nullptr,
         [](engine::World&, Level& l) {
             // For named entries the path runs through the scene's objects instead of the JSON, so
             // it starts with the base's name.
             First<engine::Image>(l.gameObject())->SetSprite("NoSuchSprite");
         },
         "Base1/", "sprite \"NoSuchSprite\" has no drawing"},
        {"a label bound to a text key with no text", nullptr,
         [](engine::World&, Level& l) {
             // The prefix "Base" fits either base, so the key in the message is what identifies
             // this issue.
             GameTexts::Bind(First<engine::Label>(l.gameObject()), "no.such.key");
         },
         "Base", "text key \"no.such.key\" has no zh text"},
    };
    for (const BrokenCopy& broken : cases) {
        SCOPED_TRACE(broken.fault);
        const auto issues = Check(&broken);
        bool named = false;
        for (const auto& i : issues) {
            // A prefix such as /bases/1 also fits /bases/1/turrets/0, so the words have to tell
            // issues in one base apart. Other issues are allowed beside the wanted one.
            named = named || (i.file == "levels/test.json" && i.path.starts_with(broken.path) &&
                              i.message.find(broken.words) != std::string::npos);
        }
        // Non-fatal, so the remaining copies are still checked after one fails, and the list of
        // issues found shows what was reported instead.
        EXPECT_TRUE(named) << "wanted " << broken.path << ": " << broken.words << "; got\n"
                           << content::ContentIssuesText(issues);
    }
}
