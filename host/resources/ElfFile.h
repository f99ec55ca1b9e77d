// The parts of an ELF shared object the host reads without loading it: its
// header and segments (to check a module before it is loaded), a section by
// name (the module's compiled resources) and the symbols the module exports.
#pragma once

#include "resources/ByteReader.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrow::resources {

struct ExportedSymbol {
    std::string name;
    bool isFunction = false;
};

// One entry of the program header table.
struct ElfSegment {
    uint32_t type = 0;
    uint64_t offset = 0;
    uint64_t fileSize = 0;
};

// What a file is built for, read from the start of its header alone.
struct ElfIdentity {
    bool is64 = false;
    uint16_t machine = 0;
};

constexpr uint16_t kElfTypeSharedObject = 3;
constexpr uint32_t kElfSegmentLoad = 1;
constexpr uint32_t kElfSegmentDynamic = 2;

class ElfFile {
public:
    // Reads the file's header, program header table and section table.
    // Throws ResourceError for a file that is not a little-endian ELF file, or
    // that ends before its header, its tables, a loadable or dynamic segment
    // or the contents of a section do: the text says which and where. The
    // bytes must outlive the ElfFile.
    ElfFile(ByteView bytes, std::string what);

    static bool LooksLikeElf(ByteView bytes);
    // The word size and machine, before anything else is read; nothing for a
    // file too short to tell or of an unknown class.
    static std::optional<ElfIdentity> Identify(ByteView bytes);

    bool Is64() const { return is64_; }
    uint16_t Type() const { return type_; }
    uint16_t Machine() const { return machine_; }
    const std::vector<ElfSegment>& Segments() const { return segments_; }
    bool HasSectionTable() const { return !sections_.empty(); }

    // The contents of the first section with that name, or nothing.
    std::optional<ByteView> Section(const std::string& name) const;
    // The defined global and weak symbols of the dynamic symbol table with
    // default visibility: what another program can look up in the module.
    std::vector<ExportedSymbol> ExportedSymbols() const;

private:
    struct SectionHeader {
        uint32_t name = 0;
        uint32_t type = 0;
        uint64_t offset = 0;
        uint64_t size = 0;
        uint32_t link = 0;
        uint64_t entrySize = 0;
    };

    ByteView Contents(const SectionHeader& section) const;
    std::string SectionName(const SectionHeader& section) const;

    void ReadSegments(uint64_t offset, uint16_t entrySize, uint16_t count);
    void ReadSections(uint64_t offset, uint16_t entrySize, uint64_t count, uint32_t namesIndex);
    SectionHeader ReadSectionHeader(uint64_t offset, uint16_t entrySize, uint64_t index) const;
    // Throws unless the `size` bytes at `offset` lie within the file.
    void RequireWithinFile(const std::string& part, uint64_t offset, uint64_t size) const;

    ByteView bytes_;
    std::string what_;
    bool is64_ = false;
    uint16_t type_ = 0;
    uint16_t machine_ = 0;
    std::vector<ElfSegment> segments_;
    std::vector<SectionHeader> sections_;
    uint32_t namesIndex_ = 0;
};

}  // namespace kestrow::resources
