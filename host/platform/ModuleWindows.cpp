/*
 * Loads a module on Windows in the same order as elsewhere. CheckFile reads and checks the file
 * and gives its resolved path. LoadLibraryA maps it, GetProcAddress finds the entry point, and the
 * resulting Module frees the library in its destructor.
 */
#include "platform/Module.h"

#include <windows.h>

namespace kestrow::host {

std::unique_ptr<Module> Module::Load(const std::string& path, std::string& error)
{
    std::string file;
    if (!CheckFile(path, file, error)) return nullptr;
    // A path from the root: the loader never searches for it.
    HMODULE library = LoadLibraryA(file.c_str());
    if (!library) {
        // The loader's numeric error code is appended, because no text is fetched for it.
        error = file + ": the loader refused it (error " + std::to_string(GetLastError()) + ")";
        return nullptr;
    }
    FARPROC symbol = GetProcAddress(library, KESTROW_ENTRY_POINT_NAME);
    if (!symbol) {
        error = file + ": the module does not export " KESTROW_ENTRY_POINT_NAME;
        FreeLibrary(library);
        return nullptr;
    }
    return std::unique_ptr<Module>(new Module(library, reinterpret_cast<PluginMainProc>(symbol), file));
}

Module::~Module() { FreeLibrary(static_cast<HMODULE>(library_)); }

const char* Module::FileSuffix() { return ".8li"; }

std::string ExecutablePath()
{
    char buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    // A result equal to the buffer size means the path was cut short, so an empty string is
    // returned rather than a partial path.
    if (length == 0 || length >= sizeof buffer) return {};
    return std::string(buffer, length);
}

}  // namespace kestrow::host
