/*
 * Turns the names a page sends into real paths under the served folder's resolved root, and lists
 * the images found there. Resolve first checks the name's text (empty, NUL, too long, absolute,
 * any ".." part). It then follows links with realpath and demands a regular file strictly under
 * root_. ImageNames and DistinctImageNames keep only the names Resolve accepts. Output and
 * BatchFolder take plain names only and follow no link: with lstat they refuse a path that already
 * exists as anything but the wanted type.
 */
#include "serve/ImageFolder.h"

#include "BatchPlan.h"
#include "image/ImageSave.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>

namespace kestrow::serve {
namespace {

// One name at the folder's top level: no folder part, not hidden (nor "."
// or ".."), no longer than a file name may be.
bool IsPlainName(const std::string& name)
{
    // The three-argument string keeps the NUL in the set, which a bare literal would cut off.
    // NAME_MAX bounds one path part, and the leading-dot test also refuses "." and "..".
    return !name.empty() && name.size() <= NAME_MAX && name[0] != '.' &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// Something is at `path` (a link not followed) and is not of `type` (S_IFREG, S_IFDIR).
bool IsThereAsOtherThan(const std::string& path, mode_t type)
{
    struct stat info;
    // lstat fails when nothing is there, so a missing path passes; a symbolic link reports
    // S_IFLNK, which differs from both S_IFREG and S_IFDIR, so an existing link is refused.
    return ::lstat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) != type;
}

ImageFolder::Resolution Refused(std::string reason)
{
    ImageFolder::Resolution refused;
    refused.error = std::move(reason);
    return refused;
}

std::optional<std::string> RealPath(const std::string& path)
{
    // realpath with a null buffer returns a malloc'd string, freed here by the unique_ptr; it
    // fails when any part of the path is missing, which callers take as no such file.
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    if (!real) return std::nullopt;
    return std::string(real.get());
}

bool IsInside(const std::string& path, const std::string& root)
{
    // The path must be strictly longer than root and continue with a slash, so "/srv/imgx" is not
    // inside "/srv/img", nor is root itself. Example: root "/srv/img" (8 characters) and
    // "/srv/img/a.png" (14): the prefix matches and path[8] is '/'. When root is "/", any other
    // path counts.
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
           (root == "/" || path[root.size()] == '/');
}

}  // namespace

ImageFolder::ImageFolder(const std::string& path)
{
    // The root is stored resolved so that IsInside compares it with other resolved paths; stat
    // checks the type of what the links led to.
    const auto real = RealPath(path);
    struct stat info;
    if (!real || ::stat(real->c_str(), &info) != 0)
        throw std::runtime_error(path + ": " + std::strerror(errno));
    if (!S_ISDIR(info.st_mode)) throw std::runtime_error(path + " is not a folder");
    root_ = *real;
}

std::vector<std::string> ImageFolder::ImageNames() const
{
    std::vector<std::string> names;
    std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(root_.c_str()), &::closedir);
    if (!folder) return names;
    while (const dirent* entry = ::readdir(folder.get())) {
        const std::string name = entry->d_name;
        // Hidden names and names without an image extension are skipped; Resolve then drops links
        // that lead outside and anything not a regular file.
        if (name.empty() || name[0] == '.' || !cli::IsImageName(name)) continue;
        if (Resolve(name).path) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

ImageFolder::Resolution ImageFolder::Resolve(const std::string& name) const
{
    Resolution refused;
    std::string& error = refused.error;
    if (name.empty()) {
        error = "no image name given";
        return refused;
    }
    if (name.find('\0') != std::string::npos || name.size() > PATH_MAX) {
        error = "not a file name";
        return refused;
    }
    if (name[0] == '/' || name[0] == '\\') {
        error = "absolute paths are refused: name a file inside the folder";
        return refused;
    }
    size_t start = 0;
    // Splits on both slash kinds and refuses any part exactly "..". For "a/.." the parts are "a"
    // then "..", and the second is refused; "..a" passes because the part must be two characters
    // long.
    while (start <= name.size()) {
        const size_t end = std::min(name.find_first_of("/\\", start), name.size());
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) {
            error = "\"..\" is refused: name a file inside the folder";
            return refused;
        }
        start = end + 1;
    }
    const auto real = RealPath(root_ + "/" + name);
    if (!real) {
        error = "no such image in the folder";
        refused.missing = true;
        return refused;
    }
    // Checked on the resolved path, so a link inside the folder that leads out is refused although
    // the name passed every text check.
    if (!IsInside(*real, root_)) {
        error = "the name leads outside the folder";
        return refused;
    }
    struct stat info;
    if (::stat(real->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "not a regular file";
        refused.missing = true;
        return refused;
    }
    return Resolution{real, "", false};
}

ImageFolder::Resolution ImageFolder::Output(const std::string& name) const
{
    if (!IsPlainName(name)) return Refused("save under a plain file name, without a folder (such as photo-wide.png)");
    if (host::SaveFormatOf(name).empty()) return Refused("the name must end in .png, .jpg, .jpeg, .tif, .tiff or .webp");
    const std::string path = root_ + "/" + name;
    if (IsThereAsOtherThan(path, S_IFREG))
        return Refused(name + " is there and is not a regular file (a link, a folder or a device)");
    return Resolution{path, "", false};
}

ImageFolder::Resolution ImageFolder::BatchFolder(const std::string& name) const
{
    if (!IsPlainName(name))
        return Refused("name the batch's folder with one plain name inside the served folder (such as kestrow)");
    const std::string path = root_ + "/" + name;
    if (IsThereAsOtherThan(path, S_IFDIR))
        return Refused(name + " is there and is not a folder (a file, a link or a device)");
    return Resolution{path, "", false};
}

std::vector<std::string> ImageFolder::DistinctImageNames() const
{
    // Each file once, by its real path: a link inside the folder gives way
    // to the name of the file it leads to.
    std::map<std::string, std::string> nameOfFile;
    for (const std::string& name : ImageNames()) {
        const Resolution file = Resolve(name);
        if (!file.path) continue;
        // Keyed by real path. A later name for a file already seen replaces the kept one only when
        // root_ + "/" + name is itself the real path, that is when the name is the file and not a
        // link to it.
        const auto [named, added] = nameOfFile.emplace(*file.path, name);
        if (!added && *file.path == root_ + "/" + name) named->second = name;
    }
    std::vector<std::string> names;
    for (const auto& [file, name] : nameOfFile) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace kestrow::serve
