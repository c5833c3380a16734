/*
 * Turns file names written with drive letters, backslashes and padding into local paths, and finds
 * existing files whose names differ only in case. local_name() is pure text work; existing_name()
 * starts from its result and consults the file system, reading a directory only for a path
 * component that is missing as spelled. The directory functions build and test prefixes that are
 * joined to names without adding a separator.
 */
#include "platform/names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace platform {

std::string_view trim_right(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

namespace {

bool present(const std::string& path) {
    struct stat st;
    // lstat does not follow links, so a symbolic link counts as present even when its target is
    // gone.
    return ::lstat(path.c_str(), &st) == 0;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values, which a plain char above 127 can have; hence
        // the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The entry of `dir` whose name equals `leaf` apart from case; the first in
// sorted order when several do, so the choice does not depend on the directory order.
std::string case_match(const std::string& dir, std::string_view leaf) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return {};
    std::vector<std::string> hits;
    while (const dirent* e = ::readdir(d)) {
        if (same_ignoring_case(e->d_name, leaf)) hits.emplace_back(e->d_name);
    }
    ::closedir(d);
    if (hits.empty()) return {};
    return *std::min_element(hits.begin(), hits.end());
}

}  // namespace

std::string local_name(std::string_view name) {
    name = trim_right(name);
    // "C:\A" becomes "/A", "C:A" becomes "A", and "C:" alone becomes empty.
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) name.remove_prefix(2);
    std::string s(name);
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

std::string existing_name(std::string_view name) {
    const std::string local = local_name(name);
    if (local.empty() || present(local)) return local;
    // Walk the path, replacing each missing component by its case-insensitive match.
    std::string built;
    std::size_t start = 0;
    if (local[0] == '/') {
        built = "/";
        start = 1;
    }
    // The test includes local.size() so that a trailing slash gives one last empty part and is
    // kept. For "DATA/RUN5.INT" built grows from "data" over "data/" to "data/run5.int".
    while (start <= local.size()) {
        std::size_t slash = local.find('/', start);
        if (slash == std::string::npos) slash = local.size();
        const std::string_view part(local.data() + start, slash - start);
        std::string candidate = built + std::string(part);
        if (!part.empty() && part != "." && part != ".." && !present(candidate)) {
            const std::string hit = case_match(built, part);
            // One unmatched component discards the matches made so far: the caller gets the local
            // name as spelled, not a mixture.
            if (hit.empty()) return local;
            candidate = built + hit;
        }
        built = candidate;
        if (slash == local.size()) break;
        built += '/';
        start = slash + 1;
    }
    return built;
}

std::string prefixed_name(std::string_view directory, std::string_view name) {
    std::string s(trim_right(directory));
    // Only the directory loses its padding; trailing blanks of the name stay until local_name()
    // removes them.
    s += name;
    return s;
}

std::string directory_prefix(std::string_view directory) {
    std::string s(trim_right(directory));
    if (!s.empty() && s.back() != '/' && s.back() != '\\' && s.back() != ':') s += '/';
    return s;
}

bool directory_exists(std::string_view prefix) {
    if (trim_right(prefix).empty()) return true;
    std::string dir = existing_name(prefix);
    if (dir.empty()) return true;  // a bare drive letter: the current directory
    struct stat st;
    // stat follows links, so a link to a directory counts as one.
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace platform
