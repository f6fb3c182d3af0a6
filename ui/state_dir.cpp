#include "ui/state_dir.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "ui/system_errors.h"

namespace abaquin {
namespace {

constexpr mode_t PrivateFolder = 0700;

// The folder the variable names, when it is set to an absolute path.
std::string absoluteFrom(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr || value[0] != '/') return {};
    return value;
}

// Makes `path` and the folders above it that are missing; the errno of the failure, or 0.
int makeFolders(const std::string& path) {
    struct stat found {};
    if (stat(path.c_str(), &found) == 0) return S_ISDIR(found.st_mode) ? 0 : ENOTDIR;
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
        if (const int error = makeFolders(path.substr(0, slash))) return error;
    }
    if (mkdir(path.c_str(), PrivateFolder) != 0 && errno != EEXIST) return errno;
    return 0;
}

}  // namespace

StateDir openStateDir() {
    std::string base = absoluteFrom("XDG_STATE_HOME");
    if (base.empty()) {
        const std::string home = absoluteFrom("HOME");
        if (home.empty()) return {{}, "le dossier personnel est inconnu (HOME n'est pas défini)"};
        base = home + "/.local/state";
    }
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    StateDir dir{base + "/abaquin", {}};
    if (const int error = makeFolders(dir.path)) {
        dir.failure = dir.path + " : " + frenchReason(error);
        dir.path.clear();
    }
    return dir;
}

}  // namespace abaquin
