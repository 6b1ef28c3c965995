// The binary encoding of ".kvl" data files, and the visitor through which a type lists its
// fields. A type opts in with one member that names each field, used both to write and to
// read:
//
//     struct Progress {
//         int level = 0;
//         std::string name;
//         std::vector<float> times;
//         void Serialize(KvlArchive& archive) {
//             archive.Field("level", level);
//             archive.Field("name", name);
//             archive.Field("times", times);
//         }
//     };
//
// Field types: bool, 32- and 64-bit integers (signed or not), enums, float, double,
// std::string, std::vector of any field type, and nested types with a Serialize member.
//
// File layout (little-endian):
//   0  4  magic "KVLF"
//   4  2  format version (kFormatVersion)
//   6  2  flags, 0
//   8  4  length of the body in bytes (the rest of the file)
//  12  4  CRC-32 of the body
//  16  .. body: one object value
// Every value starts with a one-byte tag. An object is its type name, a field count and
// the fields; a field is its name and a value; an array is a count and the values; a
// string is a byte count and the bytes. The root object's type name is the type the file
// holds, so reading it as another type is an error and not a stray default. Nothing read
// goes past the end of the bytes: every count is checked against what is left.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/TypeName.h"

// The bits of a float or double as an integer and back (std::bit_cast, which the browser
// build's library lacks).
template <class To, class From>
To KvlBitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
}

class KvlArchive;

template <class T>
concept KvlSerializable = std::is_class_v<T> && requires(T& object, KvlArchive& archive) {
    object.Serialize(archive);
};

// The outcome of reading a data file.
enum class KvlStatus {
    Loaded = 0,          // the file was read
    Missing,             // there is no such file (not an error)
    BadName,             // the file name would leave the data folder
    IoError,             // the file exists but could not be read
    NotKvl,              // the file is not a .kvl file at all
    UnsupportedVersion,  // written by a newer format version
    Damaged,             // truncated, corrupted, or its fields do not match the type
    WrongType,           // it holds an object of another type
};

const char* KvlStatusName(KvlStatus status);

class KvlArchive {
public:
    static constexpr uint16_t kFormatVersion = 1;
    static constexpr size_t kHeaderSize = 16;
    static constexpr uint8_t kMagic[4] = {'K', 'V', 'L', 'F'};

    enum class Tag : uint8_t {
        Bool = 1,
        Int32 = 2,
        Int64 = 3,
        UInt32 = 4,
        UInt64 = 5,
        Float = 6,
        Double = 7,
        String = 8,
        Array = 9,
        Object = 10,
    };

    bool IsWriting() const { return writing_; }
    bool IsReading() const { return !writing_; }

    // Writes or reads one field. Fields must be visited in the same order every time.
    // After the first error on read, further fields are skipped and left as they were.
    template <class T>
    void Field(std::string_view name, T& value);

    // A type's own check on read ("count must be positive"): stops reading with this error.
    void Fail(std::string_view message) { SetError(KvlStatus::Damaged, std::string(message)); }
    bool Failed() const { return status_ != KvlStatus::Loaded; }
    KvlStatus Status() const { return status_; }
    const std::string& Error() const { return error_; }

    // The whole file for `object`.
    template <KvlSerializable T>
    static std::vector<uint8_t> Encode(const T& object);
    // Reads a whole file into `object`. On an error returns its status with a message in
    // `error`, and `object` may be partly filled: read into a scratch copy.
    template <KvlSerializable T>
    static KvlStatus Decode(std::span<const uint8_t> bytes, T& object, std::string& error);

    // The CRC-32 (IEEE) the header keeps of the body.
    static uint32_t Checksum(std::span<const uint8_t> bytes);

private:
    KvlArchive() : writing_(true) {}
    explicit KvlArchive(std::span<const uint8_t> bytes) : writing_(false), in_(bytes) {}

    template <class T>
    void Value(T& value);
    template <KvlSerializable T>
    void Object(T& object);
    template <class T>
    void Array(std::vector<T>& values);
    template <class R>
    void Scalar(Tag tag, R& raw);

    void BeginFile();
    std::vector<uint8_t> EndFile();
    bool OpenFile();   // checks the header and the checksum
    void CloseFile();  // checks that nothing is left over

    void PutTag(Tag tag) { out_.push_back(static_cast<uint8_t>(tag)); }
    void PutU32(uint32_t value);
    void PutBytes(const void* data, size_t size);
    void PutString(std::string_view text);
    template <class R>
    void PutRaw(R raw) {
        for (size_t i = 0; i < sizeof(R); ++i) out_.push_back(static_cast<uint8_t>(raw >> (8 * i)));
    }

    bool ExpectTag(Tag expected);
    bool GetU32(uint32_t& value) { return GetRaw(value); }
    bool GetString(std::string& text);
    template <class R>
    bool GetRaw(R& raw) {
        if (!Have(sizeof(R))) return false;
        raw = 0;
        for (size_t i = 0; i < sizeof(R); ++i) raw |= static_cast<R>(R(in_[pos_ + i]) << (8 * i));
        pos_ += sizeof(R);
        return true;
    }
    // True when `count` more bytes are there; otherwise records the truncation.
    bool Have(size_t count);
    size_t Remaining() const { return in_.size() - pos_; }

    bool BeginObject(const std::string& typeName, uint32_t& fieldCount);
    void SetError(KvlStatus status, std::string message);

    bool writing_;
    std::vector<uint8_t> out_;
    std::span<const uint8_t> in_;
    size_t pos_ = 0;
    KvlStatus status_ = KvlStatus::Loaded;
    std::string error_;
    std::vector<std::string> path_;  // where the reader is, for error messages
    // The object being walked: fields it holds (on read) and fields visited so far.
    uint32_t fieldsStored_ = 0;
    uint32_t fieldsVisited_ = 0;
};

namespace kvl_detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class>
inline constexpr bool kAlwaysFalse = false;
}  // namespace kvl_detail

template <class T>
void KvlArchive::Field(std::string_view name, T& value) {
    if (Failed()) return;
    ++fieldsVisited_;
    if (writing_) {
        PutString(name);
        Value(value);
        return;
    }
    if (fieldsVisited_ > fieldsStored_) {
        SetError(KvlStatus::Damaged, "the field \"" + std::string(name) + "\" is missing");
        return;
    }
    std::string stored;
    if (!GetString(stored)) return;
    if (stored != name) {
        SetError(KvlStatus::Damaged,
                 "expected the field \"" + std::string(name) + "\", found \"" + stored + "\"");
        return;
    }
    path_.emplace_back(name);
    Value(value);
    path_.pop_back();
}

template <class R>
void KvlArchive::Scalar(Tag tag, R& raw) {
    if (writing_) {
        PutTag(tag);
        PutRaw(raw);
    } else if (ExpectTag(tag)) {
        GetRaw(raw);
    }
}

template <class T>
void KvlArchive::Value(T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        uint8_t raw = value ? 1 : 0;
        Scalar(Tag::Bool, raw);
        if (!writing_ && !Failed()) {
            if (raw > 1) return Fail("a bool holds " + std::to_string(raw));
            value = raw == 1;
        }
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        using Wide = std::conditional_t<std::is_signed_v<U>, int64_t, uint64_t>;
        Wide wide = static_cast<Wide>(value);
        Value(wide);
        if (!writing_ && !Failed()) {
            if (static_cast<Wide>(static_cast<U>(wide)) != wide) {
                return Fail("the enum value " + std::to_string(wide) + " is out of range");
            }
            value = static_cast<T>(static_cast<U>(wide));
        }
    } else if constexpr (std::is_integral_v<T> && (sizeof(T) == 4 || sizeof(T) == 8)) {
        using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
        constexpr Tag tag = std::is_signed_v<T> ? (sizeof(T) == 4 ? Tag::Int32 : Tag::Int64)
                                                : (sizeof(T) == 4 ? Tag::UInt32 : Tag::UInt64);
        Bits raw = static_cast<Bits>(value);
        Scalar(tag, raw);
        if (!writing_ && !Failed()) value = static_cast<T>(raw);
    } else if constexpr (std::is_same_v<T, float>) {
        uint32_t raw = KvlBitCast<uint32_t>(value);
        Scalar(Tag::Float, raw);
        if (!writing_ && !Failed()) value = KvlBitCast<float>(raw);
    } else if constexpr (std::is_same_v<T, double>) {
        uint64_t raw = KvlBitCast<uint64_t>(value);
        Scalar(Tag::Double, raw);
        if (!writing_ && !Failed()) value = KvlBitCast<double>(raw);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (writing_) {
            PutTag(Tag::String);
            PutString(value);
        } else if (ExpectTag(Tag::String)) {
            GetString(value);
        }
    } else if constexpr (kvl_detail::IsVector<T>::value) {
        Array(value);
    } else if constexpr (KvlSerializable<T>) {
        Object(value);
    } else {
        static_assert(kvl_detail::kAlwaysFalse<T>,
                      "a .kvl field must be bool, a 32/64-bit integer, an enum, float, double, "
                      "std::string, std::vector or a type with Serialize(KvlArchive&)");
    }
}

template <class T>
void KvlArchive::Array(std::vector<T>& values) {
    if (writing_) {
        if (values.size() > UINT32_MAX) return SetError(KvlStatus::Damaged, "array too long");
        PutTag(Tag::Array);
        PutU32(static_cast<uint32_t>(values.size()));
        for (size_t i = 0; i < values.size() && !Failed(); ++i) {
            if constexpr (std::is_same_v<T, bool>) {
                bool element = values[i];
                Value(element);
            } else {
                Value(values[i]);
            }
        }
        return;
    }
    uint32_t count = 0;
    if (!ExpectTag(Tag::Array) || !GetU32(count)) return;
    // Every element takes at least its tag byte: a larger count cannot be real.
    if (count > Remaining()) {
        return SetError(KvlStatus::Damaged, "an array claims " + std::to_string(count) +
                                                " elements with " + std::to_string(Remaining()) +
                                                " bytes left");
    }
    values.clear();
    values.resize(count);
    for (uint32_t i = 0; i < count && !Failed(); ++i) {
        path_.push_back("[" + std::to_string(i) + "]");
        if constexpr (std::is_same_v<T, bool>) {
            bool element = false;
            Value(element);
            values[i] = element;
        } else {
            Value(values[i]);
        }
        path_.pop_back();
    }
}

template <KvlSerializable T>
void KvlArchive::Object(T& object) {
    uint32_t outerStored = fieldsStored_;
    uint32_t outerVisited = fieldsVisited_;
    fieldsVisited_ = 0;
    if (writing_) {
        PutTag(Tag::Object);
        PutString(engine::TypeName<T>());
        size_t countAt = out_.size();
        PutU32(0);
        object.Serialize(*this);
        for (size_t i = 0; i < 4; ++i)
            out_[countAt + i] = static_cast<uint8_t>(fieldsVisited_ >> (8 * i));
    } else if (BeginObject(engine::TypeName<T>(), fieldsStored_)) {
        object.Serialize(*this);
        if (!Failed() && fieldsVisited_ != fieldsStored_) {
            SetError(KvlStatus::Damaged, "the stored " + engine::TypeName<T>() + " has " +
                                             std::to_string(fieldsStored_) +
                                             " fields, the type reads " +
                                             std::to_string(fieldsVisited_));
        }
    }
    fieldsStored_ = outerStored;
    fieldsVisited_ = outerVisited;
}

template <KvlSerializable T>
std::vector<uint8_t> KvlArchive::Encode(const T& object) {
    KvlArchive archive;
    archive.BeginFile();
    // Writing only reads the fields; Serialize is one member for both directions.
    archive.Object(const_cast<T&>(object));
    return archive.EndFile();
}

template <KvlSerializable T>
KvlStatus KvlArchive::Decode(std::span<const uint8_t> bytes, T& object, std::string& error) {
    KvlArchive archive(bytes);
    if (archive.OpenFile()) archive.Object(object);
    if (!archive.Failed()) archive.CloseFile();
    error = archive.Error();
    return archive.Status();
}
