/*
 * Builds the list of parts and their group numbers; KorvelWait::StepSequence does the ticking and
 * moves currentID on once its group is empty. Parts are ordinary waits already registered with the
 * scheduler, and IsSequencePart keeps the pass from ticking them on their own.
 */
#include "toolkit/wait/WaitSequence.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"

WaitSequence& WaitSequence::Run() {
    IsActive = true;
    return *this;
}

WaitSequence& WaitSequence::Append(Wait& wait) {
    // lastID starts at 0, so the first appended group is 1; the empty group 0 is passed over
    // within the first tick. A refused wait leaves lastID unchanged, so no group is left empty.
    if (AddPart(wait, lastID + 1, "Append")) {
        lastID += 1;
        wait.IsFixedUpdate = IsFixedUpdate;
    }
    return *this;
}

WaitSequence& WaitSequence::Append(float waitTime, Action completeAction) {
    return Append(Wait::JustWait(waitTime).OnComplete(std::move(completeAction)));
}

WaitSequence& WaitSequence::Join(Wait& wait) {
    if (lastID < 0) lastID = 0;
    AddPart(wait, lastID, "Join");
    return *this;
}

WaitSequence& WaitSequence::Join(float waitTime, Action completeAction) {
    return Join(Wait::JustWait(waitTime).OnComplete(std::move(completeAction)));
}

WaitSequence& WaitSequence::Insert(Wait& wait, int ID) {
    // lastID is not raised here, and the sequence stops after that group, so ID should lie between
    // currentID and lastID.
    AddPart(wait, ID, "Insert");
    return *this;
}

WaitSequence& WaitSequence::Insert(float waitTime, int ID, Action completeAction) {
    return Insert(Wait::JustWait(waitTime).OnComplete(std::move(completeAction)), ID);
}

void WaitSequence::CurrentWaits(std::vector<Wait*>& out) const {
    out.clear();
    for (Wait* part : sequencedWaits) {
        if (part->ID == currentID) out.push_back(part);
    }
}

bool WaitSequence::AddPart(Wait& wait, int groupId, const char* operation) {
    const char* reason = nullptr;
    if (&wait == this) {
        reason = "a sequence cannot be a part of itself";
    } else if (wait.isSequenceObject_) {
        reason = "a sequence cannot be a part of another sequence";
    } else if (wait.IsSequencePart || wait.owner_) {
        reason = "the wait is already a part of a sequence";
    }
    if (reason) {
        engine::LogError(
            fmt::format("WaitSequence.{}: {}; the wait is left as it was", operation, reason));
        return false;
    }
    wait.ID = groupId;
    wait.IsSequencePart = true;
    wait.owner_ = this;
    sequencedWaits.push_back(&wait);
    return true;
}

// Called when a part finishes or is removed after a kill; emptying the group this way lets the
// sequence advance.
void WaitSequence::RemovePart(Wait* wait) {
    auto it = std::find(sequencedWaits.begin(), sequencedWaits.end(), wait);
    if (it != sequencedWaits.end()) sequencedWaits.erase(it);
}

void WaitSequence::Reset() {
    // Parts are only cleared here; RemoveMarked puts them back in the pool.
    for (Wait* part : sequencedWaits) part->Reset();
    sequencedWaits.clear();
    lastID = 0;
    currentID = 0;
    Wait::Reset();
}
