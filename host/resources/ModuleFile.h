// A module file checked before anything loads or reads it: a regular file of
// sane size whose headers, segments and sections lie within it, and, to be
// loaded, built for this process and exporting the entry point. A truncated,
// foreign or odd file is refused with one line saying why, instead of being
// handed to the system loader, which may crash or hang on it.
#pragma once

#include "files/InputFile.h"
#include "resources/ResourceError.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kestrow::resources {

// The largest module file the host reads; the module itself is a few hundred kilobytes.
constexpr size_t kModuleFileSizeLimit = files::kResourceFileLimit;

// The file itself is not a module the host can use. The text is one line,
// "PATH: reason", with the path as resolved.
class ModuleFileError : public ResourceError {
public:
    using ResourceError::ResourceError;
};

struct ModuleFile {
    enum class Kind { Elf, Pe, CompiledResources };
    std::string path;  // as ResolveModulePath gives it
    Kind kind = Kind::Elf;
    std::vector<uint8_t> bytes;
};

// The path a module is loaded from: a path from the root as it is, any other
// made absolute from the current folder, so that a bare file name is the file
// there and never one on the library search path.
std::string ResolveModulePath(const std::string& path);

// For loading: a shared object of this system's format (ELF; PE on Windows)
// with this process's word size and machine that exports `entryPoint`.
// Throws ModuleFileError.
ModuleFile ReadLoadableModule(const std::string& path, const std::string& entryPoint);

// For reading resources: a module of this system's format for any machine,
// or a compiled resource file. Throws ModuleFileError.
ModuleFile ReadModuleForResources(const std::string& path);

}  // namespace kestrow::resources
