// The static page the server hands a browser: HTML, CSS and JavaScript
// compiled into the command from cli/serve/page.
#pragma once

#include <string>
#include <vector>

namespace kestrow::serve {

struct PageFile {
    const char* path;     // "/index.html"
    const char* content;
};

const std::vector<PageFile>& PageFiles();

}  // namespace kestrow::serve
