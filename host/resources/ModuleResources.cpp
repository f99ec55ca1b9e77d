// Opening a module's resources on systems other than Windows: the module
// file is read whole and checked, and its resources come from the ELF section
// the build put them in; a compiled resource file is accepted as it is.
#include "resources/ModuleResources.h"

#include "resources/ElfFile.h"
#include "resources/ModuleFile.h"
#include "resources/ResFile.h"
#include "resources/ResourceError.h"

#include "files/InputFile.h"

#include <cstring>

#ifndef KESTROW_RESOURCE_SECTION
#define KESTROW_RESOURCE_SECTION ".kestrow_resources"
#endif

namespace kestrow::resources {

std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
    const files::InputFile file = files::ReadInputFile(path, files::kResourceFileLimit);
    if (!file.bytes) throw ResourceError(path + ": " + file.error);
    return std::vector<uint8_t>(file.bytes->begin(), file.bytes->end());
}

#ifndef _WIN32

std::unique_ptr<ModuleResources> OpenModuleResources(const std::string& path)
{
    const ModuleFile file = ReadModuleForResources(path);
    if (file.kind == ModuleFile::Kind::CompiledResources)
        return std::make_unique<ResFileResources>(ParseResFile(file.bytes, file.path));
    const ElfFile elf(file.bytes, file.path);
    const std::optional<ByteView> section = elf.Section(KESTROW_RESOURCE_SECTION);
    if (!section)
        throw ModuleFileError(file.path + ": the module carries no resources (no section " KESTROW_RESOURCE_SECTION ")");
    return std::make_unique<ResFileResources>(ParseResFile(*section, file.path + " resources"));
}

#endif

}  // namespace kestrow::resources
