// What the module tests check in a 32-bit Windows module (PE file): the
// header fields and export names the host's PE reader gives, and the import
// names and the resource tree read here. Portable: it reads the file's bytes
// and runs on any system.
#pragma once

#include "resources/PeFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kestrow::pe {

// A resource type or name: a number, or a text when `text` is not empty.
struct ResourceKey {
    uint16_t number = 0;
    std::u16string text;

    bool operator==(const ResourceKey& other) const { return number == other.number && text == other.text; }
    bool operator<(const ResourceKey& other) const;
};

// One resource: its place in the tree and its bytes.
struct Resource {
    ResourceKey type;
    ResourceKey name;
    uint16_t language = 0;
    std::vector<uint8_t> bytes;
};

std::string Describe(const Resource& resource);

class PeImage {
public:
    // Reads the file; throws std::runtime_error naming what is wrong.
    static PeImage Read(const std::string& path);

    uint16_t Machine() const { return machine_; }
    uint16_t Characteristics() const { return characteristics_; }
    uint16_t OptionalHeaderMagic() const { return optionalMagic_; }
    // Number of entries in the export address table (named or not).
    uint32_t ExportedFunctionCount() const { return exportedFunctionCount_; }
    const std::vector<std::string>& ExportNames() const { return exportNames_; }
    // The DLLs named by the import and the delay-load import tables.
    const std::vector<std::string>& ImportedDlls() const { return importedDlls_; }
    const std::vector<Resource>& Resources() const { return resources_; }
    uint64_t FileSize() const { return fileSize_; }

private:
    PeImage() = default;
    void ReadImports(const resources::PeFile& pe, uint32_t rva, uint32_t nameField, uint32_t entrySize);
    void ReadResourceDirectory(const resources::PeFile& pe, uint32_t base, uint32_t offset, int depth, Resource path);
    ResourceKey ReadResourceKey(const resources::PeFile& pe, uint32_t base, uint32_t id) const;

    uint16_t machine_ = 0, characteristics_ = 0, optionalMagic_ = 0;
    uint32_t exportedFunctionCount_ = 0;
    std::vector<std::string> exportNames_, importedDlls_;
    std::vector<Resource> resources_;
    uint64_t fileSize_ = 0;
};

// The resources of a compiled resource file (.res), as the resource
// compiler wrote them; throws std::runtime_error on a malformed file.
std::vector<Resource> ReadResFile(const std::string& path);

// Standard resource types.
constexpr uint16_t kTypeIcon = 3, kTypeDialog = 5, kTypeGroupIcon = 14;
constexpr uint16_t kMachineI386 = resources::kPeMachineI386;
constexpr uint16_t kCharacteristicDll = resources::kPeCharacteristicDll;
constexpr uint16_t kOptionalMagicPe32 = resources::kPeOptionalMagic32;

}  // namespace kestrow::pe
