/*
 * Tests what Prefs::OpenFile does with a store it cannot use as it stands. Each test puts a file
 * in the temporary folder, with raw bytes or through a separate SQLite connection, then opens it
 * with Prefs and checks the log, the files left behind and the keys that can be read. A store that
 * is damaged as a whole is renamed and replaced, while single bad rows are dropped in place. Prefs
 * is static and shared, so the tests go back to the memory backend before they touch a file that
 * Prefs had open.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "support/TempDataDir.h"

using engine::Prefs;

namespace {

// Runs SQL on a connection of its own, so a test can write content that Prefs would not. A failed
// ASSERT here returns from this helper only; the caller goes on unless it checks for the failure.
void Exec(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // Copied before sqlite3_free releases the text; error stays null when the statement succeeds.
    std::string message = error ? error : "";
    sqlite3_free(error);
    // Closed before the result is asserted, because a failing ASSERT returns at once and would
    // leave the connection open.
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

}  // namespace

using PrefsDamage = TempDataDir;

// Each damaged store is moved aside whole, the game starts from defaults in a fresh store
// at the same place, and that store keeps what is written next.
TEST_F(PrefsDamage, DamagedStoresAreMovedAsideAndPlayStartsFromDefaults) {
    struct Case {
        const char* name;
        // Gets a path where nothing exists yet and must leave the damaged file there.
        std::function<void(const std::filesystem::path&)> damage;
    };
    const Case cases[] = {
        {"not a database",
         [](const std::filesystem::path& file) {
             TempDataDir::WriteBytes(file, std::vector<uint8_t>(3000, 0xAB));
         }},
        {"text file",
         [](const std::filesystem::path& file) {
             std::string text = "CurrentLevel=3\nIsSoundOn=1\n";
             TempDataDir::WriteBytes(file, std::vector<uint8_t>(text.begin(), text.end()));
         }},
        {"another program's database",
         [](const std::filesystem::path& file) {
             Exec(file,
                  "CREATE TABLE settings (name TEXT, value TEXT); INSERT INTO settings "
                  "VALUES ('CurrentLevel', '3')");
         }},
        {"prefs table with other columns",
         [](const std::filesystem::path& file) {
             // The table has the right name but no type column.
             Exec(file, "CREATE TABLE prefs (key TEXT, value); PRAGMA user_version=1");
         }},
        {"newer layout version",
         [](const std::filesystem::path& file) {
             Exec(file,
                  "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT "
                  "NULL, value); PRAGMA user_version=7");
         }},
        {"store cut in half",
         [](const std::filesystem::path& file) {
             ASSERT_TRUE(Prefs::OpenFile(file));
             for (int i = 0; i < 400; ++i)
                 Prefs::SetString("key " + std::to_string(i), std::string(200, 'v'));
             Prefs::Save();
             // Takes Prefs off the file before its bytes are read and replaced.
             Prefs::UseMemoryBackend();
             std::vector<uint8_t> bytes = TempDataDir::ReadBytes(file);
             ASSERT_GT(bytes.size(), 8192u);
             // Keep the header and the first pages, lose the rest.
             bytes.resize(bytes.size() / 2);
             // SQLite could replay a write-ahead log left beside the file and bring back the pages
             // cut off here. remove only returns false if there is no such file.
             std::filesystem::remove(file.string() + "-wal");
             std::filesystem::remove(file.string() + "-shm");
             TempDataDir::WriteBytes(file, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The distance from the start of the array is the index, giving store-0 to store-5, so the
        // ".damaged" names of the cases never meet. This needs c to be a reference; a copy would
        // have an unrelated address.
        std::filesystem::path file =
            Dir() / (std::string("store-") + std::to_string(&c - cases) + ".sqlite3");
        c.damage(file);
        // An ASSERT that fails inside a damage function ends only that function, so the test has
        // to stop here itself.
        if (::testing::Test::HasFatalFailure()) return;
        std::vector<uint8_t> damagedBytes = ReadBytes(file);

        engine::LogCapture log;
        ASSERT_TRUE(Prefs::OpenFile(file));
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "is damaged"), 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "moved it aside"), 1);
        std::filesystem::path aside = file.string() + ".damaged";
        ASSERT_TRUE(std::filesystem::exists(aside));
        EXPECT_EQ(ReadBytes(aside), damagedBytes) << "the damaged file is kept as it was";

        // The text file and the foreign database mention CurrentLevel, and the cut store held "key
        // 0", so these checks show that nothing was carried over.
        EXPECT_FALSE(Prefs::HasKey("CurrentLevel"));
        EXPECT_FALSE(Prefs::HasKey("key 0"));
        Prefs::SetInt("CurrentLevel", 4);
        // Opening again reads the value from disk, which proves that the fresh store is a real
        // file.
        ASSERT_TRUE(Prefs::OpenFile(file));
        EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 4);
        Prefs::UseMemoryBackend();
    }
}

TEST_F(PrefsDamage, ASecondDamagedStoreDoesNotOverwriteTheFirst) {
    std::filesystem::path file = Dir() / "prefs.sqlite3";
    // The first round moves the 0x11 file to ".damaged". The second finds that name taken, so its
    // 0x22 file must go to ".damaged.2".
    for (uint8_t fill : {0x11, 0x22}) {
        WriteBytes(file, std::vector<uint8_t>(2048, fill));
        engine::LogCapture log;
        ASSERT_TRUE(Prefs::OpenFile(file));
        Prefs::UseMemoryBackend();
    }
    EXPECT_EQ(ReadBytes(file.string() + ".damaged"), std::vector<uint8_t>(2048, 0x11));
    EXPECT_EQ(ReadBytes(file.string() + ".damaged.2"), std::vector<uint8_t>(2048, 0x22));
}

TEST_F(PrefsDamage, ABadRowIsSkippedAndTheRestKept) {
    std::filesystem::path file = Dir() / "prefs.sqlite3";
    ASSERT_TRUE(Prefs::OpenFile(file));
    Prefs::SetInt("good", 1);
    Prefs::UseMemoryBackend();
    // Type and storage disagree, and a type nobody knows.
    Exec(file,
         "INSERT INTO prefs VALUES ('int as text', 0, 'abc'); "
         "INSERT INTO prefs VALUES ('unknown type', 9, 1); "
         "INSERT INTO prefs VALUES ('too big', 0, 9999999999)");

    engine::LogCapture log;
    ASSERT_TRUE(Prefs::OpenFile(file));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "ignoring the damaged entry"), 3);
    // Bad rows do not condemn the store. The three are text under type 0, the unknown type 9, and
    // 9999999999, which is above the int maximum of 2147483647.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "moved it aside"), 0);
    EXPECT_EQ(Prefs::GetInt("good"), 1);
    EXPECT_FALSE(Prefs::HasKey("int as text"));
    EXPECT_FALSE(Prefs::HasKey("too big"));
}
