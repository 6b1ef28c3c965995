/*
 * Turns loaded economy settings into game objects: the manager objects of a scene, inactive pool
 * templates for currency flights, and a counter on a canvas. Each builder creates its objects in
 * code, adds components and then fills in their fields. The managers and the counter are built
 * inside an activation batch opened here, while the template builder opens none and relies on its
 * caller's. A flight template is tied to a currency by the name in its definition, which becomes
 * the object's name and is checked before another one is built.
 */
#include "economy/EconomyBuilder.h"

#include <algorithm>

#include "drones/CoinHandler.h"
#include "drones/CoinManager.h"
#include "economy/CurrencyFlow.h"
#include "economy/CurrencyFlowObject.h"
#include "economy/CurrencyFlowParticle.h"
#include "economy/CurrencyManager.h"
#include "economy/PermaUpgradeManager.h"
#include "economy/UiCurrency.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/ParticleSystem.h"
#include "toolkit/pool/ObjectPooler.h"

void BuildEconomy(engine::World& world, engine::Scene& scene, const EconomyData& data) {
    // AddComponent runs before the fields are assigned, so waking has to wait until
    // EndActivationBatch; otherwise CurrencyManager could wake without its currency list.
    world.BeginActivationBatch();
    auto* currencies =
        world.CreateGameObject("CurrencyManager", &scene)->AddComponent<CurrencyManager>();
    currencies->DefaultCurrencyType = data.currencies.defaultCurrencyType;
    currencies->allCurrencies = data.currencies.currencies;

    auto* upgrades =
        world.CreateGameObject("PermaUpgradeManager", &scene)->AddComponent<PermaUpgradeManager>();
    // Copies the shared pointers, not the upgrades: the manager and `data` refer to the same
    // PermaUpgrade objects.
    upgrades->upgrades = data.upgrades;

    world.CreateGameObject("CoinManager", &scene)->AddComponent<CoinManager>();
    world.EndActivationBatch();
}

namespace {

const engine::Color kGold{1.f, 0.78f, 0.15f, 1.f};

// Compares object names only, not the kind of flight, so a name taken by one kind also blocks the
// others. Empty entries in the list are skipped before they are dereferenced.
bool Listed(const ObjectPooler& pooler, const std::string& name) {
    return std::any_of(
        pooler.ItemsToPool.begin(), pooler.ItemsToPool.end(),
        [&](const engine::Ref<PoolableObject>& t) { return t && t->gameObject()->name() == name; });
}

// First step of the template builders. The object gets the exact name from the currency
// definition, which Listed looks for later, and is switched off before the caller adds any
// component.
engine::GameObject* TemplateRoot(engine::World& world, ObjectPooler& pooler,
                                 const std::string& name) {
    engine::GameObject* go = world.CreateGameObject(name, pooler.transform());
    go->SetActive(false);  // a template never runs; the pool copies it
    return go;
}

void AddSpriteFlight(engine::World& world, ObjectPooler& pooler, const std::string& name) {
    engine::GameObject* go = TemplateRoot(world, pooler, name);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetSizeDelta(glm::vec2(64.f));
    auto* flow = go->AddComponent<CurrencyFlow>();
    engine::GameObject* sprite = world.CreateGameObject("Distortion", go->transform());
    auto* spriteRt = sprite->AddComponent<engine::RectTransform>();
    // Anchors on opposite corners with a zero size delta stretch the child over its parent, so the
    // sprite takes the root's 64 by 64.
    spriteRt->SetAnchors(glm::vec2(0.f), glm::vec2(1.f));
    spriteRt->SetSizeDelta(glm::vec2(0.f));
    auto* image = sprite->AddComponent<engine::Image>();
    image->SetSprite("coin");
    image->SetRaycastTarget(false);
    flow->distortionRoot = spriteRt;
    pooler.ItemsToPool.emplace_back(flow);
}

// A coin has a small solid collider on the root, beside the rigidbody, and a larger trigger on a
// child. They sit on separate objects because a layer and a tag belong to a whole object, and the
// two colliders need different ones.
void AddCoinObject(engine::World& world, ObjectPooler& pooler, const std::string& name,
                   CurrencyType type) {
    engine::GameObject* go = TemplateRoot(world, pooler, name);
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(true);
    body->SetDrag(0.5f);
    auto* solid = go->AddComponent<engine::SphereCollider>();
    solid->SetRadius(0.15f);  // lands on the ground
    // On the layer "Coin", which neither the characters nor the zombies push against.
    if (const int coinLayer = engine::LayerMask::NameToLayer("Coin"); coinLayer >= 0) {
        // A negative number means there is no such layer; the coin then stays on the layer it was
        // created with.
        go->SetLayer(coinLayer);
    }

    engine::GameObject* sensor = world.CreateGameObject("Sensor", go->transform());
    auto* sensorCollider = sensor->AddComponent<engine::SphereCollider>();
    sensorCollider->SetRadius(0.5f);
    sensorCollider->SetIsTrigger(true);
    sensor->SetTag("Coin");  // what the player picks up on contact
    const int layer = engine::LayerMask::NameToLayer("CoinSensor");
    // Without the layer the sensor is still built and keeps its tag, so only the search by layer
    // is lost.
    if (layer >= 0) {
        sensor->SetLayer(layer);
    } else {
        engine::LogWarning("Layer \"CoinSensor\" has no number; the coin drone finds no coins");
    }

    engine::GameObject* visual = world.CreateGameObject("Visual", go->transform());
    // The scale flattens the cylinder along its own Y axis into a disc, and the quarter turn about
    // X stands that disc on its edge.
    visual->transform()->SetLocalScale(glm::vec3(0.5f, 0.05f, 0.5f));
    visual->transform()->SetLocalEulerAngles(glm::vec3(90.f, 0.f, 0.f));
    auto* mesh = visual->AddComponent<engine::MeshRenderer>();
    mesh->shape = engine::PrimitiveType::Cylinder;
    mesh->color = kGold;

    auto* coin = go->AddComponent<CurrencyFlowObject>();
    coin->currencyType = type;
    coin->rotationType = CurrencyFlowObject::RotationType::Always;
    coin->rotationSpeed = 120.f;
    coin->canLevitate = true;
    coin->levitateAmount = 0.2f;
    coin->levitateDuration = 1.2f;
    coin->visual = visual->transform();
    coin->rb = body;
    auto* handler = go->AddComponent<CoinHandler>();
    handler->flowObject = coin;
    // Listed last, once the template is complete. The entry is the flight component, and Listed
    // gets back to the name through its game object.
    pooler.ItemsToPool.emplace_back(coin);
}

void AddParticleFlight(engine::World& world, ObjectPooler& pooler, const std::string& name,
                       CurrencyType type) {
    engine::GameObject* go = TemplateRoot(world, pooler, name);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    // With no play on awake, no loop and a rate of 0, the system emits nothing by itself;
    // particles come only when asked for.
    ps->playOnAwake = false;
    ps->loop = false;
    ps->rateOverTime = 0.f;
    ps->startLifetime = 3.f;
    ps->startSpeed = 3.f;
    ps->startSize = 0.15f;
    ps->startColor = kGold;
    ps->gravityModifier = 0.5f;
    auto* burst = go->AddComponent<CurrencyFlowParticle>();
    burst->currencyType = type;
    burst->particle = ps;
    burst->delay = 0.4f;
    burst->speed = 25.f;
    pooler.ItemsToPool.emplace_back(burst);
}

}  // namespace

// An empty name means the currency has no flight of that kind. Listed is asked again for each
// name, so currencies sharing a name share one template: if Money and then Coin both name
// "CoinObject", one object is built and it carries the type Money.
void AddCurrencyFlightTemplates(engine::World& world, ObjectPooler& pooler,
                                const CurrencyData& data) {
    for (const CurrencyDefinition& def : data.currencies) {
        if (!def.CurrencyFlowTemplate.empty() && !Listed(pooler, def.CurrencyFlowTemplate)) {
            AddSpriteFlight(world, pooler, def.CurrencyFlowTemplate);
        }
        if (!def.CurrencyFlowObjectTemplate.empty() &&
            !Listed(pooler, def.CurrencyFlowObjectTemplate)) {
            AddCoinObject(world, pooler, def.CurrencyFlowObjectTemplate, def.Type);
        }
        if (!def.CurrencyFlowParticleTemplate.empty() &&
            !Listed(pooler, def.CurrencyFlowParticleTemplate)) {
            AddParticleFlight(world, pooler, def.CurrencyFlowParticleTemplate, def.Type);
        }
    }
}

UiCurrency* BuildCurrencyCounter(engine::World& world, engine::Transform* parent,
                                 const CurrencyCounterSettings& settings) {
    // Tested before the batch opens, so this early return leaves no batch unclosed.
    if (!parent) {
        engine::LogError("BuildCurrencyCounter: no parent on a canvas");
        return nullptr;
    }
    world.BeginActivationBatch();
    engine::GameObject* go = world.CreateGameObject(settings.name, parent);
    auto* rt = go->AddComponent<engine::RectTransform>();
    // With both anchors on one point the rect keeps its 300 by 90 whatever the parent's size. By
    // default the middle of its right edge sits 40 left of and 260 below the parent's upper right
    // corner.
    rt->SetAnchors(settings.anchor, settings.anchor);
    rt->SetPivot(settings.pivot);
    rt->SetAnchoredPosition(settings.anchoredPosition);
    rt->SetSizeDelta(glm::vec2(300.f, 90.f));
    auto* group = go->AddComponent<engine::CanvasGroup>();
    group->SetBlocksRaycasts(false);

    engine::GameObject* icon = world.CreateGameObject("Icon", go->transform());
    auto* iconRt = icon->AddComponent<engine::RectTransform>();
    iconRt->SetAnchors(glm::vec2(0.f, 0.5f), glm::vec2(0.f, 0.5f));
    iconRt->SetPivot(glm::vec2(0.f, 0.5f));
    iconRt->SetSizeDelta(glm::vec2(80.f));
    auto* iconImage = icon->AddComponent<engine::Image>();
    iconImage->SetSprite(settings.iconSprite);
    iconImage->SetRaycastTarget(false);

    engine::GameObject* text = world.CreateGameObject("Amount", go->transform());
    auto* textRt = text->AddComponent<engine::RectTransform>();
    // Stretches over the counter but starts 96 from its left edge: 80 for the icon and a gap of
    // 16, which leaves 204 of the 300 for the number.
    textRt->SetAnchors(glm::vec2(0.f), glm::vec2(1.f));
    textRt->SetOffsetMin(glm::vec2(96.f, 0.f));
    textRt->SetOffsetMax(glm::vec2(0.f));
    auto* label = text->AddComponent<engine::Label>();
    label->SetAlignment(engine::TextAlignment::Left);
    label->SetFontSize(56.f);

    // Added last because it refers to the label, icon and group made above; the batch stays open
    // until these references are set.
    auto* counter = go->AddComponent<UiCurrency>();
    counter->panelType = settings.panelType;
    counter->animationType = settings.animationType;
    counter->currencyType = settings.currencyType;
    counter->abbrivate = settings.abbrivate;
    counter->useSpecialFormat = settings.useSpecialFormat;
    counter->currencyText = label;
    counter->currencyFlowTarget = iconRt;
    counter->particleParent = parent;
    counter->icon = icon->transform();
    counter->canvasGroup = group;
    world.EndActivationBatch();
    return counter;
}
