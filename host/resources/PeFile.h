// The parts of a Windows module (a PE file) the host reads without loading
// it: the headers, the section table, the data directories and the names the
// module exports. Portable: it reads the file's bytes on any system.
#pragma once

#include "resources/ByteReader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrow::resources {

constexpr uint16_t kPeMachineI386 = 0x14c;
constexpr uint16_t kPeMachineAmd64 = 0x8664;
constexpr uint16_t kPeMachineArm64 = 0xAA64;
constexpr uint16_t kPeCharacteristicDll = 0x2000;
constexpr uint16_t kPeOptionalMagic32 = 0x10b;
constexpr uint16_t kPeOptionalMagic64 = 0x20b;

// Indexes of the optional header's data directories.
constexpr uint32_t kPeExportDirectory = 0, kPeImportDirectory = 1, kPeResourceDirectory = 2,
                   kPeDelayImportDirectory = 13;

// What a module is built for, read from its first headers alone.
struct PeIdentity {
    bool is64 = false;  // a PE32+ optional header
    uint16_t machine = 0;
};

class PeFile {
public:
    // Reads the headers and the section table. Throws ResourceError for a
    // file that is not a PE file, or that ends before its headers, its
    // section table or the raw data of a section do: the text says which
    // and where. The bytes must outlive the PeFile.
    PeFile(ByteView bytes, std::string what);

    static bool LooksLikePe(ByteView bytes);
    // The word size and machine, before anything else is read; nothing for a
    // file too short to tell or without the PE signature.
    static std::optional<PeIdentity> Identify(ByteView bytes);

    uint16_t Machine() const { return machine_; }
    uint16_t Characteristics() const { return characteristics_; }
    uint16_t OptionalHeaderMagic() const { return optionalMagic_; }
    // The address of a data directory, 0 when the module has none.
    uint32_t DirectoryAddress(uint32_t index) const;

    // The file offset of an address in the image; throws when no section's
    // raw data holds it.
    uint32_t Offset(uint32_t address) const;
    uint16_t U16(uint64_t offset) const;
    uint32_t U32(uint64_t offset) const;
    // The zero-terminated text at an address in the image.
    std::string TextAt(uint32_t address) const;

    // The export directory: how many functions it holds, named or not, and
    // their names.
    uint32_t ExportedFunctionCount() const;
    std::vector<std::string> ExportNames() const;

    ByteView Bytes() const { return bytes_; }
    uint64_t Size() const { return bytes_.size; }

private:
    struct Section {
        uint32_t virtualAddress, virtualSize, rawOffset, rawSize;
    };

    [[noreturn]] void Fail(const std::string& problem) const;
    void RequireWithinFile(const std::string& part, uint64_t offset, uint64_t size) const;

    ByteView bytes_;
    std::string what_;
    std::vector<Section> sections_;
    std::vector<uint32_t> directories_;
    uint16_t machine_ = 0, characteristics_ = 0, optionalMagic_ = 0;
};

}  // namespace kestrow::resources
