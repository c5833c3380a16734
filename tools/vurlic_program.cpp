/*
 * Builds an executable by running the compiler twice as a child process, first to compile the
 * generated source and then to link. vurlic_steps only assembles the two argument vectors;
 * run_vurlic checks the words, resolves the names and runs the commands. The object file passes
 * from one step to the other, so the link runs only after a compile that returned 0.
 */
#include "tools/vurlic_program.h"

#include "platform/files.h"
#include "platform/names.h"
#include "platform/process.h"
#include "tools/routine_writer.h"

namespace zelp {

namespace {

// A relative path that could begin with "-" would reach the compiler as an option.
std::string operand(const std::string& path) { return path.empty() || path[0] == '/' ? path : "./" + path; }

}  // namespace

VurlicSteps vurlic_steps(const Toolchain& tools, const std::string& build, const std::string& source) {
    VurlicSteps s;
    s.object = build + ".OBJ";
    s.compile = {tools.compiler};
    s.compile.insert(s.compile.end(), tools.compile_flags.begin(), tools.compile_flags.end());
    for (const auto& d : tools.include_dirs) s.compile.push_back("-I" + d);
    // "-x c++" sets the language whatever the file's extension. It stays out of the link command,
    // where it would make the compiler read the object as source.
    s.compile.insert(s.compile.end(), {"-x", "c++", "-c", operand(source), "-o", operand(s.object)});
    s.link = {tools.compiler};
    s.link.insert(s.link.end(), tools.link_flags.begin(), tools.link_flags.end());
    // The object precedes the libraries so that its references are open when they are searched.
    // Within the group the linker searches repeatedly, which lets archives refer to each other.
    s.link.insert(s.link.end(), {operand(s.object), "-o", operand(build), "-Wl,--start-group"});
    for (const auto& l : tools.libraries)
        if (!l.empty()) s.link.push_back(l);
    s.link.push_back("-Wl,--end-group");
    return s;
}

int run_vurlic(platform::Console& console, const std::vector<std::string>& words, const Toolchain& tools) {
    if (words.empty()) {
        console.put_record(" Use:  VURLIC [moddir]modelname [SAVE]");
        console.put_record(" SAVE ... do not delete temporary files.");
        return 2;
    }
    bool save = false;
    for (std::size_t k = 1; k < words.size(); ++k) {
        if (words[k] == "SAVE" || words[k] == "save")
            save = true;
        else
            console.put_record(" VURLIC: option " + words[k] + " ignored.");
    }
    const std::string build = platform::local_name(words[0]);
    const std::string source = platform::existing_name(source_file_name(build));
    if (!platform::file_exists(source)) {
        console.put_record(" VURLIC: " + source + " does not exist.");
        return 2;
    }
    const VurlicSteps s = vurlic_steps(tools, build, source);
    console.put_record(" VURLIC: compiling " + source);
    int status = platform::run_child(console, s.compile);
    if (status == 0) {
        console.put_record(" VURLIC: linking " + build);
        status = platform::run_child(console, s.link);
    }
    // Comes after the link, which reads the object, and also runs when a step has failed.
    if (!save) platform::remove_file(s.object);
    if (status != 0) {
        console.put_record(" VURLIC: " + build + " was not made.");
        return 2;
    }
    return 0;
}

}  // namespace zelp
