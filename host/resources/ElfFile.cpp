// Reading the header, the program header table, the section table and the
// dynamic symbol table of 32-bit and 64-bit little-endian ELF files, every
// offset checked against the file's size.
#include "resources/ElfFile.h"

#include "resources/ResourceError.h"

#include <algorithm>
#include <cstring>

namespace kestrow::resources {
namespace {

// Values of the class and data-encoding bytes, which are bytes 4 and 5 of the identification.
constexpr uint8_t kClass32 = 1;
constexpr uint8_t kClass64 = 2;
constexpr uint8_t kLittleEndian = 1;
// Section types: null (an unused entry), no-bits (occupies memory only) and the dynamic symbol
// table.
constexpr uint32_t kSectionNull = 0;
constexpr uint32_t kNoBits = 8;
constexpr uint32_t kSymbolTableDynamic = 11;
// In a symbol, section index 0 means undefined. In the header, a name table index of 0xFFFF means
// the real index is held in section 0's link field.
constexpr uint16_t kSectionUndefined = 0;
constexpr uint16_t kSectionExtended = 0xFFFF;
// ExportedSymbols takes the binding from the high four bits of a symbol's info byte, the type from
// its low four bits, and the visibility from the low two bits of the other byte.
constexpr uint8_t kBindGlobal = 1;
constexpr uint8_t kBindWeak = 2;
constexpr uint8_t kTypeFunction = 2;
constexpr uint8_t kVisibilityDefault = 0;
// A module with more sections than this is not one of ours and not worth reading.
constexpr uint64_t kMaxSections = 65536;

}  // namespace

bool ElfFile::LooksLikeElf(ByteView bytes)
{
    return bytes.size >= 4 && std::memcmp(bytes.data, "\x7F" "ELF", 4) == 0;
}

std::optional<ElfIdentity> ElfFile::Identify(ByteView bytes)
{
    // Offset 4 holds the class byte and offset 18 the two-byte machine field, so 20 bytes are
    // enough to identify the file without reading the rest.
    constexpr size_t kClassByte = 4, kMachineField = 18;
    if (!LooksLikeElf(bytes) || bytes.size < kMachineField + 2)
        return std::nullopt;
    const uint8_t fileClass = bytes.data[kClassByte];
    if (fileClass != kClass32 && fileClass != kClass64)
        return std::nullopt;
    return ElfIdentity{fileClass == kClass64,
                       static_cast<uint16_t>(bytes.data[kMachineField] | bytes.data[kMachineField + 1] << 8)};
}

ElfFile::ElfFile(ByteView bytes, std::string what) : bytes_(bytes), what_(std::move(what))
{
    ByteReader r(bytes_, what_);
    if (!LooksLikeElf(bytes_))
        r.Fail("not an ELF file");
    // The 16 identification bytes must be present before the class byte decides the header length:
    // 52 bytes for 32-bit files and 64 for 64-bit ones.
    RequireWithinFile("ELF identification", 0, 16);
    r.Skip(4, "ELF magic");
    const uint8_t fileClass = r.U8("ELF class");
    const uint8_t encoding = r.U8("ELF data encoding");
    if (fileClass != kClass32 && fileClass != kClass64)
        r.Fail("unknown ELF class " + std::to_string(fileClass));
    if (encoding != kLittleEndian)
        r.Fail("not a little-endian ELF file");
    is64_ = fileClass == kClass64;
    RequireWithinFile("ELF header", 0, is64_ ? 64 : 52);
    // Skips the rest of the 16-byte identification; the magic, class and encoding (six bytes) are
    // already read.
    r.Skip(16 - 6, "ELF identification");
    type_ = r.U16("ELF type");
    machine_ = r.U16("ELF machine");
    r.Skip(4, "ELF version");
    r.Skip(is64_ ? 8 : 4, "ELF entry");
    // In 64-bit files the entry, program header offset and section header offset are 8 bytes wide,
    // which shifts every field after them.
    const uint64_t segmentOffset = is64_ ? r.U64("program header offset") : r.U32("program header offset");
    const uint64_t sectionOffset = is64_ ? r.U64("section header offset") : r.U32("section header offset");
    r.Skip(4 + 2, "ELF flags and header size");
    const uint16_t segmentEntrySize = r.U16("program header size");
    const uint16_t segmentCount = r.U16("program header count");
    const uint16_t sectionEntrySize = r.U16("section header size");
    // Held as 64 bits because ReadSections may replace a count of 0 with section 0's 64-bit size.
    const uint64_t sectionCount = r.U16("section count");
    const uint32_t namesIndex = r.U16("section name table index");
    // An offset of 0 means the table is absent, and its vector stays empty.
    if (segmentOffset != 0 && segmentCount != 0)
        ReadSegments(segmentOffset, segmentEntrySize, segmentCount);
    if (sectionOffset != 0)
        ReadSections(sectionOffset, sectionEntrySize, sectionCount, namesIndex);
}

void ElfFile::RequireWithinFile(const std::string& part, uint64_t offset, uint64_t size) const
{
    resources::RequireWithinFile(bytes_, what_, part, offset, size);
}

void ElfFile::ReadSegments(uint64_t offset, uint16_t entrySize, uint16_t count)
{
    // Entries shorter than the standard 56 or 32 bytes cannot hold the fields read below. Longer
    // ones are accepted, and their extra bytes are ignored because each entry is read from its own
    // slice.
    const uint16_t wanted = is64_ ? 56 : 32;
    if (entrySize < wanted)
        throw ResourceError(what_ + ": program header size " + std::to_string(entrySize) + " is too small");
    // The whole table is checked once, so each slice taken in the loop lies within the file. A
    // 16-bit count times a 16-bit size cannot overflow 64 bits.
    RequireWithinFile("program header table", offset, uint64_t{count} * entrySize);
    for (uint16_t i = 0; i < count; ++i) {
        // Each entry has its own reader over exactly entrySize bytes, so a read past the entry
        // throws instead of running into the next entry.
        ByteReader h(ByteView(bytes_.data + offset + uint64_t{i} * entrySize, entrySize), what_);
        ElfSegment segment;
        segment.type = h.U32("segment type");
        // In the 64-bit layout the flags follow the type; in the 32-bit layout they come after the
        // sizes and are never reached.
        if (is64_) {
            h.U32("segment flags");
            segment.offset = h.U64("segment offset");
            h.Skip(16, "segment addresses");
            segment.fileSize = h.U64("segment file size");
        } else {
            segment.offset = h.U32("segment offset");
            h.Skip(8, "segment addresses");
            segment.fileSize = h.U32("segment file size");
        }
        // What the loader maps from the file must be in it (a segment that
        // takes no bytes from the file may say any offset).
        const bool mapped = segment.type == kElfSegmentLoad || segment.type == kElfSegmentDynamic;
        if (mapped && segment.fileSize != 0)
            RequireWithinFile("segment " + std::to_string(i), segment.offset, segment.fileSize);
        segments_.push_back(segment);
    }
}

ElfFile::SectionHeader ElfFile::ReadSectionHeader(uint64_t offset, uint16_t entrySize, uint64_t index) const
{
    // Each header is bounds-checked on its own because section 0 is read before the real count is
    // known.
    RequireWithinFile("section header " + std::to_string(index), offset + index * entrySize, entrySize);
    ByteReader h(ByteView(bytes_.data + offset + index * entrySize, entrySize), what_);
    SectionHeader s;
    s.name = h.U32("section name");
    s.type = h.U32("section type");
    if (is64_) {
        h.U64("section flags");
        h.U64("section address");
        s.offset = h.U64("section offset");
        s.size = h.U64("section size");
        s.link = h.U32("section link");
        h.U32("section info");
        h.U64("section alignment");
        s.entrySize = h.U64("section entry size");
    } else {
        h.U32("section flags");
        h.U32("section address");
        s.offset = h.U32("section offset");
        s.size = h.U32("section size");
        s.link = h.U32("section link");
        h.U32("section info");
        h.U32("section alignment");
        s.entrySize = h.U32("section entry size");
    }
    return s;
}

void ElfFile::ReadSections(uint64_t offset, uint16_t entrySize, uint64_t count, uint32_t namesIndex)
{
    const uint16_t wanted = is64_ ? 64 : 40;
    if (entrySize < wanted)
        throw ResourceError(what_ + ": section header size " + std::to_string(entrySize) + " is too small");
    // Room for at least one entry is required even when the count field is 0, because section 0 is
    // read next to learn the real count.
    RequireWithinFile("section header table", offset, uint64_t{entrySize} * std::max<uint64_t>(count, 1));

    // Files with many sections keep the real count and name table index in section 0.
    const SectionHeader first = ReadSectionHeader(offset, entrySize, 0);
    // Example: a count field of 0 with section 0's size at 70000 gives 70000 sections, which the
    // limit below then refuses.
    if (count == 0)
        count = first.size;
    if (namesIndex == kSectionExtended)
        namesIndex = first.link;
    if (count > kMaxSections)
        throw ResourceError(what_ + ": section count " + std::to_string(count) + " is implausible");
    // Checked again with the final count. The count is at most 65536 here, so the product cannot
    // overflow.
    RequireWithinFile("section header table", offset, count * entrySize);
    for (uint64_t i = 0; i < count; ++i)
        sections_.push_back(ReadSectionHeader(offset, entrySize, i));
    // namesIndex_ is set only after this check, so SectionName never indexes past sections_.
    if (namesIndex >= sections_.size())
        throw ResourceError(what_ + ": section name table index " + std::to_string(namesIndex) + " is out of range");
    namesIndex_ = namesIndex;
    // Null and no-bits sections, and empty ones, take no bytes from the file, so their offsets are
    // not checked.
    const auto holdsBytes = [](const SectionHeader& s) {
        return s.type != kNoBits && s.type != kSectionNull && s.size != 0;
    };
    const SectionHeader& names = sections_[namesIndex_];
    // The name table is checked before the loop because the loop's error texts call SectionName,
    // which reads from it.
    if (holdsBytes(names))
        RequireWithinFile("section name table", names.offset, names.size);
    for (uint64_t i = 0; i < count; ++i)
        if (holdsBytes(sections_[i]))
            RequireWithinFile("section " + std::to_string(i) + " (" + SectionName(sections_[i]) + ")",
                              sections_[i].offset, sections_[i].size);
}

ByteView ElfFile::Contents(const SectionHeader& section) const
{
    if (section.type == kNoBits)
        return ByteView();  // occupies memory only, nothing in the file
    // Bounds are checked again here because ExportedSymbols reaches sections through link fields,
    // which may name sections ReadSections did not check.
    if (section.offset > bytes_.size || section.size > bytes_.size - section.offset)
        throw ResourceError(what_ + ": a section lies outside the file");
    return ByteView(bytes_.data + section.offset, static_cast<size_t>(section.size));
}

namespace {

// The zero-terminated text at `offset` of a string table.
std::string TableString(ByteView table, uint64_t offset, const std::string& what)
{
    if (offset >= table.size)
        throw ResourceError(what + ": a name lies outside its string table");
    const auto* start = reinterpret_cast<const char*>(table.data + offset);
    // memchr searches only up to the table's end, so a name with no zero byte throws instead of
    // being read past the table.
    const void* end = std::memchr(start, 0, table.size - offset);
    if (end == nullptr)
        throw ResourceError(what + ": a name in a string table has no end");
    return std::string(start, static_cast<const char*>(end));
}

}  // namespace

std::string ElfFile::SectionName(const SectionHeader& section) const
{
    return TableString(Contents(sections_[namesIndex_]), section.name, what_);
}

std::optional<ByteView> ElfFile::Section(const std::string& name) const
{
    // Sections are searched in table order, so the first with a matching name wins; each
    // comparison reads a name from the name table.
    for (const SectionHeader& s : sections_)
        if (SectionName(s) == name)
            return Contents(s);
    return std::nullopt;
}

std::vector<ExportedSymbol> ElfFile::ExportedSymbols() const
{
    std::vector<ExportedSymbol> symbols;
    for (const SectionHeader& s : sections_) {
        if (s.type != kSymbolTableDynamic)
            continue;
        // A symbol table's link field is the index of its string table.
        if (s.link >= sections_.size())
            throw ResourceError(what_ + ": the dynamic symbol table names no string table");
        const ByteView names = Contents(sections_[s.link]);
        const size_t entrySize = is64_ ? 24 : 16;
        ByteReader r(Contents(s), what_ + " dynamic symbols");
        // Only whole entries are read, 24 bytes in 64-bit files and 16 in 32-bit ones; a shorter
        // tail is left unread.
        while (r.Remaining() >= entrySize) {
            uint32_t name = r.U32("symbol name");
            uint8_t info = 0, other = 0;
            uint16_t sectionIndex = 0;
            // The 64-bit entry puts info, visibility and section index before the 8-byte value and
            // size; the 32-bit entry puts its 4-byte value and size first.
            if (is64_) {
                info = r.U8("symbol info");
                other = r.U8("symbol visibility");
                sectionIndex = r.U16("symbol section");
                r.Skip(16, "symbol value and size");
            } else {
                r.Skip(8, "symbol value and size");
                info = r.U8("symbol info");
                other = r.U8("symbol visibility");
                sectionIndex = r.U16("symbol section");
            }
            const uint8_t binding = info >> 4;
            // Example: info 0x12 gives binding 1 (global) and type 2 (function). With a nonzero
            // section index and visibility 0, the symbol is listed as an exported function.
            const bool exported = sectionIndex != kSectionUndefined && (binding == kBindGlobal || binding == kBindWeak) &&
                                  (other & 3) == kVisibilityDefault;
            if (exported)
                symbols.push_back({TableString(names, name, what_), (info & 0xF) == kTypeFunction});
        }
    }
    return symbols;
}

}  // namespace kestrow::resources
