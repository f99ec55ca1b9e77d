/*
 * Reads the ITEM terminology of a module file and reports what checking the ITEMs found.
 * ReadModuleTerms opens the module's resources and follows the plug-in property list to the event
 * terminology it names. Every ResourceError becomes the reason there is nothing to check against,
 * not an exception. ReportItemChecks then either prints all findings as warnings or, under
 * --strict, throws.
 */
#include "ItemChecks.h"

#include "RunSupport.h"

#include "resources/EventTerminology.h"
#include "resources/ModuleResources.h"
#include "resources/PropertyList.h"
#include "resources/ResourceError.h"

#include <ostream>

namespace kestrow::cli {

namespace res = kestrow::resources;

ModuleTerms ReadModuleTerms(const std::string& path)
{
    try {
        const std::unique_ptr<res::ModuleResources> module = res::OpenModuleResources(path);
        const res::PluginProperties plugin = res::ReadPluginProperties(*module);
        // A readable module that names no terminology is not an error: the ITEMs are simply left
        // unchecked.
        if (!plugin.terminology) return {std::nullopt, "the module's property list names no scripting terminology"};
        return {ItemTerms(res::ReadEventTerminology(*module, *plugin.terminology)), ""};
    } catch (const res::ResourceError& error) {
        return {std::nullopt, error.what()};
    }
}

void AddStrictOption(CLI::App& command, bool& strict)
{
    command.add_flag("--strict", strict,
                     "Refuse ITEMs the module's terminology does not declare (and ITEMs it cannot check) "
                     "instead of warning");
}

void ReportItemChecks(const ModuleTerms& terms, bool itemsGiven, const std::vector<std::string>& warnings,
                      bool strict, std::ostream& err)
{
    std::vector<std::string> lines;
    // The "cannot be checked" line appears only when ITEMs were given, and it comes first.
    if (itemsGiven && !terms.Get()) lines.push_back("ITEMs cannot be checked: " + terms.missing);
    lines.insert(lines.end(), warnings.begin(), warnings.end());
    // Nothing is printed before throwing, so under --strict only the first finding is shown.
    if (strict && !lines.empty()) throw UsageError(lines.front() + " (--strict)");
    for (const std::string& line : lines) err << "kestrow: warning: " << line << "\n";
}

}  // namespace kestrow::cli
