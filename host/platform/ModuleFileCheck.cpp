// The one check of a module file before it is loaded, on every system.
#include "platform/Module.h"

#include "resources/ModuleFile.h"

namespace kestrow::host {

bool Module::CheckFile(const std::string& path, std::string& file, std::string& error)
{
    try {
        file = resources::ReadLoadableModule(path, KESTROW_ENTRY_POINT_NAME).path;
        return true;
    } catch (const resources::ModuleFileError& refused) {
        error = refused.what();
        return false;
    }
}

}  // namespace kestrow::host
