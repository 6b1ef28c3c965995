// Base of every manager that exists once per running game (GameManager, CameraManager,
// ObjectPooler, CurrencyManager...). Callers ask T::Instance() each time and never keep it
// across scene loads: the instance found is a weak handle, so a destroyed manager reads as
// none and the next call searches the loaded scenes again.
//
// A derived class with its own Awake calls MonoSingleton<T>::Awake() first.
#pragma once

#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/scene/World.h"

template <class T>
class MonoSingleton : public engine::Component {
public:
    // The registered instance; if none (or destroyed), the first active T in the loaded scenes,
    // which is then registered. Logs "Cannot find the instance of <T>" when there is none.
    static T* Instance() {
        if (T* t = instance_.get()) return t;
        if (engine::World* w = engine::World::Current()) {
            if (T* found = w->FindObjectOfType<T>()) {
                instance_ = found;
                return found;
            }
        }
        engine::LogError("Cannot find the instance of " + engine::TypeName<T>());
        return nullptr;
    }

    // True when an instance is registered and alive; never logs (for shutdown paths).
    static bool HasInstance() { return static_cast<bool>(instance_); }

    void Awake() override {
        T* self = static_cast<T*>(this);
        if (!instance_) {
            instance_ = self;
        } else if (instance_.get() != self) {
            // The duplicate lives on, unregistered.
            engine::LogError("Duplicate instance of " + engine::TypeName<T>());
        }
    }

    void OnApplicationQuit() override { instance_.Reset(); }

protected:
    MonoSingleton() = default;
    MonoSingleton(const MonoSingleton& other) : engine::Component(other) {}

private:
    static inline engine::Ref<T> instance_;
};
