// Bounds-checked reads of little-endian integers and of the string forms
// resources use.
#include "resources/ByteReader.h"

#include "resources/ResourceError.h"

namespace kestrow::resources {

void RequireWithinFile(ByteView file, const std::string& what, const std::string& part, uint64_t offset,
                       uint64_t size)
{
    // The offset is checked first, and then size is compared with size minus offset, so offset +
    // size is never computed where it could overflow. Example: with 100 bytes, offset 90 and size
    // 20, 20 > 10, so it throws.
    if (offset <= file.size && size <= file.size - offset)
        return;
    const std::string has = "the file has " + std::to_string(file.size) + " bytes";
    // The three messages separate a start past the end, a size too large for a 64-bit end, and an
    // end past the file. The last message can print offset + size because the check before it
    // rules out overflow.
    if (offset > file.size)
        throw ResourceError(what + ": the file is truncated or corrupt (its " + part + " starts at byte " +
                            std::to_string(offset) + ", " + has + ")");
    if (size > UINT64_MAX - offset)
        throw ResourceError(what + ": the file is corrupt (its " + part + " claims " + std::to_string(size) +
                            " bytes, " + has + ")");
    throw ResourceError(what + ": the file is truncated (its " + part + " ends at byte " + std::to_string(offset + size) +
                        ", " + has + ")");
}

// Every read passes through here. The count is checked against what is left, then a pointer to the
// bytes is returned and the cursor advances. On failure the offset does not move.
const uint8_t* ByteReader::Take(size_t count, const char* field)
{
    if (count > Remaining())
        throw ResourceError(what_ + ": truncated at byte " + std::to_string(offset_) + " reading " + field + " (" +
                            std::to_string(count) + " bytes wanted, " + std::to_string(Remaining()) + " left)");
    const uint8_t* p = bytes_.data + offset_;
    offset_ += count;
    return p;
}

uint8_t ByteReader::U8(const char* field)
{
    return *Take(1, field);
}

uint16_t ByteReader::U16(const char* field)
{
    const uint8_t* p = Take(2, field);
    // Little-endian: the bytes 0x34 0x12 give 0x1234.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint16_t ByteReader::PeekU16(const char* field)
{
    const uint16_t value = U16(field);
    // Steps back over the two bytes just read. If they were missing, U16 has already thrown and
    // the offset is unchanged.
    offset_ -= 2;
    return value;
}

uint32_t ByteReader::U32(const char* field)
{
    const uint8_t* p = Take(4, field);
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

uint64_t ByteReader::U64(const char* field)
{
    const uint64_t low = U32(field);
    const uint64_t high = U32(field);
    // The low 32-bit word comes first in the data.
    return low | (high << 32);
}

std::string ByteReader::PascalString(const char* field)
{
    const uint8_t length = U8(field);
    // The length is one byte, so a string has at most 255 characters; a length of 0 gives an empty
    // string.
    const uint8_t* p = Take(length, field);
    return std::string(reinterpret_cast<const char*>(p), length);
}

std::string ByteReader::CString(const char* field)
{
    std::string text;
    for (;;) {
        const uint8_t c = U8(field);
        if (c == 0)
            return text;
        text.push_back(static_cast<char>(c));
    }
}

namespace {

void AppendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

std::string ByteReader::Utf16String(const char* field)
{
    constexpr uint32_t kReplacement = 0xFFFD;
    std::string text;
    for (;;) {
        const uint32_t unit = U16(field);
        if (unit == 0)
            return text;
        // A high surrogate with at least two bytes after it is tried as a pair. Example: D83D then
        // DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (unit >= 0xD800 && unit < 0xDC00 && Remaining() >= 2) {
            const size_t before = offset_;
            const uint32_t low = U16(field);
            if (low >= 0xDC00 && low < 0xE000) {
                AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                continue;
            }
            offset_ = before;  // an unpaired high surrogate; the next unit is read on its own
            AppendUtf8(text, kReplacement);
        } else if (unit >= 0xD800 && unit < 0xE000) {
            AppendUtf8(text, kReplacement);
        } else {
            AppendUtf8(text, unit);
        }
    }
}

ByteView ByteReader::Bytes(size_t count, const char* field)
{
    const uint8_t* p = Take(count, field);
    return ByteView(p, count);
}

void ByteReader::Align(size_t alignment, const char* field)
{
    // Pads to the next multiple of alignment. Example: at offset 6 with alignment 4, (4 - 2) % 4 =
    // 2 bytes; at offset 8 the outer % makes it 0. Alignment must not be zero.
    const size_t padding = (alignment - offset_ % alignment) % alignment;
    Take(padding, field);
}

void ByteReader::ExpectEnd(const char* after) const
{
    if (!AtEnd())
        Fail(std::to_string(Remaining()) + " unexpected bytes after " + after);
}

void ByteReader::Fail(const std::string& problem) const
{
    // Every error names the resource and the current offset, so it reads "what: problem (at byte
    // N)".
    throw ResourceError(what_ + ": " + problem + " (at byte " + std::to_string(offset_) + ")");
}

}  // namespace kestrow::resources
