// What a level sells: the pay areas and drone pads a base's sale entry names are built at its
// prices and the others are not; a base without the entry sells everything at the prices of
// its place; the strike takes the level's price, and climbs from it when the game cycles back.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "bases/AICarrierArea.h"
#include "bases/AITurretArea.h"
#include "bases/BaseController.h"
#include "content/GameData.h"
#include "content/GameScenes.h"
#include "content/Layers.h"
#include "drones/WarDroneBase.h"
#include "enemies/NukeBaseController.h"
#include "engine/physics/LayerMask.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/session/Level.h"

namespace {

// The prices of one kind of shop in a base, as built.
template <typename T, typename Price>
std::vector<float> Prices(BaseController& base, Price price) {
    std::vector<float> out;
    for (T* item : base.gameObject()->GetComponentsInChildren<T>(true)) out.push_back(price(item));
    return out;
}

struct Sold {
    std::vector<float> carrier, helperTurret, warDrone;
};

struct SaleCase {
    const char* what;
    const char* sale;         // the base entry's "sale" member, or empty for none
    std::vector<Sold> bases;  // what each of the two bases must sell
};

class SaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::UseMemoryBackend();
        content::RegisterLayers();
        holder = world.CreateGameObject("Holder");
        holder->SetActive(false);
    }
    void TearDown() override {
        world.Quit();
        engine::LayerMask::ResetLayerNames();
    }
    Level* Build(const std::string& text, int order = 0) {
        content::LevelLayout layout;
        auto error = content::ParseLevelLayout(text, "sale.json", layout);
        EXPECT_FALSE(error) << *error;
        layout.order = order;
        return content::BuildLevelTemplate(world, holder->transform(), layout);
    }
    engine::World world;
    engine::GameObject* holder = nullptr;
};

std::string TwoBases(const std::string& sale, const std::string& top = {}) {
    const std::string entry = sale.empty() ? "" : ", \"sale\": " + sale;
    return R"({"name": "L", )" + top + R"("bases": [
        {"turrets": [{"kind": "Arrow", "x": -6}], "factories": ["Arrow"])" +
           entry + R"(},
        {"turrets": [{"kind": "Laser", "x": -6}], "factories": ["Laser"])" +
           entry + "}]}";
}

TEST_F(SaleTest, EachBaseSellsWhatItsEntryNamesAtItsPrices) {
    const SaleCase cases[] = {
        {"no entry: everything, dearer in the second base",
         "",
         {{{150.f}, {300.f}, {100.f}}, {{250.f}, {500.f}, {150.f}}}},
        {"a carrier and a drone only",
         R"({"carrier": 120, "warDrone": 75})",
         {{{120.f}, {}, {75.f}}, {{120.f}, {}, {75.f}}}},
        {"the helper turret only",
         R"({"helperTurret": 640})",
         {{{}, {640.f}, {}}, {{}, {640.f}, {}}}},
        {"nothing", R"({"comment": "a base of no shops"})", {{{}, {}, {}}, {{}, {}, {}}}},
    };
    for (const SaleCase& c : cases) {
        SCOPED_TRACE(c.what);
        Level* level = Build(TwoBases(c.sale));
        ASSERT_NE(level, nullptr);
        for (BaseController* base :
             level->gameObject()->GetComponentsInChildren<BaseController>(true)) {
            SCOPED_TRACE(ToString(base->baseType));
            const Sold& want = c.bases[static_cast<std::size_t>(base->baseType) - 1];
            EXPECT_EQ(Prices<AICarrierArea>(*base, [](AICarrierArea* a) { return a->aiCost; }),
                      want.carrier);
            EXPECT_EQ(Prices<AITurretArea>(*base, [](AITurretArea* a) { return a->aiCost; }),
                      want.helperTurret);
            EXPECT_EQ(Prices<WarDroneBase>(*base, [](WarDroneBase* p) { return p->droneCost; }),
                      want.warDrone);
            // The base's own links follow what was built.
            EXPECT_EQ(base->aiCarrierArea.get() != nullptr, !want.carrier.empty());
            EXPECT_EQ(base->aiTurretArea.get() != nullptr, !want.helperTurret.empty());
        }
        world.DestroyImmediate(level->gameObject());
    }
}

TEST_F(SaleTest, TheStrikeTakesTheLevelsPriceOnEveryPad) {
    Level* priced = Build(TwoBases("", R"("strikePrice": 9000, )"), 4);
    Level* plain = Build(TwoBases(""), 4);
    for (NukeBaseController* pad :
         priced->gameObject()->GetComponentsInChildren<NukeBaseController>(true)) {
        EXPECT_FLOAT_EQ(pad->templateCost, 9000.f);
        EXPECT_EQ(pad->templateLevel, 4);
    }
    for (NukeBaseController* pad :
         plain->gameObject()->GetComponentsInChildren<NukeBaseController>(true)) {
        EXPECT_FLOAT_EQ(pad->templateCost, 0.f);
    }
}

TEST(StrikePrice, TheLevelsPriceOnItsOwnPlayAndClimbingWhenTheGameCyclesBack) {
    struct Case {
        int level;
        float cost;
        int templateLevel;
        float price;
    };
    const Case cases[] = {
        {4, 9000.f, 4, 9000.f},    // its own place
        {10, 9000.f, 4, 21000.f},  // six levels on, the template played again
        {2, 9000.f, 4, 9000.f},    // a save from before the template's place
        {5, 0.f, 4, 14000.f},      // no price of its own: the level number's
        {5, -1.f, 4, 14000.f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(NukeBaseController::NukeCostForLevel(c.level, c.cost, c.templateLevel),
                        c.price)
            << "level " << c.level << ", cost " << c.cost;
    }
}

}  // namespace
