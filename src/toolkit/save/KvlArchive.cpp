/*
 * Holds the parts of the archive that do not depend on the visited type: the header, the checksum,
 * strings, tags and error texts. The templates in the header call them. Writing runs BeginFile,
 * the object, then EndFile, which fills in the length and checksum that are unknown until the body
 * is complete. Reading runs OpenFile, the object, then CloseFile, moving pos_ forward through in_.
 * A failed check goes to SetError, and the status it sets makes later Field calls return at once.
 */
#include "toolkit/save/KvlArchive.h"

#include <array>
#include <cstring>

namespace {

// Byte offsets within the header. The checksum takes 12 to 15, so the fields end exactly at
// kHeaderSize, where the body starts.
constexpr size_t kVersionAt = 4;
constexpr size_t kFlagsAt = 6;
constexpr size_t kLengthAt = 8;
constexpr size_t kChecksumAt = 12;

// Entry n is the CRC of the single byte n, worked out bit by bit with the reflected CRC-32
// polynomial. For n = 128, seven shifts bring the bit down to 1 and the eighth step gives
// 0xEDB88320.
std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

// Lowest byte first: 2C 01 gives 0x2C + (1 << 8) = 300. There is no bounds check, so the caller
// must know that at + size fits, and size may be at most 4.
uint32_t ReadLE(std::span<const uint8_t> bytes, size_t at, size_t size) {
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i) value |= uint32_t(bytes[at + i]) << (8 * i);
    return value;
}

void WriteLE(std::vector<uint8_t>& bytes, size_t at, uint32_t value, size_t size) {
    for (size_t i = 0; i < size; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Takes the raw byte because it may come from a damaged file; a value outside the enum falls
// through to the last return.
const char* TagName(uint8_t tag) {
    switch (static_cast<KvlArchive::Tag>(tag)) {
        case KvlArchive::Tag::Bool:
            return "a bool";
        case KvlArchive::Tag::Int32:
            return "a 32-bit integer";
        case KvlArchive::Tag::Int64:
            return "a 64-bit integer";
        case KvlArchive::Tag::UInt32:
            return "an unsigned 32-bit integer";
        case KvlArchive::Tag::UInt64:
            return "an unsigned 64-bit integer";
        case KvlArchive::Tag::Float:
            return "a float";
        case KvlArchive::Tag::Double:
            return "a double";
        case KvlArchive::Tag::String:
            return "a string";
        case KvlArchive::Tag::Array:
            return "an array";
        case KvlArchive::Tag::Object:
            return "an object";
    }
    return "an unknown value";
}

}  // namespace

const char* KvlStatusName(KvlStatus status) {
    switch (status) {
        case KvlStatus::Loaded:
            return "loaded";
        case KvlStatus::Missing:
            return "missing";
        case KvlStatus::BadName:
            return "bad file name";
        case KvlStatus::IoError:
            return "read error";
        case KvlStatus::NotKvl:
            return "not a .kvl file";
        case KvlStatus::UnsupportedVersion:
            return "unsupported version";
        case KvlStatus::Damaged:
            return "damaged";
        case KvlStatus::WrongType:
            return "wrong type";
    }
    return "unknown";
}

// The table is built once, on the first call. Starting from all ones makes leading zero bytes
// count. Empty input gives 0, and the text "123456789" gives 0xCBF43926.
uint32_t KvlArchive::Checksum(std::span<const uint8_t> bytes) {
    static const std::array<uint32_t, 256> table = MakeCrcTable();
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t byte : bytes) crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void KvlArchive::SetError(KvlStatus status, std::string message) {
    if (Failed()) return;  // the first error is the one worth reading
    status_ = status;
    std::string where;
    // Index parts join without a dot: "items", "[2]", "name" become "items[2].name". The text has
    // to be built now, because Field and Array pop their parts on the way out.
    for (const std::string& part : path_) {
        if (!where.empty() && part.front() != '[') where += '.';
        where += part;
    }
    error_ = where.empty() ? std::move(message) : "at " + where + ": " + message;
}

void KvlArchive::PutU32(uint32_t value) {
    PutRaw(value);
}

void KvlArchive::PutBytes(const void* data, size_t size) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    out_.insert(out_.end(), bytes, bytes + size);
}

void KvlArchive::PutString(std::string_view text) {
    PutU32(static_cast<uint32_t>(text.size()));
    PutBytes(text.data(), text.size());
}

// Compares with what is left instead of adding to pos_, so a huge count cannot wrap around. GetRaw
// and GetString advance only after this check, which keeps pos_ within in_ and Remaining from
// underflowing.
bool KvlArchive::Have(size_t count) {
    if (Remaining() >= count) return true;
    SetError(KvlStatus::Damaged, "the data ends early");
    return false;
}

// The tag is consumed even when it does not match; that is harmless because the error ends the
// reading. A false return always comes with an error set.
bool KvlArchive::ExpectTag(Tag expected) {
    uint8_t tag = 0;
    if (!GetRaw(tag)) return false;
    if (tag == static_cast<uint8_t>(expected)) return true;
    SetError(KvlStatus::Damaged, std::string("expected ") +
                                     TagName(static_cast<uint8_t>(expected)) + ", found " +
                                     TagName(tag));
    return false;
}

bool KvlArchive::GetString(std::string& text) {
    uint32_t size = 0;
    // The length is checked before the text is assigned, so a damaged length cannot cause a huge
    // allocation.
    if (!GetU32(size) || !Have(size)) return false;
    text.assign(reinterpret_cast<const char*>(in_.data() + pos_), size);
    pos_ += size;
    return true;
}

// Reads everything of an object up to its first field. The type name is compared before the count,
// so another type is reported as WrongType and not as a field mismatch. With 12 bytes left, 12 / 5
// allows two fields, and a claim of three is refused.
bool KvlArchive::BeginObject(const std::string& typeName, uint32_t& fieldCount) {
    std::string stored;
    if (!ExpectTag(Tag::Object) || !GetString(stored)) return false;
    if (stored != typeName) {
        SetError(KvlStatus::WrongType, "it holds the type " + stored + ", not " + typeName);
        return false;
    }
    if (!GetU32(fieldCount)) return false;
    // A field takes at least its name's length and a tag: five bytes.
    if (fieldCount > Remaining() / 5) {
        SetError(KvlStatus::Damaged, "a " + typeName + " claims " + std::to_string(fieldCount) +
                                         " fields with " + std::to_string(Remaining()) +
                                         " bytes left");
        return false;
    }
    return true;
}

void KvlArchive::BeginFile() {
    // The zeros reserve the header, so the body is appended at its final place. Flags stay 0;
    // EndFile fills the length and checksum.
    out_.assign(kHeaderSize, 0);
    std::memcpy(out_.data(), kMagic, sizeof(kMagic));
    WriteLE(out_, kVersionAt, kFormatVersion, 2);
}

std::vector<uint8_t> KvlArchive::EndFile() {
    // The span points into out_, so nothing may be appended while it is in use; WriteLE only
    // overwrites header bytes, which lie outside it. The buffer is moved out at the end, so the
    // archive is finished after this call.
    std::span<const uint8_t> body(out_.data() + kHeaderSize, out_.size() - kHeaderSize);
    WriteLE(out_, kLengthAt, static_cast<uint32_t>(body.size()), 4);
    WriteLE(out_, kChecksumAt, Checksum(body), 4);
    return std::move(out_);
}

bool KvlArchive::OpenFile() {
    if (in_.empty()) {
        SetError(KvlStatus::Damaged, "the file is empty");
        return false;
    }
    // A file shorter than the mark is compared as far as it goes: "KV" passes here and is then
    // reported as cut short, while "PK" is not a .kvl file.
    size_t magicBytes = std::min(in_.size(), sizeof(kMagic));
    if (std::memcmp(in_.data(), kMagic, magicBytes) != 0) {
        SetError(KvlStatus::NotKvl, "it is not a .kvl file (no KVLF mark at its start)");
        return false;
    }
    if (in_.size() < kHeaderSize) {
        SetError(KvlStatus::Damaged, "the file is cut short: " + std::to_string(in_.size()) +
                                         " bytes, less than its header");
        return false;
    }
    uint32_t version = ReadLE(in_, kVersionAt, 2);
    uint32_t flags = ReadLE(in_, kFlagsAt, 2);
    // Checked before the length and checksum, so that a file in another format is called
    // unsupported and not damaged.
    if (version != kFormatVersion || flags != 0) {
        SetError(KvlStatus::UnsupportedVersion, "it has format version " + std::to_string(version) +
                                                    " (flags " + std::to_string(flags) +
                                                    "); this game reads version " +
                                                    std::to_string(kFormatVersion));
        return false;
    }
    uint64_t length = ReadLE(in_, kLengthAt, 4);
    // Cannot underflow, as shorter files were turned away above. A 40-byte file has 24 bytes of
    // body, so a header that promises 30 means it was cut short.
    uint64_t present = in_.size() - kHeaderSize;
    if (length != present) {
        SetError(KvlStatus::Damaged,
                 std::string(length > present ? "the file is cut short" : "the file is too long") +
                     ": its header promises " + std::to_string(length) + " bytes of data, " +
                     std::to_string(present) + " are there");
        return false;
    }
    std::span<const uint8_t> body = in_.subspan(kHeaderSize);
    if (Checksum(body) != ReadLE(in_, kChecksumAt, 4)) {
        SetError(KvlStatus::Damaged, "its checksum does not match its data");
        return false;
    }
    pos_ = kHeaderSize;
    return true;
}

// Decode calls this only when nothing has failed. The length already matched the header, so
// leftover bytes mean that the object ended before its body did.
void KvlArchive::CloseFile() {
    if (Remaining() != 0) {
        SetError(KvlStatus::Damaged,
                 std::to_string(Remaining()) + " bytes are left over after the object");
    }
}
