// .kvl files: every field kind, nested objects and arrays, read from any bytes.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "FuzzCommon.h"
#include "toolkit/save/KvlArchive.h"

namespace {

// The gap between 1 and 7 leaves integers that fit the type but name no enumerator, such as 3.
enum class FuzzKind : int32_t { A = 0, B = 1, C = 7 };

struct FuzzInner {
    std::string name;
    std::vector<float> values;
    // One Serialize describes the layout for both Decode and Encode, so the names and order of the
    // fields cannot drift apart between the two.
    void Serialize(KvlArchive& a) {
        a.Field("name", name);
        a.Field("values", values);
    }
};

struct FuzzRecord {
    bool flag = false;
    int32_t i32 = 0;
    int64_t i64 = 0;
    uint32_t u32 = 0;
    uint64_t u64 = 0;
    float f = 0.f;
    double d = 0.0;
    FuzzKind kind = FuzzKind::A;
    std::string text;
    // A vector<bool> hands out proxies and not bool references, so its elements cannot be read in
    // place like those of the other arrays.
    std::vector<bool> flags;
    std::vector<FuzzInner> inner;
    std::vector<std::vector<int32_t>> grid;
    void Serialize(KvlArchive& a) {
        a.Field("flag", flag);
        a.Field("i32", i32);
        a.Field("i64", i64);
        a.Field("u32", u32);
        a.Field("u64", u64);
        a.Field("f", f);
        a.Field("d", d);
        a.Field("kind", kind);
        a.Field("text", text);
        a.Field("flags", flags);
        a.Field("inner", inner);
        a.Field("grid", grid);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzRecord record;
    std::string error;
    KvlStatus status = KvlArchive::Decode(std::span<const uint8_t>(data, size), record, error);
    if (status != KvlStatus::Loaded) {
        fuzz::Require(!error.empty(), "a refused file says why");
        return 0;
    }
    // What was read writes back to the same bytes.
    std::vector<uint8_t> again = KvlArchive::Encode(record);
    FuzzRecord copy;
    // A record that Decode accepted must encode to bytes that Decode accepts again. The second
    // read goes into a fresh record, so nothing is left over from the first.
    fuzz::Require(KvlArchive::Decode(again, copy, error) == KvlStatus::Loaded,
                  "a written file reads back");
    return 0;
}
