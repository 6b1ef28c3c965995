/*
 * Tests the Prefs calls a game makes: typed reads with defaults, writes, deletes, and the choice
 * of backend. The PrefsBackends tests run once in memory and once on SQLite, and call Reopen
 * between writing and checking so that the SQLite run reads its values back from the file. The
 * PrefsStore tests cover switching backends, refused or unopenable files, and when a write reaches
 * the backend at all. Prefs is static, so each test depends on its fixture to start from a known
 * backend.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/Prefs.h"
#include "support/TempDataDir.h"

using engine::Prefs;

namespace {

enum class Backend { Memory, Sqlite };

// Every behaviour of the store holds on both backends; on SQLite it must also hold after
// the store is closed and opened again (Reopen).
class PrefsBackends : public TempDataDir, public ::testing::WithParamInterface<Backend> {
protected:
    void SetUp() override {
        // Must come first: it prepares the data folder that OpenInDataDir then uses. The memory
        // case opens nothing, so Prefs has to be on the memory backend already when this returns.
        TempDataDir::SetUp();
        if (GetParam() == Backend::Sqlite) {
            ASSERT_TRUE(Prefs::OpenInDataDir());
            ASSERT_STREQ(Prefs::BackendName(), "sqlite");
        } else {
            ASSERT_STREQ(Prefs::BackendName(), "memory");
        }
    }
    // On SQLite, drops everything in memory and reads the file again.
    void Reopen() {
        // The memory backend has no file to read back, so there the checks after this call see the
        // live entries.
        if (GetParam() == Backend::Sqlite) {
            ASSERT_TRUE(Prefs::OpenInDataDir());
        }
    }
};

// Gives each run a readable suffix in place of an index. GoogleTest accepts only letters, digits
// and underscores here, and the names must differ.
std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Memory ? "Memory" : "Sqlite";
}

// Compares floats by representation, since == calls 0.0f and -0.0f equal. memcpy reads the bits
// without breaking the aliasing rules.
uint32_t Bits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsBackends, ::testing::Values(Backend::Memory, Backend::Sqlite),
                         BackendName);

TEST_P(PrefsBackends, MissingKeysGiveTheDefault) {
    EXPECT_FALSE(Prefs::HasKey("CurrentLevel"));
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 0);
    EXPECT_EQ(Prefs::GetInt("CurrentLevel", 7), 7);
    EXPECT_EQ(Prefs::GetFloat("NukePaidAmount", 2.5f), 2.5f);
    EXPECT_EQ(Prefs::GetString("name", "none"), "none");
    EXPECT_EQ(Prefs::GetString("name"), "");
}

TEST_P(PrefsBackends, ValuesRoundTripThroughTheStore) {
    // Includes values that a detour through text or a plain == could lose or hide: negative zero,
    // the smallest denormal, the infinities and NaN.
    const float floats[] = {0.0f,
                            -0.0f,
                            1.5f,
                            -123.456f,
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    const int ints[] = {0, 1, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    // The explicit length 10 keeps the NUL byte and what follows it; without it the string would
    // end at "nul".
    const std::string texts[] = {"",
                                 "plain",
                                 "Ödül kazandınız! İyi şanslar",
                                 "金币 <sprite=0>",
                                 std::string("nul\0inside", 10),
                                 std::string(10000, 'x')};
    for (size_t i = 0; i < std::size(floats); ++i)
        Prefs::SetFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < std::size(ints); ++i) Prefs::SetInt("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < std::size(texts); ++i)
        Prefs::SetString("s" + std::to_string(i), texts[i]);
    Reopen();
    for (size_t i = 0; i < std::size(floats); ++i) {
        // 99 is not in the table, so a key that got lost shows up as a mismatch.
        float got = Prefs::GetFloat("f" + std::to_string(i), 99.0f);
        // NaN never equals itself, and only its being NaN is required here, not its exact bits.
        if (std::isnan(floats[i])) {
            EXPECT_TRUE(std::isnan(got)) << i;
        } else {
            EXPECT_EQ(Bits(got), Bits(floats[i])) << "float " << i << " came back as " << got;
        }
    }
    for (size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(Prefs::GetInt("i" + std::to_string(i), 99), ints[i]);
    for (size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(Prefs::GetString("s" + std::to_string(i)), texts[i]);
}

TEST_P(PrefsBackends, AnyTextIsAKeyIncludingSqlLookalikes) {
    // Keys must be treated as plain data: one tries to close an SQL string, one is empty, and one
    // has a NUL byte in the middle.
    const std::string keys[] = {"CarrierAreaPaidAmount + 2",
                                "",
                                "x'); DROP TABLE prefs; --",
                                "\"quoted\" key",
                                "% _ wildcard",
                                "Kule Alanı 金",
                                std::string("a\0b", 3)};
    // The values run from 100 to 106, so a mixed-up key gives the wrong number and a missing one
    // gives 0.
    for (size_t i = 0; i < std::size(keys); ++i) Prefs::SetInt(keys[i], static_cast<int>(i) + 100);
    Reopen();
    for (size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_TRUE(Prefs::HasKey(keys[i])) << keys[i];
        EXPECT_EQ(Prefs::GetInt(keys[i]), static_cast<int>(i) + 100) << keys[i];
    }
    EXPECT_FALSE(Prefs::HasKey("a")) << "a key with a NUL byte is not its prefix";
    EXPECT_FALSE(Prefs::HasKey("% _ wildcarX"));
}

TEST_P(PrefsBackends, ReadingAKeyAsAnotherTypeGivesTheDefault) {
    Prefs::SetInt("int", 5);
    Prefs::SetFloat("float", 2.5f);
    Prefs::SetString("text", "12");
    Reopen();
    // Nothing is converted: the int 5 does not read as 5.0f, nor the text "12" as 12. The defaults
    // differ from the stored values so that a conversion would show.
    EXPECT_EQ(Prefs::GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(Prefs::GetString("int", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("float", -1), -1);
    EXPECT_EQ(Prefs::GetString("float", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("text", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("text", -1.0f), -1.0f);
    for (const char* key : {"int", "float", "text"}) EXPECT_TRUE(Prefs::HasKey(key)) << key;
    EXPECT_EQ(Prefs::KeyType("float"), engine::PrefType::Float);
    EXPECT_EQ(Prefs::KeyType("missing"), std::nullopt);

    // Writing another type replaces the key, type and all.
    Prefs::SetString("int", "now text");
    Reopen();
    EXPECT_EQ(Prefs::GetInt("int", -1), -1);
    EXPECT_EQ(Prefs::GetString("int"), "now text");
}

TEST_P(PrefsBackends, DeleteKeyAndDeleteAllLast) {
    Prefs::SetInt("a", 1);
    Prefs::SetFloat("b", 2.0f);
    Prefs::SetString("c", "3");
    Prefs::DeleteKey("a");
    // Deleting a key that does not exist is allowed and leaves the others alone.
    Prefs::DeleteKey("never there");
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("a", -1), -1);
    EXPECT_TRUE(Prefs::HasKey("b"));

    Prefs::DeleteAll();
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_FALSE(Prefs::HasKey("c"));
    // The store must still take writes after everything was deleted.
    Prefs::SetInt("after", 4);
    Prefs::Save();
    Reopen();
    EXPECT_EQ(Prefs::GetInt("after"), 4);
}

using PrefsStore = TempDataDir;

TEST_F(PrefsStore, SwitchingBackendsDropsTheOldEntries) {
    Prefs::SetInt("memory only", 1);
    ASSERT_TRUE(Prefs::OpenInDataDir());
    EXPECT_FALSE(Prefs::HasKey("memory only"));
    Prefs::SetInt("on disk", 2);
    // Leaving the file store drops its entries from view but not from disk, so opening it again
    // below finds the 2.
    Prefs::UseMemoryBackend();
    EXPECT_FALSE(Prefs::HasKey("on disk"));
    ASSERT_TRUE(Prefs::OpenInDataDir());
    EXPECT_EQ(Prefs::GetInt("on disk"), 2);
}

TEST_F(PrefsStore, OpenInDataDirRefusesNamesOutsideIt) {
    engine::LogCapture log;
    EXPECT_FALSE(Prefs::OpenInDataDir("../prefs.sqlite3"));
    EXPECT_STREQ(Prefs::BackendName(), "memory");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "refused"), 1);
    // "../prefs.sqlite3" would land beside the temporary folder, so the check looks there for a
    // stray file.
    EXPECT_FALSE(std::filesystem::exists(Dir().parent_path() / "prefs.sqlite3"));
}

TEST_F(PrefsStore, UnopenableFileFallsBackToMemoryAndPlayGoesOn) {
    engine::LogCapture log;
    // The parent folder is missing and SQLite does not create folders, so the open has to fail.
    EXPECT_FALSE(Prefs::OpenFile(Dir() / "no such folder" / "prefs.sqlite3"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "cannot open the store"), 1);
    EXPECT_STREQ(Prefs::BackendName(), "memory");
    Prefs::SetInt("still works", 3);
    EXPECT_EQ(Prefs::GetInt("still works"), 3);
}

namespace {

// A backend that counts writes and can be told to refuse them.
class CountingBackend : public engine::MemoryPrefsBackend {
public:
    // Prefs takes ownership of the backend, so the counter and the switch live in the test, which
    // can still read and change them through these pointers.
    CountingBackend(int* writes, bool* refuse) : writes_(writes), refuse_(refuse) {}
    bool Write(std::string_view key, const engine::PrefValue& value) override {
        // Counted before the refusal, so writes is the number of attempts, not of successes.
        ++*writes_;
        if (*refuse_) return false;
        return MemoryPrefsBackend::Write(key, value);
    }

private:
    int* writes_;
    bool* refuse_;
};

}  // namespace

TEST_F(PrefsStore, UnchangedValuesAreNotRewrittenUnlessTheLastWriteFailed) {
    int writes = 0;
    bool refuse = false;
    Prefs::UseBackend(std::make_unique<CountingBackend>(&writes, &refuse));
    Prefs::SetFloat("TurretAreaPaidAmount + 1", 10.0f);
    Prefs::SetFloat("TurretAreaPaidAmount + 1", 10.0f);
    EXPECT_EQ(writes, 1);
    // Starting from one write, -0.0f makes two and 0.0f three, so the check for unchanged values
    // must tell the two zeros apart.
    Prefs::SetFloat("TurretAreaPaidAmount + 1", -0.0f);
    Prefs::SetFloat("TurretAreaPaidAmount + 1", 0.0f);
    EXPECT_EQ(writes, 3) << "0 and -0 are different values to keep";
    Prefs::SetInt("TurretAreaPaidAmount + 1", 0);
    EXPECT_EQ(writes, 4) << "same number, other type";

    // The refused 2 is attempt five and stays pending. Setting 2 again matches the waiting value
    // and makes no attempt, even though the backend would now accept it. Save then writes it as
    // attempt six.
    refuse = true;
    Prefs::SetInt("CurrentLevel", 2);
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 2) << "a failed write still serves this run";
    EXPECT_EQ(Prefs::Status(), engine::SaveStatus::CannotSave);
    EXPECT_EQ(Prefs::PendingChanges(), 1u);
    refuse = false;
    Prefs::SetInt("CurrentLevel", 2);
    EXPECT_EQ(writes, 5) << "the same value waiting is not a new change";
    Prefs::Save();
    EXPECT_EQ(writes, 6) << "the value the backend refused is written at the save point";
    EXPECT_EQ(Prefs::Status(), engine::SaveStatus::Saving);
    EXPECT_EQ(Prefs::PendingChanges(), 0u);
}
