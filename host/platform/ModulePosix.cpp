/*
 * Loads a module on POSIX systems. Load first passes the path to CheckFile, which reads and checks
 * the file and yields its resolved path. That path is opened with dlopen, and the entry point is
 * found with dlsym. The handle and entry function go to a Module, whose destructor closes the
 * handle.
 */
#include "platform/Module.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace kestrow::host {

std::unique_ptr<Module> Module::Load(const std::string& path, std::string& error)
{
    std::string file;
    if (!CheckFile(path, file, error)) return nullptr;
    // Clears any pending loader error, so the dlerror call after a failed dlopen reports this load
    // and not an earlier one.
    dlerror();
    // A path from the root: dlopen never searches the library path for it.
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        error = reason ? reason : file + ": the loader refused it";
        return nullptr;
    }
    void* symbol = dlsym(library, KESTROW_ENTRY_POINT_NAME);
    if (!symbol) {
        error = file + ": the module does not export " KESTROW_ENTRY_POINT_NAME;
        // No Module owns the handle yet, so it is closed here before returning null.
        dlclose(library);
        return nullptr;
    }
    return std::unique_ptr<Module>(new Module(library, reinterpret_cast<PluginMainProc>(symbol), file));
}

Module::~Module() { dlclose(library_); }

const char* Module::FileSuffix() { return ".so"; }

std::string ExecutablePath()
{
    char buffer[PATH_MAX];
    // One byte is kept back in the buffer, and readlink writes no terminator, so the string is
    // built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return {};
    return std::string(buffer, static_cast<size_t>(length));
}

}  // namespace kestrow::host
