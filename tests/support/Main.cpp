// Test entry point: quiet logs (tests capture them), a fixed seed.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::SetLogToStderr(false);
    engine::Random::InitState(12345);
    return RUN_ALL_TESTS();
}
