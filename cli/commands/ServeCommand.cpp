// kestrow serve: the editor in a browser, for the images of one folder.
#include "Commands.h"
#include "RunSupport.h"

#ifdef KESTROW_HAVE_SERVE
#include "serve/Server.h"
#endif

#include <iostream>
#include <memory>

namespace kestrow::cli {

#ifdef KESTROW_HAVE_SERVE

// ServeOptions is shared between the option bindings and the callback, so it outlives this
// function. capture_default_str shows its initial values in the help text.
void AddServeCommand(CLI::App& command, int& exitStatus)
{
    auto options = std::make_shared<serve::ServeOptions>();
    command.add_option("folder", options->folder, "The folder whose images the page may open (default: .)");
    // Range checks reject out-of-range values at parse time, before the server starts.
    command.add_option("--port", options->port, "The port to listen on; 0 picks a free one")
        ->capture_default_str()
        ->check(CLI::Range(0, 65535));
    command.add_option("--listen", options->listen, "The address to listen on (anything but loopback is warned about)")
        ->capture_default_str();
    AddModuleOption(command, options->module);
    command.add_option("--max-sessions", options->maxSessions, "Browser sessions at once")
        ->capture_default_str()
        ->check(CLI::Range(1, 64));
    command.add_option("--idle", options->idleSeconds, "Seconds after which an unused session ends")
        ->capture_default_str()
        ->check(CLI::Range(1, 7 * 24 * 3600));
    command.add_option("--worker-timeout", options->workerTimeout,
                       "Seconds a session's editor may take to answer before it is stopped")
        ->capture_default_str()
        ->check(CLI::Range(1, 3600));
    command.add_option("--max-pixels", options->maxPixels, "Refuse images with more pixels than this")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    command.add_option("--max-upload", options->maxUpload, "Refuse uploaded images of more bytes than this")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    // The exit status is whatever RunServer returns; it is given both standard streams for its
    // output.
    command.callback([options, &exitStatus] { exitStatus = serve::RunServer(*options, std::cout, std::cerr); });
}

#else

// In a build without the server, allow_extras keeps any arguments from being refused at parse
// time. Running the command then always fails with a usage error that says how to build the server
// in.
void AddServeCommand(CLI::App& command, int&)
{
    command.allow_extras();
    command.callback([] {
        throw UsageError("serve: this kestrow was built without the server (KESTROW_SERVE: libcpp-httplib-dev and "
                         "documents with pixels)");
    });
}

#endif

}  // namespace kestrow::cli
