// A loaded plug-in module and its entry point. The one class that differs
// between operating systems; its implementation is ModulePosix.cpp or
// ModuleWindows.cpp, with the check of the file before loading it in
// ModuleFileCheck.cpp.
#pragma once

#include "PluginMessage.h"

#include <memory>
#include <string>

namespace kestrow::host {

class Module {
public:
    // Checks the file at `path` (a bare name is a file in the current
    // folder), loads it and finds its entry point; null with one line,
    // "PATH: reason", in `error` when any of these fails.
    static std::unique_ptr<Module> Load(const std::string& path, std::string& error);
    // Checks the file at `path` without loading it: its path from the root in
    // `file`, or false with one line, "PATH: reason", in `error`.
    static bool CheckFile(const std::string& path, std::string& file, std::string& error);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    PlugStatus Main(const char* caller, const char* selector, void* message) const
    {
        return entry_(caller, selector, message);
    }
    const std::string& Path() const { return path_; }  // from the root

    // The file name suffix of modules on this system (".so", ".8li").
    static const char* FileSuffix();

private:
    Module(void* library, PluginMainProc entry, std::string path)
        : library_(library), entry_(entry), path_(std::move(path)) {}
    void* library_;
    PluginMainProc entry_;
    std::string path_;
};

// The full path of the running program, or empty when it cannot be found.
std::string ExecutablePath();

}  // namespace kestrow::host
