// The praise words of the banner: a pool to pick from at random and a list shown in order.
#pragma once

#include <string>
#include <vector>

struct PerfectTextData {
    std::vector<std::string> randomPool;
    std::vector<std::string> incrementalPool;
};
