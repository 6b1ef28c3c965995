/*
 * Counts live components per object; new ones wait in a pending list until a query settles those
 * whose object is known.
 */
#include "engine/ui/ComponentPresence.h"

#include <algorithm>

#include "engine/scene/Component.h"

namespace engine {

void ComponentPresence::Made(const Component* c) {
    pending_.push_back(c);
}

void ComponentPresence::Freed(const Component* c) {
    if (auto it = std::find(pending_.begin(), pending_.end(), c); it != pending_.end()) {
        *it = pending_.back();  // the order of the pending ones means nothing
        pending_.pop_back();
        return;
    }
    auto at = counts_.find(c->gameObject());
    if (at == counts_.end()) return;
    --attached_;
    // Erasing at zero matters, because MayHave tests for the key, not the count.
    if (--at->second == 0) counts_.erase(at);
}

void ComponentPresence::Settle() const {
    std::size_t kept = 0;
    for (const Component* c : pending_) {
        if (const GameObject* go = c->gameObject()) {
            ++counts_[go];
            ++attached_;
        } else {
            // Those still without an object are packed to the front and retried next time.
            pending_[kept++] = c;
        }
    }
    pending_.resize(kept);
}

}  // namespace engine
