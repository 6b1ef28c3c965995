// The whole game against damaged data: a required file missing stops the start with exit code
// 2 and its name; the optional remote settings as a folder (which aborted the game when its
// stream was read) only give a warning, and the game plays on.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <sstream>

#include "E2EFixture.h"
#include "app/GameHooks.h"
#include "app/HeadlessRunner.h"
#include "content/GameData.h"

namespace fs = std::filesystem;

namespace {

using E2EData = e2e::Fixture;

}  // namespace

TEST_F(E2EData, AMissingZombiesFileStopsTheStartNamingIt) {
    fs::copy(fs::path(LASTWALL_SOURCE_DIR) / "data", dir / "data", fs::copy_options::recursive);
    fs::remove(dir / "data" / "zombies.json");
    setenv("LASTWALL_DATA", (dir / "data").c_str(), 1);
    std::ostringstream out, err;
    const int rc = app::RunHeadless(Options(1.0), app::GameHooks(), out, err);
    unsetenv("LASTWALL_DATA");
    EXPECT_EQ(rc, 2);
    EXPECT_NE(err.str().find("zombies.json: /: expected a data file, got no such file"),
              std::string::npos)
        << err.str();
}

TEST_F(E2EData, ARemoteSettingsFolderIsRefusedAndTheGamePlaysOn) {
    fs::create_directory(dir / "remote_config.json");
    engine::LogCapture log;
    std::ostringstream out, err;
    const int rc = app::RunHeadless(Options(6.0), app::GameHooks(), out, err);
    EXPECT_EQ(rc, 0) << err.str();
    EXPECT_EQ(
        log.Count(engine::LogLevel::Warning, "remote_config.json: expected a file, got a folder"),
        1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}
