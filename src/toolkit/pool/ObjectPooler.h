// The object pool: one per running game, in a permanent scene. Pools are keyed by the full
// type name of a poolable component ("BulletController") and optionally a template name
// ("ArrowBox"). Nothing is made in advance; each pool grows on demand and never shrinks, and
// the oldest idle instance is handed out first.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/TypeName.h"
#include "toolkit/pool/PoolableObject.h"
#include "toolkit/singleton/MonoSingleton.h"

struct PoolObject {
    engine::Ref<PoolableObject> PooledObject;
    std::string Key;
};

class ObjectPooler : public MonoSingleton<ObjectPooler> {
    LW_COMPONENT(ObjectPooler)

    // Templates (inactive objects carrying a PoolableObject); a template's object name is its key.
    std::vector<engine::Ref<PoolableObject>> ItemsToPool;

    void Awake() override;

    // An instance of exactly type T matching the key (empty = any), active and initialised;
    // none plus "Component: T does not exist in PooledObject." on failure.
    template <class T>
    static T* GetPooledObject(std::string_view key = {}) {
        const std::string& typeName = engine::TypeName<T>();
        PoolableObject* obj = GetPooledObject(typeName, key);
        T* typed = obj ? dynamic_cast<T*>(obj) : nullptr;
        if (!typed && obj) typed = obj->gameObject()->GetComponent<T>();
        if (!typed) {
            engine::LogError("Component: " + typeName + " does not exist in PooledObject.");
            if (obj) obj->Deactivate();
            return nullptr;
        }
        return typed;
    }
    static PoolableObject* GetPooledObject(const std::string& typeName, std::string_view key);

    // Gives back every handed-out instance and gathers all under the pool's object.
    static void CallAllPooledObjects(bool keepWorldPosition);

    // Destroys at once every instance of T with the key (empty or blank = all) and forgets them.
    template <class T>
    static void ClearObjectWithType(std::string_view key = {}) {
        ClearObjectWithType(engine::TypeName<T>(), key);
    }
    static void ClearObjectWithType(const std::string& typeName, std::string_view key);

    // For inspection and tests.
    std::size_t PooledCount() const { return pooledObjects.size(); }

private:
    PoolableObject* Take(const std::string& typeName, std::string_view key);
    PoolableObject* CreateFromTemplate(PoolableObject* tpl);
    void EnsureDictionary();

    std::vector<engine::Ref<PoolableObject>> pooledObjects;
    std::unordered_map<std::string, std::vector<PoolObject>> poolDictionary;
    bool setUp_ = false;
};
