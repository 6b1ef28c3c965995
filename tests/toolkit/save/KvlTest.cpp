/*
 * Exercises saving typed objects to .kvl files and reading them back, on two levels:
 * KorvelDataTools with files in a temporary folder, and KvlArchive with bytes in memory. A type
 * describes itself in one Serialize method, which serves both writing and reading. Loading takes a
 * default value and returns it with a status and an error text when the file cannot be used.
 * Several tests patch encoded bytes by hand; they must then store a matching checksum in the
 * header, or decoding stops there and the parser is not reached.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "support/TempDataDir.h"
#include "toolkit/save/KorvelDataTools.h"

namespace {

// The underlying type is one unsigned byte, which limits what a stored number may be when it is
// read back into this enum.
enum class Kind : uint8_t { None = 0, Arrow = 1, Laser = 4 };

// The defaulted comparison lets tests compare whole objects, so a field added here is checked
// without touching the tests, provided Serialize names it too.
struct Slot {
    std::string item;
    int count = 0;
    bool operator==(const Slot&) const = default;
    // Takes no direction: the archive either writes the member or fills it through the reference.
    // The names given here are stored with the data, so renaming one breaks files already written.
    void Serialize(KvlArchive& archive) {
        archive.Field("item", item);
        archive.Field("count", count);
    }
};

// Covers the kinds of field the archive has to handle: signed and unsigned integers of both
// widths, floating point, enum, text, lists, nested lists and nested objects. A vector of bool is
// included because its elements are packed and cannot be bound as bool&, so it needs its own
// handling.
struct Progress {
    int level = 0;
    int64_t coins = 0;
    uint32_t seed = 0;
    uint64_t playTime = 0;
    bool tutorialDone = false;
    float paid = 0.0f;
    double best = 0.0;
    Kind kind = Kind::None;
    std::string name;
    std::vector<int> waves;
    std::vector<bool> bases;
    std::vector<std::string> tags;
    std::vector<std::vector<float>> grid;
    Slot hand;
    std::vector<Slot> bag;
    bool operator==(const Progress&) const = default;

    void Serialize(KvlArchive& archive) {
        archive.Field("level", level);
        archive.Field("coins", coins);
        archive.Field("seed", seed);
        archive.Field("playTime", playTime);
        archive.Field("tutorialDone", tutorialDone);
        archive.Field("paid", paid);
        archive.Field("best", best);
        archive.Field("kind", kind);
        archive.Field("name", name);
        archive.Field("waves", waves);
        archive.Field("bases", bases);
        archive.Field("tags", tags);
        archive.Field("grid", grid);
        archive.Field("hand", hand);
        archive.Field("bag", bag);
    }
};

// Same fields as Slot under another type name.
struct OtherSlot {
    std::string item;
    int count = 0;
    void Serialize(KvlArchive& archive) {
        archive.Field("item", item);
        archive.Field("count", count);
    }
};

// Slot as an older build would read it: a field renamed, one added, a type changed.
struct SlotRenamed {
    std::string item;
    int amount = 0;
    void Serialize(KvlArchive& archive) {
        archive.Field("item", item);
        archive.Field("amount", amount);
    }
};

// Picks values that a careless encoding would change. The 64-bit extremes do not survive a
// narrower type, 1/3 has to keep its exact bits to compare equal, and the name holds multi-byte
// characters. Empty strings and empty inner lists are there because a count of zero must also come
// back.
Progress Sample() {
    Progress p;
    p.level = -7;
    p.coins = std::numeric_limits<int64_t>::min();
    p.seed = 0xDEADBEEF;
    p.playTime = std::numeric_limits<uint64_t>::max();
    p.tutorialDone = true;
    p.paid = 12.75f;
    p.best = 1.0 / 3.0;
    p.kind = Kind::Laser;
    p.name = "Oyuncu İğdır 玩家";
    p.waves = {1, 2, 3, std::numeric_limits<int>::max()};
    p.bases = {true, false, true};
    // The length is passed explicitly, 3 + 1 + 4 = 8; without it the string would end at the
    // embedded zero.
    p.tags = {"", "a", std::string("nul\0byte", 8)};
    p.grid = {{}, {1.5f, -2.5f}, {0.0f}};
    p.hand = {"Bullet", 3};
    p.bag = {{"Arrow", 1}, {"Laser", 20}};
    return p;
}

}  // namespace

using Kvl = TempDataDir;

// Saving goes through a file with .tmp appended, which must be gone afterwards. The type to read
// is deduced from the default passed to Load, here an empty Progress, so equality with the sample
// proves that the data came from the file.
TEST_F(Kvl, SaveThenLoadGivesBackEveryField) {
    Progress saved = Sample();
    ASSERT_TRUE(KorvelDataTools::Save(saved, "progress"));
    EXPECT_TRUE(std::filesystem::exists(Dir() / "progress.kvl"));
    EXPECT_FALSE(std::filesystem::exists(Dir() / "progress.kvl.tmp"));
    KvlLoadResult<Progress> loaded = KorvelDataTools::Load("progress", Progress{});
    ASSERT_TRUE(loaded.loaded()) << loaded.error;
    EXPECT_EQ(loaded.value, saved);
    EXPECT_EQ(loaded.value.kind, Kind::Laser);
}

TEST_F(Kvl, SavingASmallerObjectReplacesTheWholeFile) {
    Progress big = Sample();
    // Adds 500 * 50 = 25000 bytes of text, so the next save is much shorter than the file it
    // replaces and any old tail left behind would show.
    big.tags.assign(500, std::string(50, 't'));
    ASSERT_TRUE(KorvelDataTools::Save(big, "progress"));
    Progress small;
    small.level = 1;
    ASSERT_TRUE(KorvelDataTools::Save(small, "progress"));
    // The default differs from the small object on purpose: falling back to it could not pass for
    // a successful load.
    KvlLoadResult<Progress> loaded = KorvelDataTools::Load("progress", Sample());
    ASSERT_TRUE(loaded.loaded()) << loaded.error;
    EXPECT_EQ(loaded.value, small);
    // Create also has to replace a file that already exists.
    ASSERT_TRUE(KorvelDataTools::Create(big, "progress"));
    EXPECT_EQ(KorvelDataTools::Load("progress", Progress{}).value, big);
}

// A first run without a save is normal, so Missing counts as ok() but not as loaded(), and nothing
// is logged. Load must not write the default to disk either.
TEST_F(Kvl, MissingFileGivesTheDefaultAndCreatesNothing) {
    engine::LogCapture log;
    KvlLoadResult<Progress> loaded = KorvelDataTools::Load("never saved", Sample());
    EXPECT_EQ(loaded.status, KvlStatus::Missing);
    EXPECT_TRUE(loaded.ok());
    EXPECT_FALSE(loaded.loaded());
    EXPECT_EQ(loaded.value, Sample());
    EXPECT_FALSE(KorvelDataTools::IsFileExists("never saved"));
    EXPECT_TRUE(std::filesystem::is_empty(Dir()));
    EXPECT_EQ(log.Entries().size(), 0u);
}

// The aim is that the file is absent afterwards, so deleting twice succeeds both times and stays
// silent.
TEST_F(Kvl, DeleteRemovesTheFileAndAMissingOneIsNoError) {
    ASSERT_TRUE(KorvelDataTools::Save(Slot{"Bullet", 1}, "slot"));
    EXPECT_TRUE(KorvelDataTools::IsFileExists("slot"));
    engine::LogCapture log;
    EXPECT_TRUE(KorvelDataTools::Delete("slot"));
    EXPECT_FALSE(KorvelDataTools::IsFileExists("slot"));
    EXPECT_TRUE(KorvelDataTools::Delete("slot"));
    EXPECT_EQ(log.Entries().size(), 0u);
}

// OtherSlot has the same fields as Slot, so only the type name stored in the file can tell them
// apart. The result is not ok(), unlike a missing file, which lets a caller avoid saving defaults
// over data it failed to read.
TEST_F(Kvl, LoadingAnotherTypeIsAnErrorNotADefault) {
    ASSERT_TRUE(KorvelDataTools::Save(Slot{"Bullet", 3}, "slot"));
    engine::LogCapture log;
    KvlLoadResult<OtherSlot> other = KorvelDataTools::Load("slot", OtherSlot{"default", 9});
    EXPECT_EQ(other.status, KvlStatus::WrongType);
    EXPECT_FALSE(other.ok());
    EXPECT_EQ(other.value.item, "default");
    EXPECT_NE(other.error.find("it holds the type "), std::string::npos) << other.error;
    EXPECT_NE(other.error.find("slot.kvl"), std::string::npos) << other.error;
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "KorvelDataTools: cannot load"), 1);

    KvlLoadResult<Progress> progress = KorvelDataTools::Load("slot", Progress{});
    EXPECT_EQ(progress.status, KvlStatus::WrongType);
}

TEST_F(Kvl, FieldsThatNoLongerMatchTheTypeAreReported) {
    // The type name is compared before the fields, so this ends as WrongType and the renamed field
    // is not what gets reported.
    std::vector<uint8_t> bytes = KvlArchive::Encode(SlotRenamed{"x", 1});
    Slot slot;
    std::string error;
    EXPECT_EQ(KvlArchive::Decode(bytes, slot, error), KvlStatus::WrongType);

    // A nested object whose fields changed: the error names the path to it.
    struct OuterV1 {
        Slot hand;
        void Serialize(KvlArchive& a) { a.Field("hand", hand); }
    };
    struct OuterV2 {
        Slot hand;
        std::vector<int> extra;
        void Serialize(KvlArchive& a) {
            a.Field("hand", hand);
            a.Field("extra", extra);
        }
    };
    bytes = KvlArchive::Encode(OuterV1{{"Arrow", 2}});
    // Rename the stored type so the V2 reader accepts the root and meets a missing field.
    std::string v1 = engine::TypeName<OuterV1>(), v2 = engine::TypeName<OuterV2>();
    // Equal lengths matter because the name is overwritten in place. A longer one would run into
    // the bytes that follow and no longer fit its surroundings.
    ASSERT_EQ(v1.size(), v2.size());
    auto at = std::search(bytes.begin(), bytes.end(), v1.begin(), v1.end());
    ASSERT_NE(at, bytes.end());
    std::copy(v2.begin(), v2.end(), at);
    // The checksum covers everything after the header, the type name included, so it has to be
    // computed after the patch.
    uint32_t crc =
        KvlArchive::Checksum(std::span<const uint8_t>(bytes).subspan(KvlArchive::kHeaderSize));
    // Stored at bytes 12 to 15 with the lowest byte first: 0x11223344 becomes 44 33 22 11.
    for (int i = 0; i < 4; ++i) bytes[12 + i] = static_cast<uint8_t>(crc >> (8 * i));
    OuterV2 outer;
    // The type is accepted now, so reading gets as far as the absent field, and the status is
    // Damaged and not WrongType.
    EXPECT_EQ(KvlArchive::Decode(bytes, outer, error), KvlStatus::Damaged);
    EXPECT_NE(error.find("\"extra\" is missing"), std::string::npos) << error;
}

// Covers an empty name, an absolute path, plain parent steps, and a path that climbs out only once
// its parts are resolved: "a/../../b" goes down one level and up two.
TEST_F(Kvl, FileNamesCannotLeaveTheDataFolder) {
    for (const char* name : {"", "../escape", "/tmp/escape", "a/../../b", ".."}) {
        engine::LogCapture log;
        EXPECT_FALSE(KorvelDataTools::Save(Slot{"x", 1}, name)) << name;
        KvlLoadResult<Slot> loaded = KorvelDataTools::Load(name, Slot{"d", 0});
        EXPECT_EQ(loaded.status, KvlStatus::BadName) << name;
        EXPECT_EQ(loaded.value.item, "d");
        EXPECT_FALSE(KorvelDataTools::Delete(name)) << name;
        EXPECT_FALSE(KorvelDataTools::IsFileExists(name)) << name;
        // Save, Load and Delete account for three messages. The check allows more, so whether
        // IsFileExists logs as well is left open.
        EXPECT_GE(log.Count(engine::LogLevel::Error, "refused the data file name"), 3) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(Dir().parent_path() / "escape.kvl"));
    EXPECT_TRUE(std::filesystem::is_empty(Dir()));
}

// The new content goes to the temporary file first, so a failure there comes before the old save
// is touched.
TEST_F(Kvl, AFailedSaveLeavesTheOldFileWhole) {
    ASSERT_TRUE(KorvelDataTools::Save(Slot{"old", 1}, "slot"));
    // A folder where the temporary file would go makes the new write fail.
    std::filesystem::create_directory(Dir() / "slot.kvl.tmp");
    engine::LogCapture log;
    EXPECT_FALSE(KorvelDataTools::Save(Slot{"new", 2}, "slot"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "cannot save"), 1);
    // The empty default makes sure that the old content was really read and not merely returned.
    EXPECT_EQ(KorvelDataTools::Load("slot", Slot{}).value, (Slot{"old", 1}));

    // A sub-folder that does not exist is not created.
    EXPECT_FALSE(KorvelDataTools::Save(Slot{"x", 1}, "nowhere/slot"));
    EXPECT_FALSE(std::filesystem::exists(Dir() / "nowhere"));
}

// The checks have an order that decides the status: wrong leading bytes mean NotKvl, while the
// right four with nothing behind them are a damaged file. An empty file also counts as damaged.
TEST_F(Kvl, FilesThatAreNotKvlOrFromANewerFormatAreRefused) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        KvlStatus status;
    };
    std::vector<uint8_t> newer = KvlArchive::Encode(Slot{"x", 1});
    // Byte 4 belongs to the format version. It lies in the header, outside the checksum, so no new
    // checksum is needed.
    newer[4] = 2;
    const Case cases[] = {
        {"empty", {}, KvlStatus::Damaged},
        {"text", {'h', 'e', 'l', 'l', 'o', '\n'}, KvlStatus::NotKvl},
        {"magic only", {'K', 'V', 'L', 'F'}, KvlStatus::Damaged},
        {"newer", newer, KvlStatus::UnsupportedVersion},
    };
    for (const Case& c : cases) {
        WriteBytes(Dir() / (std::string(c.name) + ".kvl"), c.bytes);
        engine::LogCapture log;
        KvlLoadResult<Slot> loaded = KorvelDataTools::Load(c.name, Slot{"default", 0});
        EXPECT_EQ(loaded.status, c.status) << c.name << ": " << loaded.error;
        EXPECT_EQ(loaded.value.item, "default");
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "cannot load"), 1) << c.name;
    }
    // The path exists but cannot be read as a file, so it must be IoError and not Missing, which
    // callers would take for a first run.
    std::filesystem::create_directory(Dir() / "folder.kvl");
    EXPECT_EQ(KorvelDataTools::Load("folder", Slot{}).status, KvlStatus::IoError);
}

TEST_F(Kvl, EveryTruncationAndByteFlipIsAClearError) {
    const std::vector<uint8_t> good = KvlArchive::Encode(Sample());
    Progress scratch;
    std::string error;
    ASSERT_EQ(KvlArchive::Decode(good, scratch, error), KvlStatus::Loaded);

    // Tries every shorter length from 0 to one byte less than the whole, so cuts fall inside the
    // header, names, counts and values alike.
    for (size_t size = 0; size < good.size(); ++size) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        Progress out;
        KvlStatus status = KvlArchive::Decode(cut, out, error);
        ASSERT_NE(status, KvlStatus::Loaded) << "cut to " << size;
        ASSERT_FALSE(error.empty());
    }
    for (int trial = 0; trial < 400; ++trial) {
        std::vector<uint8_t> bad = good;
        // The upper bound has to be exclusive, as the result is used directly as an index.
        size_t at = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(bad.size())));
        // Flipping one bit with XOR is sure to change the byte, so no trial can pass by leaving
        // the data intact.
        bad[at] ^= static_cast<uint8_t>(1u << engine::Random::Range(0, 8));
        Progress out;
        ASSERT_NE(KvlArchive::Decode(bad, out, error), KvlStatus::Loaded) << "flip at " << at;
        ASSERT_FALSE(error.empty());
    }
    // Through the file layer too: a damaged save is reported and the default kept.
    std::vector<uint8_t> bad = good;
    // The middle byte lies well past the header, so the checksum is what has to catch it.
    bad[bad.size() / 2] ^= 0x40;
    WriteBytes(Dir() / "progress.kvl", bad);
    engine::LogCapture log;
    KvlLoadResult<Progress> loaded = KorvelDataTools::Load("progress", Progress{});
    EXPECT_EQ(loaded.status, KvlStatus::Damaged);
    EXPECT_NE(loaded.error.find("checksum"), std::string::npos) << loaded.error;
    EXPECT_EQ(loaded.value, Progress{});
}

// The checksum catches damage before the body is parsed; this feeds damage with a fixed-up
// checksum to the parser itself, which must stay inside the bytes whatever they say.
TEST_F(Kvl, TheParserSurvivesDamageBehindAValidChecksum) {
    const std::vector<uint8_t> good = KvlArchive::Encode(Sample());
    // Makes the header agree with a changed body again: the length goes to bytes 8 to 11 and the
    // checksum to 12 to 15, lowest byte first. A body of 300 bytes, 0x12C, is stored as 2C 01 00
    // 00. It expects the buffer to hold at least the full header, since the subtraction would
    // otherwise wrap around.
    auto reseal = [](std::vector<uint8_t>& bytes) {
        uint32_t length = static_cast<uint32_t>(bytes.size() - KvlArchive::kHeaderSize);
        uint32_t crc =
            KvlArchive::Checksum(std::span<const uint8_t>(bytes).subspan(KvlArchive::kHeaderSize));
        for (int i = 0; i < 4; ++i) {
            bytes[8 + i] = static_cast<uint8_t>(length >> (8 * i));
            bytes[12 + i] = static_cast<uint8_t>(crc >> (8 * i));
        }
    };
    int errors = 0;
    for (int trial = 0; trial < 600; ++trial) {
        std::vector<uint8_t> bad = good;
        // Every third trial cuts the body and the others overwrite one to three bytes. Both keep
        // to the part after the header, so the damage reaches the parser.
        if (trial % 3 == 0) {
            size_t keep = static_cast<size_t>(engine::Random::Range(
                static_cast<int>(KvlArchive::kHeaderSize), static_cast<int>(bad.size())));
            bad.resize(keep);
        } else {
            int flips = engine::Random::Range(1, 4);
            for (int f = 0; f < flips; ++f) {
                size_t at = static_cast<size_t>(engine::Random::Range(
                    static_cast<int>(KvlArchive::kHeaderSize), static_cast<int>(bad.size())));
                // The random byte may equal the old one or merely change a number, so decoding can
                // rightly succeed. That is why only cut bodies are required to fail.
                bad[at] = static_cast<uint8_t>(engine::Random::NextUInt());
            }
        }
        reseal(bad);
        Progress out;
        std::string error;
        KvlStatus status = KvlArchive::Decode(bad, out, error);
        if (status != KvlStatus::Loaded) {
            ++errors;
            EXPECT_FALSE(error.empty());
        }
        if (trial % 3 == 0) {
            EXPECT_NE(status, KvlStatus::Loaded) << "a cut body always fails";
        }
    }
    // 200 of the 600 trials are cuts and fail for certain, so more than 100 of the 400 overwritten
    // ones must fail too.
    EXPECT_GT(errors, 300) << "most damage to names, tags and counts shows";
}

// A count has to be checked against the bytes that remain before memory is reserved for it.
// Trusting this one would ask for 4294967295 ints of 4 bytes, about 17 GB.
TEST_F(Kvl, ACountThatClaimsMoreThanTheFileHoldsAllocatesNothingBig) {
    struct Big {
        std::vector<int> values;
        void Serialize(KvlArchive& a) { a.Field("values", values); }
    };
    std::vector<uint8_t> bytes = KvlArchive::Encode(Big{{1, 2, 3}});
    // The array count sits right after the "values" name and the array tag.
    const std::string name = "values";
    // Skips the 6 letters of the name and the single tag byte to land on the count.
    auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end()) + 6 + 1;
    // Four bytes of 0xFF make the largest 32-bit count, the 4294967295 expected in the error text.
    for (int i = 0; i < 4; ++i) at[i] = 0xFF;
    uint32_t crc =
        KvlArchive::Checksum(std::span<const uint8_t>(bytes).subspan(KvlArchive::kHeaderSize));
    for (int i = 0; i < 4; ++i) bytes[12 + i] = static_cast<uint8_t>(crc >> (8 * i));
    Big out;
    std::string error;
    EXPECT_EQ(KvlArchive::Decode(bytes, out, error), KvlStatus::Damaged);
    EXPECT_NE(error.find("at values: an array claims 4294967295 elements"), std::string::npos)
        << error;
}

// Kind is held in one byte, so 300 does not fit. A plain cast would keep 300 - 256 = 44 and load a
// wrong value silently; the reader has to refuse it.
TEST_F(Kvl, EnumValuesOutOfRangeAreRefused) {
    struct Wide {
        // A non-negative value has the same 64 bits signed or unsigned, so the tag can be changed
        // below without touching the number.
        int64_t kind = 300;
        void Serialize(KvlArchive& a) { a.Field("kind", kind); }
    };
    struct Thin {
        Kind kind = Kind::None;
        void Serialize(KvlArchive& a) { a.Field("kind", kind); }
    };
    std::vector<uint8_t> bytes = KvlArchive::Encode(Wide{});
    std::string w = engine::TypeName<Wide>(), n = engine::TypeName<Thin>();
    // The type name is replaced in place, so both must have the same length.
    ASSERT_EQ(w.size(), n.size());
    // Kind is unsigned, so it is stored as an unsigned 64-bit integer: fix the tag too.
    auto at = std::search(bytes.begin(), bytes.end(), w.begin(), w.end());
    std::copy(n.begin(), n.end(), at);
    const std::string field = "kind";
    // The tag byte comes right after the 4 letters of the field name.
    auto tag = std::search(bytes.begin(), bytes.end(), field.begin(), field.end()) + 4;
    *tag = static_cast<uint8_t>(KvlArchive::Tag::UInt64);
    uint32_t crc =
        KvlArchive::Checksum(std::span<const uint8_t>(bytes).subspan(KvlArchive::kHeaderSize));
    for (int i = 0; i < 4; ++i) bytes[12 + i] = static_cast<uint8_t>(crc >> (8 * i));
    Thin out;
    std::string error;
    EXPECT_EQ(KvlArchive::Decode(bytes, out, error), KvlStatus::Damaged);
    EXPECT_NE(error.find("out of range"), std::string::npos) << error;
    // The refused number must not reach the field, which keeps its initial value.
    EXPECT_EQ(out.kind, Kind::None);
}
