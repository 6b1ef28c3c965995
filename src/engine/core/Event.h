// Multicast events with RAII subscriptions.
//
//   static engine::Event<GameStates> OnGameStateChange{"OnGameStateChange", {"state"}};
//   engine::Subscription sub = OnGameStateChange.Subscribe([](GameStates s) { ... });
//
// A component keeps its Subscriptions as members, so a destroyed listener is never called.
// Listeners added during a dispatch are first called by the next dispatch; listeners removed
// during a dispatch are not called by it any more.
//
// Named events are reported to the event trace (EventTrace.h) when one is installed, with
// their arguments by name; the headless runner prints them as JSON lines.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EventTrace.h"

namespace engine {

class Subscription;

namespace detail {
// Type-erased connection between an event and a subscription, shared between the two.
struct Connection {
    bool connected = true;
    virtual ~Connection() = default;
    virtual void Disconnect() = 0;
};
}  // namespace detail

// Owns one listener's place in one event. Destroying or resetting it removes the listener.
// Copying a Subscription gives an empty one (a copied component listens anew in its hooks).
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::shared_ptr<detail::Connection> c) : conn_(std::move(c)) {}
    Subscription(const Subscription&) {}
    Subscription& operator=(const Subscription& other) {
        if (this != &other) Reset();
        return *this;
    }
    Subscription(Subscription&&) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            conn_ = std::move(other.conn_);
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset() {
        if (conn_) {
            if (conn_->connected) conn_->Disconnect();
            conn_.reset();
        }
    }
    bool Connected() const { return conn_ && conn_->connected; }

private:
    std::shared_ptr<detail::Connection> conn_;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : core_(std::make_shared<Core>()) {}
    // A named event; argNames name the arguments for the event trace.
    Event(const char* name, std::initializer_list<const char*> argNames = {})
        : core_(std::make_shared<Core>()) {
        core_->name = name;
        core_->argNames.assign(argNames.begin(), argNames.end());
    }
    // Copying an event copies its name, not its listeners.
    Event(const Event& other) : core_(std::make_shared<Core>()) {
        core_->name = other.core_->name;
        core_->argNames = other.core_->argNames;
    }
    Event& operator=(const Event& other) {
        if (this != &other) {
            auto fresh = std::make_shared<Core>();
            fresh->name = other.core_->name;
            fresh->argNames = other.core_->argNames;
            DisconnectAll();
            core_ = std::move(fresh);
        }
        return *this;
    }
    ~Event() { DisconnectAll(); }

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        auto conn = std::make_shared<Conn>();
        conn->core = core_;
        conn->id = core_->nextId++;
        core_->slots.push_back(
            Slot{conn->id, std::make_shared<const Handler>(std::move(handler)), true});
        return Subscription(conn);
    }

    void Invoke(Args... args) const {
        std::shared_ptr<Core> core = core_;  // survives the event being destroyed mid-dispatch
        if (core->name && EventTraceEnabled()) {
            TraceEvent(core->name, core->argNames, args...);
        }
        const std::size_t count = core->slots.size();  // later additions wait for next time
        ++core->dispatching;
        for (std::size_t i = 0; i < count && i < core->slots.size(); ++i) {
            if (!core->slots[i].alive) continue;
            // Held, not copied (a copy of a large handler allocates): the slot may be erased
            // while the handler runs.
            const std::shared_ptr<const Handler> h = core->slots[i].handler;
            (*h)(args...);
        }
        if (--core->dispatching == 0 && core->dirty) core->Compact();
    }
    void operator()(Args... args) const { Invoke(args...); }

    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (const Slot& s : core_->slots) n += s.alive ? 1 : 0;
        return n;
    }
    const char* Name() const { return core_->name; }

    // Drops every listener (their subscriptions read as disconnected).
    void Clear() {
        DisconnectAll();
        auto fresh = std::make_shared<Core>();
        fresh->name = core_->name;
        fresh->argNames = core_->argNames;
        core_ = std::move(fresh);
    }

private:
    struct Slot {
        uint64_t id;
        std::shared_ptr<const Handler> handler;
        bool alive;
    };
    struct Core {
        const char* name = nullptr;
        std::vector<const char*> argNames;
        std::vector<Slot> slots;
        uint64_t nextId = 1;
        int dispatching = 0;
        bool dirty = false;
        bool closed = false;

        void Remove(uint64_t id) {
            for (std::size_t i = 0; i < slots.size(); ++i) {
                if (slots[i].id == id) {
                    if (dispatching > 0) {
                        slots[i].alive = false;
                        dirty = true;
                    } else {
                        slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(i));
                    }
                    return;
                }
            }
        }
        void Compact() {
            std::erase_if(slots, [](const Slot& s) { return !s.alive; });
            dirty = false;
        }
    };
    struct Conn : detail::Connection {
        std::weak_ptr<Core> core;
        uint64_t id = 0;
        void Disconnect() override {
            connected = false;
            if (auto c = core.lock()) c->Remove(id);
        }
    };

    void DisconnectAll() {
        // Subscriptions still hold weak references; they find the core gone or the slot gone.
        core_->slots.clear();
    }

    std::shared_ptr<Core> core_;
};

}  // namespace engine
