/*
 * Builds a grid of test buttons and turns a click on one into a credit by the chosen route. The
 * builder and the component are tied together only by object names: BuildTestCurencyPanel names
 * the buttons with ButtonName, and Awake finds them again by the same function and subscribes Add
 * with the matching currency and route. The buttons therefore have to exist before Awake runs.
 */
#include "economy/TestCurency.h"

#include <string>

#include "economy/CurrencyFlowObject.h"
#include "economy/CurrencyFlowParticle.h"
#include "economy/CurrencyManager.h"
#include "economy/EconomyBuilder.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/settings/SettingsManager.h"

namespace {

// These two arrays drive both the layout and the name search in Awake: a currency is a column,
// from left to right, and a route a row, from top to bottom.
constexpr CurrencyType kTypes[] = {CurrencyType::Money, CurrencyType::Coin, CurrencyType::Diamond};
constexpr TestCurency::Route kRoutes[] = {TestCurency::Route::Instant, TestCurency::Route::Flow,
                                          TestCurency::Route::Particle, TestCurency::Route::Object};

const char* RouteName(TestCurency::Route route) {
    switch (route) {
        case TestCurency::Route::Instant:
            return "Instant";
        case TestCurency::Route::Flow:
            return "Flow";
        case TestCurency::Route::Particle:
            return "Particle";
        case TestCurency::Route::Object:
            return "Object";
    }
    // Reached only by a value outside the enum, as the switch returns for each of the four routes.
    return "?";
}

// What a button says: the route's word over the currency's letter.
std::string Caption(CurrencyType type, TestCurency::Route route) {
    // The word stands for the route and the letter for the currency, so Diamond by Particle reads
    // "Burst D" and Money by Object reads "Coin $".
    const char* letter = type == CurrencyType::Money ? "$" : type == CurrencyType::Coin ? "C" : "D";
    const char* word = route == TestCurency::Route::Instant    ? "Now"
                       : route == TestCurency::Route::Flow     ? "Fly"
                       : route == TestCurency::Route::Particle ? "Burst"
                                                               : "Coin";
    return std::string(word) + " " + letter;
}

}  // namespace

std::string TestCurency::ButtonName(CurrencyType type, Route route) {
    return std::string("Test") + ToString(type) + RouteName(route);
}

void TestCurency::Awake() {
    for (engine::Button* b : gameObject()->GetComponentsInChildren<engine::Button>(true)) {
        for (CurrencyType type : kTypes) {
            for (Route route : kRoutes) {
                // A button whose name fits no pair of currency and route gets no handler, so other
                // buttons may sit under this object.
                if (b->gameObject()->name() != ButtonName(type, route)) continue;
                // The handler captures a bare this, so its subscription is held by the component
                // itself. Type and route are captured by value because the loop variables are gone
                // by the time of a click.
                clicks_.push_back(b->onClick.Subscribe([this, type, route] { Add(type, route); }));
            }
        }
    }
}

void TestCurency::Add(CurrencyType type, Route route) {
    engine::Transform* from = coinStartPosition.get();
    // Only Instant can do without a start point; the other routes pass it on as the sender or read
    // its position.
    if (route != Route::Instant && !from) {
        engine::LogWarning("TestCurency: no coinStartPosition; the credit is booked at once");
        route = Route::Instant;
    }
    switch (route) {
        case Route::Instant:
            CurrencyManager::CurrencyAdd(testCurrency, type);
            return;
        case Route::Flow:
            CurrencyManager::CurrencyAddFlow(testCurrency, from, type);
            return;
        case Route::Particle:
            if (CurrencyFlowParticle* burst = CurrencyManager::GetCurrencyFlowParticle(type)) {
                // Placed before the credit is announced, because UiCurrency measures the landing
                // depth from the sender's position. The sender is the burst's own transform, as
                // UiCurrency looks for the flight component on the sender's object.
                burst->transform()->SetPosition(from->position());
                CurrencyManager::CurrencyAddParticle(testCurrency, burst->transform(), type);
            }
            return;
        case Route::Object:
            if (CurrencyFlowObject* coin = CurrencyManager::GetCurrencyFlowObject(type)) {
                coin->transform()->SetPosition(from->position());
                CurrencyManager::CurrencyAddObject(testCurrency, coin->transform(), type);
            }
            return;
    }
}

TestCurency* BuildTestCurencyPanel(engine::World& world, engine::Transform* hudArea,
                                   engine::Transform* coinStartPosition) {
    // Checked before the activation batch begins, so this early return leaves no batch open.
    if (!hudArea) return nullptr;
    world.BeginActivationBatch();
    engine::GameObject* go = world.CreateGameObject("TestCurency", hudArea);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetAnchors({0.f, 0.5f}, {0.f, 0.5f});
    rt->SetPivot({0.f, 0.5f});
    rt->SetAnchoredPosition({20.f, 0.f});
    constexpr float kButton = 110.f, kGap = 10.f;
    // 3 * 110 + 2 * 10 = 350 wide and 4 * 70 + 3 * 10 + 200 = 510 high: the buttons take the upper
    // 310, and the last 200 are room for the two counters.
    rt->SetSizeDelta({3 * kButton + 2 * kGap, 4 * 70.f + 3 * kGap + 200.f});
    int column = 0;
    for (CurrencyType type : kTypes) {
        int row = 0;
        for (TestCurency::Route route : kRoutes) {
            engine::GameObject* b =
                world.CreateGameObject(TestCurency::ButtonName(type, route), go->transform());
            auto* brt = b->AddComponent<engine::RectTransform>();
            brt->SetAnchors({0.f, 1.f}, {0.f, 1.f});
            brt->SetPivot({0.f, 1.f});
            // Buttons hang from the top left corner, so rows go down with negative y. Column 2,
            // row 3 lands at (240, -240).
            brt->SetAnchoredPosition({column * (kButton + kGap), -row * (70.f + kGap)});
            brt->SetSizeDelta({kButton, 70.f});
            b->AddComponent<engine::Image>()->SetColor({0.25f, 0.3f, 0.4f, 0.85f});
            b->AddComponent<engine::Button>();
            engine::GameObject* caption = world.CreateGameObject("Caption", b->transform());
            auto* crt = caption->AddComponent<engine::RectTransform>();
            crt->SetAnchors(glm::vec2(0.f), glm::vec2(1.f));
            crt->SetSizeDelta(glm::vec2(0.f));
            auto* label = caption->AddComponent<engine::Label>();
            label->SetText(Caption(type, route));
            label->SetFontSize(28.f);
            ++row;
        }
        ++column;
    }
    // Added after the buttons, and given its start point before the batch ends.
    auto* test = go->AddComponent<TestCurency>();
    test->coinStartPosition = coinStartPosition;
    world.EndActivationBatch();

    // Counters for the currencies that have none on the screen, below the buttons.
    for (CurrencyType type : {CurrencyType::Money, CurrencyType::Diamond}) {
        CurrencyCounterSettings s;
        s.name = std::string(ToString(type)) + "Counter";
        s.currencyType = type;
        s.iconSprite = type == CurrencyType::Money ? "money" : "diamond_circle";
        s.anchor = {0.f, 0.f};
        s.pivot = {0.f, 0.f};
        // Measured from the panel's bottom edge: Diamond sits at 0 and Money at 100, both inside
        // the 200 kept free under the buttons.
        s.anchoredPosition = {0.f, type == CurrencyType::Money ? 100.f : 0.f};
        BuildCurrencyCounter(world, go->transform(), s);
    }
    // The counters are children of the panel, so this one switch hides or shows them with the
    // buttons. The setting is read once, here.
    go->SetActive(SettingsManager::DevMode());
    return test;
}
