/*
 * Turns a model name and its options into a built executable by running two child programs in
 * turn. The name is checked first, then the input file and the model directory, and the old
 * outputs are deleted only after that, so a refused call changes nothing on disk. No result of a
 * child is looked at: the generator succeeded when the .cpp file exists afterwards, and the build
 * succeeded when the executable does. That test holds only because the deletions come before the
 * first child.
 */
#include "drivers/qeb.h"

#include <cctype>
#include <string>
#include <vector>

#include "platform/config.h"
#include "platform/files.h"
#include "platform/fixed_string.h"
#include "platform/names.h"
#include "platform/process.h"
#include "textinput/fields.h"

namespace drivers {

namespace {

// The name becomes file names that are deleted, so it is kept to a plain word.
bool plain_model_name(std::string_view name) {
    if (name.empty() || name.size() > 8) return false;
    // The cast keeps the argument in the range std::isalnum accepts, since a negative char would
    // be undefined behaviour. Dots, colons and slashes fail here, so the name can neither leave
    // the model directory nor bring its own extension.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

// Runs of blanks count as one separator and leading or trailing ones give no word, so "  A  B "
// gives "A" and "B", and a blank string gives an empty list.
std::vector<std::string> words_of(std::string_view s) {
    std::vector<std::string> w;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') ++i;
        std::size_t j = i;
        while (j < s.size() && s[j] != ' ') ++j;
        if (j > i) w.emplace_back(s.substr(i, j - i));
        i = j;
    }
    return w;
}

}  // namespace

int QEB(platform::Console& console, std::string_view command_tail) {
    textinput::FieldTable fields;
    const std::string line(command_tail);
    // At most 250 characters of the tail are parsed, which also keeps the length within int16_t.
    int16_t length = static_cast<int16_t>(std::min<std::size_t>(line.size(), 250));
    textinput::PARSE0(fields, 2, line, length);
    const std::string model(textinput::field_text(fields, 1, line));
    if (model.empty()) {
        console.put_record(" Use:  QEB modelname [SAVE]");
        console.put_record("");
        console.put_record(" SAVE ... do not delete temporary files.");
        return 2;
    }
    if (!plain_model_name(model)) {
        console.put_record(" QEB: the model name \"" + model + "\" must be 1-8 letters, digits or underscores.");
        return 2;
    }
    platform::FixedString<60> options;
    int16_t options_length = 0;
    if (fields.count >= 2) textinput::PARSE2(fields, 2, options, options_length, 60, line);

    platform::ConfigKey keys[] = {{"MOD=", 40}};
    platform::read_config("MODELING.PRM", keys);
    const std::string moddir = platform::directory_prefix(keys[0].value);

    if (!platform::file_exists(model + ".QEB")) {
        console.put_record(" File = " + model + ".QEB does not exist.");
        return 2;
    }
    if (!platform::directory_exists(moddir)) {
        console.put_record(" The model directory " + moddir + " (MOD= of MODELING.PRM) does not exist.");
        return 2;
    }
    const std::string build = platform::prefixed_name(moddir, model);
    const std::string source = platform::prefixed_name(moddir, model + ".cpp");
    // Leftovers of an earlier build must go before the generator starts, or an old source or
    // executable would pass the existence tests below and hide a failure.
    platform::remove_file(build + ".OBJ");
    platform::remove_file(build + ".EXE");
    platform::remove_file(build);
    platform::remove_file(source);

    console.put_record(" Generating " + source + " and " + build + ".MOD from " + model + ".QEB.");
    platform::run_child(console, {"ZELP", model});
    if (!platform::file_exists(source)) {
        console.put_record(" Zelp failed.  See " + model + ".PRO.");
        return 2;
    }
    console.put_record("");
    // Each option becomes an argument of its own after the build path; without options the command
    // has just two words.
    std::vector<std::string> vurlic{"VURLIC", build};
    for (auto& w : words_of(options.trimmed())) vurlic.push_back(w);
    platform::run_child(console, vurlic);
    if (platform::exe_exists(build)) {
        console.put_record(" Done.");
    } else {
        console.put_record(" QEB " + model + " failed.");
        console.put_record(" VURLIC made no " + build + "; its messages and the compiler's are above.");
    }
    return 0;
}

}  // namespace drivers
