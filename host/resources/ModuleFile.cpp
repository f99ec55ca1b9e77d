// Checking a module file before it is loaded or its resources are read: the
// file as a file first (regular, not empty, not huge), then its format with
// the ELF and PE readers, whose checks put every table, segment and section
// within the file.
#include "resources/ModuleFile.h"

#include "resources/ElfFile.h"
#include "resources/PeFile.h"
#include "resources/ResFile.h"

#include "files/InputFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace kestrow::resources {
namespace {

namespace fs = std::filesystem;

// What this process is built for: what a module must be built for to be loaded.
#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif
constexpr bool kIs64 = sizeof(void*) == 8;
#if defined(__x86_64__) || defined(_M_X64)
constexpr uint16_t kElfMachine = 62;
constexpr uint16_t kPeMachine = kPeMachineAmd64;
#elif defined(__i386__) || defined(_M_IX86)
constexpr uint16_t kElfMachine = 3;
constexpr uint16_t kPeMachine = kPeMachineI386;
#elif defined(__aarch64__) || defined(_M_ARM64)
constexpr uint16_t kElfMachine = 183;
constexpr uint16_t kPeMachine = kPeMachineArm64;
#else
constexpr uint16_t kElfMachine = 0;  // not checked
constexpr uint16_t kPeMachine = 0;
#endif

[[noreturn]] void Refuse(const std::string& path, const std::string& reason)
{
    throw ModuleFileError(path + ": " + reason);
}

std::string ElfMachineName(uint16_t machine)
{
    switch (machine) {
    case 3: return "x86";
    case 40: return "ARM";
    case 62: return "x86-64";
    case 183: return "AArch64";
    case 243: return "RISC-V";
    default: return "machine " + std::to_string(machine);
    }
}

std::string PeMachineName(uint16_t machine)
{
    switch (machine) {
    case kPeMachineI386: return "x86";
    case kPeMachineAmd64: return "x86-64";
    case kPeMachineArm64: return "ARM64";
    default: return "machine " + std::to_string(machine);
    }
}

// The whole file, read as every file the editor is given: a regular file of
// at most the size a module may have.
std::vector<uint8_t> ReadRegularFile(const std::string& path)
{
    // "-" reads standard input elsewhere; a module is always a file.
    if (path == "-") Refuse(path, "a module is read from a file, not from standard input");
    const files::InputFile file = files::ReadInputFile(path, kModuleFileSizeLimit);
    if (!file.bytes) Refuse(path, file.error);
    if (file.bytes->empty()) Refuse(path, "the file is empty");
    return std::vector<uint8_t>(file.bytes->begin(), file.bytes->end());
}

// The format checks of the readers, with their text as the reason.
template <class Reader>
Reader ReadFormat(const std::vector<uint8_t>& bytes, const std::string& path)
{
    try {
        return Reader(bytes, path);
    } catch (const ModuleFileError&) {
        throw;
    } catch (const ResourceError& error) {
        throw ModuleFileError(error.what());
    }
}

std::string ElfTypeName(uint16_t type)
{
    switch (type) {
    case 1: return "a relocatable object file";
    case 2: return "an executable";
    case 4: return "a core dump";
    default: return "of ELF type " + std::to_string(type);
    }
}

void CheckLoadableElf(const std::vector<uint8_t>& bytes, const std::string& path, const std::string& entryPoint)
{
    // What the module is built for first: a foreign module need not be read further.
    if (const std::optional<ElfIdentity> identity = ElfFile::Identify(bytes)) {
        if (identity->is64 != kIs64)
            Refuse(path, std::string("a ") + (identity->is64 ? "64" : "32") + "-bit module; this kestrow loads " +
                             (kIs64 ? "64" : "32") + "-bit modules");
        if (kElfMachine != 0 && identity->machine != kElfMachine)
            Refuse(path, "a module for " + ElfMachineName(identity->machine) + "; this kestrow loads modules for " +
                             ElfMachineName(kElfMachine));
    }
    const ElfFile elf = ReadFormat<ElfFile>(bytes, path);
    if (elf.Type() != kElfTypeSharedObject)
        Refuse(path, "not a shared object but " + ElfTypeName(elf.Type()));
    const auto& segments = elf.Segments();
    const auto ofType = [&](uint32_t type) {
        return std::any_of(segments.begin(), segments.end(), [&](const ElfSegment& s) { return s.type == type; });
    };
    if (!ofType(kElfSegmentLoad))
        Refuse(path, "the module has no loadable segment");
    if (!ofType(kElfSegmentDynamic))
        Refuse(path, "the module has no dynamic segment");
    // Without a section table the symbols cannot be listed here; the loader still looks.
    if (!elf.HasSectionTable())
        return;
    std::vector<ExportedSymbol> symbols;
    try {
        symbols = elf.ExportedSymbols();
    } catch (const ResourceError& error) {
        throw ModuleFileError(error.what());
    }
    const bool exported = std::any_of(symbols.begin(), symbols.end(), [&](const ExportedSymbol& symbol) {
        return symbol.name == entryPoint && symbol.isFunction;
    });
    if (!exported)
        Refuse(path, "the module does not export " + entryPoint);
}

void CheckLoadablePe(const std::vector<uint8_t>& bytes, const std::string& path, const std::string& entryPoint)
{
    // What the module is built for first: a foreign module need not be read further.
    if (const std::optional<PeIdentity> identity = PeFile::Identify(bytes)) {
        if (identity->is64 != kIs64)
            Refuse(path, std::string("a ") + (identity->is64 ? "64" : "32") + "-bit module; this kestrow loads " +
                             (kIs64 ? "64" : "32") + "-bit modules");
        if (kPeMachine != 0 && identity->machine != kPeMachine)
            Refuse(path, "a module for " + PeMachineName(identity->machine) + "; this kestrow loads modules for " +
                             PeMachineName(kPeMachine));
    }
    const PeFile pe = ReadFormat<PeFile>(bytes, path);
    if ((pe.Characteristics() & kPeCharacteristicDll) == 0)
        Refuse(path, "not a DLL but a program");
    std::vector<std::string> names;
    try {
        names = pe.ExportNames();
    } catch (const ResourceError& error) {
        throw ModuleFileError(error.what());
    }
    if (std::find(names.begin(), names.end(), entryPoint) == names.end())
        Refuse(path, "the module does not export " + entryPoint);
}

}  // namespace

std::string ResolveModulePath(const std::string& path)
{
    // A path from the root is kept as written (on Windows it may lack the drive).
    if (fs::path(path).has_root_directory())
        return path;
    std::string relative = path;
    while (relative.size() > 2 && relative[0] == '.' && (relative[1] == '/' || relative[1] == '\\'))
        relative.erase(0, 2);
    std::error_code error;
    const fs::path absolute = fs::absolute(fs::path(relative), error);
    return error ? path : absolute.string();
}

ModuleFile ReadLoadableModule(const std::string& path, const std::string& entryPoint)
{
    ModuleFile file;
    file.path = ResolveModulePath(path);
    file.bytes = ReadRegularFile(file.path);
    if (LooksLikeResFile(file.bytes))
        Refuse(file.path, "a compiled resource file, not a module");
    if (kWindows) {
        if (ElfFile::LooksLikeElf(file.bytes))
            Refuse(file.path, "a Linux module (ELF file); this kestrow loads Windows modules");
        if (!PeFile::LooksLikePe(file.bytes))
            Refuse(file.path, "not a module: the file does not start with a DOS header");
        file.kind = ModuleFile::Kind::Pe;
        CheckLoadablePe(file.bytes, file.path, entryPoint);
    } else {
        if (PeFile::LooksLikePe(file.bytes))
            Refuse(file.path, "a Windows module (PE file); this kestrow loads ELF shared objects");
        if (!ElfFile::LooksLikeElf(file.bytes))
            Refuse(file.path, "not a module: the file does not start with an ELF header");
        file.kind = ModuleFile::Kind::Elf;
        CheckLoadableElf(file.bytes, file.path, entryPoint);
    }
    return file;
}

ModuleFile ReadModuleForResources(const std::string& path)
{
    ModuleFile file;
    file.path = ResolveModulePath(path);
    file.bytes = ReadRegularFile(file.path);
    if (LooksLikeResFile(file.bytes)) {
        file.kind = ModuleFile::Kind::CompiledResources;
    } else if (kWindows) {
        if (ElfFile::LooksLikeElf(file.bytes))
            Refuse(file.path, "a Linux module; its resources are read from its file on Linux");
        if (!PeFile::LooksLikePe(file.bytes))
            Refuse(file.path, "neither a module nor a compiled resource file");
        file.kind = ModuleFile::Kind::Pe;
        ReadFormat<PeFile>(file.bytes, file.path);
    } else {
        if (PeFile::LooksLikePe(file.bytes))
            Refuse(file.path, "a Windows module; its resources are read through the Windows loader");
        if (!ElfFile::LooksLikeElf(file.bytes))
            Refuse(file.path, "neither a module nor a compiled resource file");
        file.kind = ModuleFile::Kind::Elf;
        ReadFormat<ElfFile>(file.bytes, file.path);
    }
    return file;
}

}  // namespace kestrow::resources
