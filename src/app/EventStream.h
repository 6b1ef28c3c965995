// The headless runner's --events output: one JSON object per line for every named game event
// and every logged warning or error, stamped with the frame and the game time.
#pragma once

#include <cstdint>
#include <ostream>

namespace app {

class EventStream {
public:
    explicit EventStream(std::ostream& out);
    ~EventStream();
    EventStream(const EventStream&) = delete;
    EventStream& operator=(const EventStream&) = delete;

private:
    std::ostream& out_;
    int logSink_ = 0;
};

}  // namespace app
