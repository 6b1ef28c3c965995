// A store the disk will not write (full, read-only): the saved progress is still shown, the
// player is told (Status), changes wait in memory, and they reach the disk at the next save
// point once the disk takes writes again. Runs on a small tmpfs of its own (root only).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "support/SmallDisk.h"
#include "support/TempDataDir.h"

using engine::Prefs;
using engine::SaveStatus;

namespace {

std::vector<engine::PrefEntry> ReadBack(const std::filesystem::path& file) {
    Prefs::UseMemoryBackend();
    EXPECT_TRUE(Prefs::OpenFile(file));
    EXPECT_EQ(Prefs::Status(), SaveStatus::Saving);
    std::vector<engine::PrefEntry> entries = Prefs::Snapshot();
    Prefs::UseMemoryBackend();
    return entries;
}

bool Same(const std::vector<engine::PrefEntry>& a, const std::vector<engine::PrefEntry>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].key != b[i].key || a[i].value != b[i].value) return false;
    }
    return true;
}

}  // namespace

using PrefsDiskRefuses = TempDataDir;

TEST_F(PrefsDiskRefuses, AReadOnlyFolderShowsTheProgressAndKeepsChangesUntilItIsWritable) {
    SmallDisk disk(Dir() / "disk", 1 << 20);
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.WhyNot();
    const auto file = disk.Path() / "prefs.sqlite3";
    ASSERT_TRUE(Prefs::OpenFile(file));
    Prefs::SetInt("CoinAmount", 120);
    Prefs::SetString("Name", "before");
    Prefs::UseMemoryBackend();  // the game closes

    ASSERT_TRUE(disk.SetReadOnly(true));
    engine::LogCapture log;
    ASSERT_TRUE(Prefs::OpenFile(file)) << "the saved progress can still be read";
    EXPECT_EQ(Prefs::Status(), SaveStatus::CannotSave);
    EXPECT_EQ(Prefs::GetInt("CoinAmount"), 120);
    EXPECT_EQ(Prefs::GetString("Name"), "before");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "cannot be written"), 1);

    // A run's worth of changes while the folder refuses.
    for (int coins = 121; coins <= 400; ++coins) Prefs::SetInt("CoinAmount", coins);
    Prefs::SetFloat("PaidAmount", 2.5f);
    Prefs::DeleteKey("Name");
    Prefs::Save();
    EXPECT_EQ(Prefs::Status(), SaveStatus::CannotSave);
    EXPECT_EQ(Prefs::PendingChanges(), 3u);
    EXPECT_EQ(Prefs::GetInt("CoinAmount"), 400);

    ASSERT_TRUE(disk.SetReadOnly(false));
    Prefs::SetInt("CoinAmount", 401);
    Prefs::Save();  // the next save point that succeeds
    EXPECT_EQ(Prefs::Status(), SaveStatus::Saving);
    EXPECT_EQ(Prefs::PendingChanges(), 0u);
    const auto inMemory = Prefs::Snapshot();
    EXPECT_TRUE(Same(ReadBack(file), inMemory));
    Prefs::OpenFile(file);
    EXPECT_EQ(Prefs::GetInt("CoinAmount"), 401);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("PaidAmount"), 2.5f);
    EXPECT_FALSE(Prefs::HasKey("Name"));
}

TEST_F(PrefsDiskRefuses, AFullDiskDuringPlayLosesNothingOnceFreed) {
    SmallDisk disk(Dir() / "disk", 8 << 20);
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.WhyNot();
    const auto file = disk.Path() / "prefs.sqlite3";
    ASSERT_TRUE(Prefs::OpenFile(file));
    Prefs::SetInt("CurrentLevel", 1);

    disk.Fill();
    engine::LogCapture log;
    int i = 0;
    // Keys of their own, so the store must grow: a full disk refuses soon.
    for (; i < 5000 && Prefs::Status() == SaveStatus::Saving; ++i) {
        Prefs::SetString("Key " + std::to_string(i), std::string(200, 'a' + i % 26));
    }
    ASSERT_EQ(Prefs::Status(), SaveStatus::CannotSave) << "the disk never filled";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    for (int more = 0; more < 300; ++more, ++i) {
        Prefs::SetString("Key " + std::to_string(i), "late " + std::to_string(i));
        Prefs::SetInt("CoinAmount", i);
    }
    EXPECT_EQ(Prefs::Status(), SaveStatus::CannotSave);
    EXPECT_GT(Prefs::PendingChanges(), 300u);

    disk.Free();
    // Play goes on; one of the next changes (or the save point) gets everything written.
    for (int more = 0; more < 200; ++more) Prefs::SetInt("CoinAmount", i + more);
    Prefs::Save();
    EXPECT_EQ(Prefs::Status(), SaveStatus::Saving);
    EXPECT_EQ(Prefs::PendingChanges(), 0u);
    const auto inMemory = Prefs::Snapshot();
    EXPECT_TRUE(Same(ReadBack(file), inMemory)) << "every key of the run is on disk";
}

TEST_F(PrefsDiskRefuses, AFolderThatCannotHoldAStoreAtAllStartsInMemoryAndSavesLater) {
    SmallDisk disk(Dir() / "disk", 1 << 20);
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.WhyNot();
    ASSERT_TRUE(disk.SetReadOnly(true));
    const auto file = disk.Path() / "prefs.sqlite3";
    EXPECT_FALSE(Prefs::OpenFile(file));
    EXPECT_EQ(Prefs::Status(), SaveStatus::CannotSave);
    Prefs::SetInt("CoinAmount", 9);
    ASSERT_TRUE(disk.SetReadOnly(false));
    Prefs::Save();
    EXPECT_EQ(Prefs::Status(), SaveStatus::Saving);
    Prefs::OpenFile(file);
    EXPECT_EQ(Prefs::GetInt("CoinAmount"), 9);
}
