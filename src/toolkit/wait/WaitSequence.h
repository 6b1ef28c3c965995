// A wait that runs groups of waits one group after the other. Append starts a new group,
// Join adds to the last one, Insert adds to any group. A group starts on the tick after the
// last member of the previous group finished.
//
//   KorvelWait::WaitSequence()
//       .Append(2.f, [] { ... })   // group 1
//       .Append(3.f, [] { ... })   // group 2
//       .Join(6.f, [] { ... })     // group 2, alongside
//       .Run();
#pragma once

#include <vector>

#include "toolkit/wait/Wait.h"

class WaitSequence : public Wait {
public:
    std::vector<Wait*> sequencedWaits;  // parts not finished yet, in the order added
    int lastID = 0;                     // highest group number appended
    int currentID = 0;                  // group now running

    WaitSequence& Run();
    WaitSequence& Append(Wait& wait);
    WaitSequence& Append(float waitTime, Action completeAction);
    WaitSequence& Join(Wait& wait);
    WaitSequence& Join(float waitTime, Action completeAction);
    WaitSequence& Insert(Wait& wait, int ID);
    WaitSequence& Insert(float waitTime, int ID, Action completeAction);

    // The parts of the running group, in list order, written into out (cleared first).
    void CurrentWaits(std::vector<Wait*>& out) const;

    ~WaitSequence() = default;

private:
    friend class KorvelWait;
    WaitSequence() = default;

    // Makes the wait a part in that group; refuses (with a log) what cannot be a part.
    bool AddPart(Wait& wait, int groupId, const char* operation);
    void RemovePart(Wait* wait);
    void Reset();
};
