#pragma once
// How the programs' file names become paths on this system.
//
//   std::string p = platform::local_name("C:\\CALCS\\CALC.PRM");   // "/CALCS/CALC.PRM"
//   std::string r = platform::existing_name("RUN5.INT");           // "run5.int" when only that exists
//   std::string f = platform::prefixed_name(tmpdir, "ABSQY.TMP");  // directory prefix + name
//
// local_name is for files to be created: the name as given, '\' read as '/',
// a leading drive letter dropped, trailing blanks (padding) removed.
// existing_name is for files to be read, appended to, renamed or deleted: when
// nothing exists under the local name, a file in the same directory whose name
// differs only in case is used (each missing directory level is matched the
// same way); when nothing matches, the local name is returned.
#include <string>
#include <string_view>

namespace platform {

// The text without its trailing blanks.
std::string_view trim_right(std::string_view s);

std::string local_name(std::string_view name);
std::string existing_name(std::string_view name);

// Directory values are prefixes joined directly to file names ("C:\MODELS\" + "MECH7.EXE");
// the prefix's padding blanks are dropped.
std::string prefixed_name(std::string_view directory, std::string_view name);

// A configured directory as a prefix: padding dropped and a '/' added when the
// value does not end in a separator ('/', a backslash, or a drive's ':'), so
// that "models" and "models/" both name the directory models. Empty stays
// empty (the current directory).
std::string directory_prefix(std::string_view directory);

// The directory that such a prefix names exists (an empty prefix: the current directory).
bool directory_exists(std::string_view prefix);

}  // namespace platform
