/*
 * Hands out reusable components by exact type name and optional key, cloning a template when no
 * idle instance fits. The static calls find the pool through Instance, Take searches
 * poolDictionary, and CreateFromTemplate records each new clone in both poolDictionary and
 * pooledObjects. The two lists must stay in step: the first serves lookups by type, the second
 * serves sweeps over the whole pool. An instance's own IsActive flag decides whether it is free,
 * so giving one back changes neither list.
 */
#include "toolkit/pool/ObjectPooler.h"

#include <algorithm>
#include <cctype>

namespace {
// The result is a view into the caller's text and must not outlive it. A key of blanks becomes
// empty, which means any key. The cast is needed because std::isspace is undefined for negative
// char values.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}
}  // namespace

void ObjectPooler::Awake() {
    MonoSingleton<ObjectPooler>::Awake();
    EnsureDictionary();
}

void ObjectPooler::EnsureDictionary() {
    // Runs once, from Awake or from the first Take, whichever comes first. Templates must be in
    // ItemsToPool by then, as a type first added later gets no entry and Take returns null for it.
    if (setUp_) return;
    setUp_ = true;
    for (const auto& tpl : ItemsToPool) {
        if (PoolableObject* p = tpl.get())
            poolDictionary.try_emplace(engine::TypeNameOf(typeid(*p)));
    }
}

PoolableObject* ObjectPooler::GetPooledObject(const std::string& typeName, std::string_view key) {
    ObjectPooler* pool = Instance();
    if (!pool) return nullptr;
    return pool->Take(typeName, Trim(key));
}

PoolableObject* ObjectPooler::Take(const std::string& typeName, std::string_view key) {
    EnsureDictionary();
    auto it = poolDictionary.find(typeName);
    if (it == poolDictionary.end()) return nullptr;
    PoolableObject* chosen = nullptr;
    for (PoolObject& rec : it->second) {
        PoolableObject* p = rec.PooledObject.get();
        // Skips instances that no longer exist and those still handed out. Records are in creation
        // order, so the oldest idle match wins.
        if (!p || p->IsActive()) continue;
        if (!key.empty() && rec.Key != key) continue;
        chosen = p;
        break;
    }
    if (!chosen) {
        // Reached when no idle instance matches. With an empty key the first template of the type
        // in list order is cloned.
        for (const auto& tplRef : ItemsToPool) {
            PoolableObject* tpl = tplRef.get();
            if (!tpl || engine::TypeNameOf(typeid(*tpl)) != typeName) continue;
            if (!key.empty() && tpl->gameObject()->name() != key) continue;
            chosen = CreateFromTemplate(tpl);
            break;
        }
    }
    if (!chosen) return nullptr;
    // Reused and new instances both pass through here, so Init runs at every hand-out.
    chosen->Activate();
    return chosen;
}

PoolableObject* ObjectPooler::CreateFromTemplate(PoolableObject* tpl) {
    engine::World* world = gameObject()->world();
    engine::GameObject* copy = world->Instantiate(tpl->gameObject(), transform(), false);
    if (!copy) return nullptr;
    // Gives the clone its template's name, the same text that is stored as its key below.
    copy->SetName(tpl->gameObject()->name());
    copy->SetActive(false);
    PoolableObject* inst = nullptr;
    const std::type_info& type = typeid(*tpl);
    for (const auto& c : copy->components()) {
        // Compares exact types, so a component of a derived class on the same object is not taken.
        // The match also makes the static_cast valid, since the template's type derives from
        // PoolableObject.
        if (typeid(*c) == type) {
            inst = static_cast<PoolableObject*>(c.get());
            break;
        }
    }
    if (!inst) return nullptr;
    poolDictionary[engine::TypeNameOf(type)].push_back(
        PoolObject{engine::Ref<PoolableObject>(inst), tpl->gameObject()->name()});
    pooledObjects.push_back(engine::Ref<PoolableObject>(inst));
    return inst;
}

void ObjectPooler::CallAllPooledObjects(bool keepWorldPosition) {
    if (!HasInstance()) return;
    ObjectPooler* pool = Instance();
    // Goes by index and rereads the size because Deactivate runs a callback that may take another
    // object and grow pooledObjects, which would invalidate iterators.
    for (std::size_t i = 0; i < pool->pooledObjects.size(); ++i) {
        PoolableObject* p = pool->pooledObjects[i].get();
        if (!p) continue;
        if (p->IsActive()) p->Deactivate();
        // Applies to idle instances too, gathering those that were moved elsewhere.
        p->transform()->SetParent(pool->transform(), keepWorldPosition);
    }
}

void ObjectPooler::ClearObjectWithType(const std::string& typeName, std::string_view key) {
    ObjectPooler* pool = Instance();
    if (!pool) return;
    auto it = pool->poolDictionary.find(typeName);
    if (it == pool->poolDictionary.end()) return;
    key = Trim(key);
    auto& records = it->second;
    // Collected before the records are erased, since the pointers are needed for both the second
    // list and the destruction.
    std::vector<PoolableObject*> doomed;
    for (const PoolObject& rec : records) {
        if (!key.empty() && rec.Key != key) continue;
        if (PoolableObject* p = rec.PooledObject.get()) doomed.push_back(p);
    }
    std::erase_if(records, [&](const PoolObject& rec) { return key.empty() || rec.Key == key; });
    // Also drops references of any type whose object is already gone.
    std::erase_if(pool->pooledObjects, [&](const engine::Ref<PoolableObject>& r) {
        PoolableObject* p = r.get();
        return !p || std::find(doomed.begin(), doomed.end(), p) != doomed.end();
    });
    engine::World* world = pool->gameObject()->world();
    // Comes last, so the pool no longer lists these objects while they are being destroyed. They
    // are not deactivated here first, so this method runs neither OnDeactivate nor CleanUp. The
    // type's entry stays, and a later Take can fill it again.
    for (PoolableObject* p : doomed) world->DestroyImmediate(p->gameObject());
}
