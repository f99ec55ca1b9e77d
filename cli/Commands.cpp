/*
 * Keeps the fixed table of subcommands, in the order they are listed. Each entry pairs a name and
 * a one-line summary with the function that adds its options and callback to the command line.
 */
#include "Commands.h"

namespace kestrow::cli {

const std::vector<Command>& Commands()
{
    // This function-local static is built once, on the first call, and returned by reference, so
    // every caller shares one table for the life of the program.
    static const std::vector<Command> table = {
        {"play", "Run the plug-in once on a document with a descriptor built from ITEMs", AddPlayCommand},
        {"session", "Run the steps of FILE (- for standard input) in one module lifetime", AddSessionCommand},
        {"batch", "Play a recorded action on every image under some folders and save the results", AddBatchCommand},
        {"about", "Show the plug-in's About box (caller \"SP Interface\", selector \"About\")", AddAboutCommand},
        {"resources", "List what the module declares: properties, terminology, dialogs and icons", AddResourcesCommand},
        {"validate", "Check the module under faults, bad input and long sessions; report every violation",
         AddValidateCommand},
        {"help", "Describe the command, or one subcommand: kestrow help play", AddHelpCommand},
    };
    return table;
}

}  // namespace kestrow::cli
