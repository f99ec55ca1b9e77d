// What kestrow serve is told on its command line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kestrow::serve {

struct ServeOptions {
    std::string folder = ".";           // the images a page may open
    int port = 8080;                    // 0: any free port
    std::string listen = "127.0.0.1";   // the address listened on
    std::string module;                 // empty: the module built with the command
    int maxSessions = 8;                // browser sessions at once
    int idleSeconds = 1800;             // a session unused this long ends
    int workerTimeout = 30;             // seconds an editor may take to answer
    uint64_t maxPixels = 100000000;     // larger images are refused from their header
    size_t maxUpload = 50 * 1024 * 1024;  // bytes an uploaded image may have
};

}  // namespace kestrow::serve
