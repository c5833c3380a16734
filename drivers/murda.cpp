#include "drivers/murda.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "platform/names.h"

namespace drivers {

namespace {

void write_nowdir(platform::Console& console) {
    platform::TextFile f;
    f.open("NOWDIR.BAT", platform::FileStatus::unknown);
    // The whole directory on one line: a cut one would name another directory.
    f.put_record("SET NOWDIR=" + std::filesystem::current_path().string());
    f.close(platform::Disposition::keep);
    console.put_record(" File=NOWDIR.BAT created");
}

// The absolute directory the path names (after the name rules), or empty.
std::string directory_of(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::canonical(platform::existing_name(path), ec);
    if (ec || !std::filesystem::is_directory(dir, ec) || ::access(dir.c_str(), X_OK) != 0) return {};
    const std::string s = dir.string();
    // The function reads back one line.
    return s.find('\n') == std::string::npos ? s : std::string();
}

}  // namespace

int MURDA(platform::Console& console, std::string_view command_tail, const std::optional<std::string>& hand_back) {
    std::string rest(command_tail);
    if (rest.starts_with(' ')) rest.erase(0, 1);
    // This system has no drives: a drive letter is dropped, as in every file name.
    if (rest.size() >= 2 && rest[1] == ':') rest.erase(0, 2);
    while (!rest.empty() && rest.back() == ' ') rest.pop_back();
    if (rest.empty()) {
        write_nowdir(console);
        return 0;
    }
    if (!hand_back || hand_back->empty()) {
        console.put_record(" MURDA cannot change the directory of the shell that started it.");
        console.put_record(" Load the MURDA function first:  . murda.sh   then   MURDA " + rest);
        return 2;
    }
    const std::string dir = directory_of(rest);
    if (dir.empty()) {
        console.put_record(" Invalid directory - " + rest);
        return 2;
    }
    platform::ByteFile f;
    f.open(*hand_back, platform::FileStatus::existing);
    f.write(dir.data(), dir.size());
    f.put('\n');
    f.truncate();
    f.close(platform::Disposition::keep);
    return 0;
}

}  // namespace drivers
