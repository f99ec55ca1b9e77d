// Reading the headers, sections and exports of 32-bit and 64-bit PE files,
// every offset checked against the file's size.
#include "resources/PeFile.h"

#include "resources/ResourceError.h"

#include <algorithm>
#include <cstring>

namespace kestrow::resources {
namespace {

// Header sizes: the DOS header, whose offset 0x3c gives the PE header's position; the 4-byte
// signature plus the 20-byte COFF header; one section table entry.
constexpr uint32_t kDosHeaderSize = 64;
constexpr uint32_t kSignatureAndFileHeaderSize = 24;
constexpr uint32_t kSectionHeaderSize = 40;

}  // namespace

bool PeFile::LooksLikePe(ByteView bytes)
{
    return bytes.size >= 2 && std::memcmp(bytes.data, "MZ", 2) == 0;
}

std::optional<PeIdentity> PeFile::Identify(ByteView bytes)
{
    const auto u16 = [&](uint64_t at) { return static_cast<uint16_t>(bytes.data[at] | bytes.data[at + 1] << 8); };
    if (!LooksLikePe(bytes) || bytes.size < kDosHeaderSize)
        return std::nullopt;
    const uint64_t pe = u16(0x3c) | uint64_t{u16(0x3e)} << 16;
    // The optional header's magic follows the signature and COFF header, 24 bytes past the PE
    // header; this bound also covers the signature and the machine read at pe + 4.
    const uint64_t magic = pe + kSignatureAndFileHeaderSize;
    if (magic + 2 > bytes.size || std::memcmp(bytes.data + pe, "PE\0\0", 4) != 0)
        return std::nullopt;
    return PeIdentity{u16(magic) == kPeOptionalMagic64, u16(pe + 4)};
}

PeFile::PeFile(ByteView bytes, std::string what) : bytes_(bytes), what_(std::move(what))
{
    if (!LooksLikePe(bytes_))
        Fail("no MZ header");
    RequireWithinFile("DOS header", 0, kDosHeaderSize);
    const uint32_t pe = U32(0x3c);
    RequireWithinFile("PE header", pe, kSignatureAndFileHeaderSize);
    if (U32(pe) != 0x00004550)
        Fail("no PE signature");
    // COFF fields: machine at 0, section count at 2, optional header size at 16, characteristics
    // at 18; the optional header starts at 20.
    const uint64_t coff = uint64_t{pe} + 4;
    machine_ = U16(coff);
    const uint16_t sectionCount = U16(coff + 2);
    const uint16_t optionalSize = U16(coff + 16);
    characteristics_ = U16(coff + 18);

    const uint64_t optional = coff + 20;
    RequireWithinFile("optional header", optional, optionalSize);
    if (optionalSize < 2)
        Fail("no optional header");
    optionalMagic_ = U16(optional);
    // Fail never returns, so each path past the chain below has set this.
    uint64_t directoryCountField;
    if (optionalMagic_ == kPeOptionalMagic32)
        directoryCountField = optional + 92;
    else if (optionalMagic_ == kPeOptionalMagic64)
        directoryCountField = optional + 108;
    else
        Fail("unknown optional header magic " + std::to_string(optionalMagic_));
    const uint64_t optionalEnd = optional + optionalSize;
    // The directories must fit the declared optional header, not just the file: for 240 bytes of
    // PE32+, the count is at 108, directories start at 112, and (240 - 112) / 8 leaves room for
    // 16.
    if (directoryCountField + 4 > optionalEnd)
        Fail("the optional header of " + std::to_string(optionalSize) + " bytes is too small");
    const uint32_t directoryCount = U32(directoryCountField);
    const uint64_t directories = directoryCountField + 4;
    if (directoryCount > (optionalEnd - directories) / 8)
        Fail("the optional header has no room for " + std::to_string(directoryCount) + " data directories");
    // Only each directory's address, its first 4 of 8 bytes, is kept.
    for (uint32_t i = 0; i < directoryCount; ++i)
        directories_.push_back(U32(directories + 8 * i));

    const uint64_t sectionTable = optionalEnd;
    RequireWithinFile("section table", sectionTable, uint64_t{sectionCount} * kSectionHeaderSize);
    // Entry fields: name at 0, virtual size at 8, virtual address at 12, raw size at 16, raw
    // offset at 20; the name need not end in a zero, so strnlen stops at 8.
    for (uint16_t i = 0; i < sectionCount; ++i) {
        const uint64_t header = sectionTable + uint64_t{kSectionHeaderSize} * i;
        const Section section{U32(header + 12), U32(header + 8), U32(header + 20), U32(header + 16)};
        const char* name = reinterpret_cast<const char*>(bytes_.data + header);
        const std::string label = std::string(name, strnlen(name, 8));
        // A section without raw data has nothing in the file to check.
        if (section.rawSize != 0)
            RequireWithinFile("section " + std::to_string(i) + " (" + label + ")", section.rawOffset, section.rawSize);
        sections_.push_back(section);
    }
}

uint32_t PeFile::DirectoryAddress(uint32_t index) const
{
    return index < directories_.size() ? directories_[index] : 0u;
}

uint32_t PeFile::Offset(uint32_t address) const
{
    for (const Section& section : sections_) {
        const uint32_t extent = std::max(section.virtualSize, section.rawSize);
        // The first section whose extent, the larger of its two sizes, covers the address wins.
        // Example: 0x1250 in a section at 0x1000 with 0x300 raw bytes at file offset 0x400 gives
        // 0x650.
        if (address >= section.virtualAddress && address - section.virtualAddress < extent) {
            const uint32_t within = address - section.virtualAddress;
            // Addresses past the raw data, in the part that exists only in memory, have no bytes
            // to read.
            if (within >= section.rawSize)
                Fail("address " + std::to_string(address) + " has no file data");
            return section.rawOffset + within;
        }
    }
    Fail("address " + std::to_string(address) + " is in no section");
}

uint16_t PeFile::U16(uint64_t offset) const
{
    // Compared as size - offset so that a huge offset cannot wrap.
    if (offset > bytes_.size || bytes_.size - offset < 2)
        Fail("read past the end at byte " + std::to_string(offset));
    return static_cast<uint16_t>(bytes_.data[offset] | bytes_.data[offset + 1] << 8);
}

uint32_t PeFile::U32(uint64_t offset) const
{
    if (offset > bytes_.size || bytes_.size - offset < 4)
        Fail("read past the end at byte " + std::to_string(offset));
    const uint8_t* p = bytes_.data + offset;
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

std::string PeFile::TextAt(uint32_t address) const
{
    std::string text;
    // Only the end of the file, not the end of the section, stops the text.
    for (uint64_t at = Offset(address);; ++at) {
        if (at >= bytes_.size)
            Fail("unterminated text");
        if (bytes_.data[at] == 0)
            return text;
        text += static_cast<char>(bytes_.data[at]);
    }
}

uint32_t PeFile::ExportedFunctionCount() const
{
    const uint32_t address = DirectoryAddress(kPeExportDirectory);
    // Offset 20 of the export directory counts all functions, named or not.
    return address == 0 ? 0 : U32(uint64_t{Offset(address)} + 20);
}

std::vector<std::string> PeFile::ExportNames() const
{
    std::vector<std::string> names;
    const uint32_t address = DirectoryAddress(kPeExportDirectory);
    if (address == 0)
        return names;
    const uint64_t directory = Offset(address);
    // Offset 24 counts the names; offset 32 addresses a table of 4-byte name addresses, each
    // translated twice: first the entry, then the text it points to.
    const uint32_t nameCount = U32(directory + 24);
    const uint32_t nameTable = U32(directory + 32);
    // More 4-byte entries than the file has bytes for cannot fit, so the count is refused before
    // looping.
    if (nameCount > bytes_.size / 4)
        Fail("the export directory claims " + std::to_string(nameCount) + " names");
    for (uint32_t i = 0; i < nameCount; ++i)
        names.push_back(TextAt(U32(Offset(nameTable + 4 * i))));
    return names;
}

void PeFile::Fail(const std::string& problem) const
{
    throw ResourceError(what_ + ": " + problem);
}

void PeFile::RequireWithinFile(const std::string& part, uint64_t offset, uint64_t size) const
{
    resources::RequireWithinFile(bytes_, what_, part, offset, size);
}

}  // namespace kestrow::resources
