/*
 * Takes one definition from reading to generated files, with a single error list deciding the
 * course. Reading, the directory check and writing all add to that list; generation starts only
 * while it is empty, and anything in it afterwards has the outputs removed. The listing is written
 * in both cases, once all errors are known. An unusable command line or a definition that cannot
 * be opened returns before that, without a listing.
 */
#include "tools/zelp_program.h"

#include <cctype>

#include "platform/config.h"
#include "platform/files.h"
#include "platform/names.h"
#include "platform/stop.h"
#include "tools/definition_reader.h"
#include "tools/listing_writer.h"
#include "tools/model_file_writer.h"
#include "tools/routine_writer.h"

namespace zelp {

namespace {

// Keeps its own copy of each record, since a string_view does not own its text.
struct Collect final : platform::RecordSink {
    std::vector<std::string> lines;
    void put_record(std::string_view r) override { lines.emplace_back(r); }
};

void write_text(const std::string& name, const std::string& text) {
    platform::TextFile f;
    f.open(name, platform::FileStatus::unknown);
    std::size_t at = 0;
    // Splits at newlines because put_record takes one record at a time. "a\n\nb\n" gives "a", an
    // empty record and "b"; the final newline adds no fourth.
    while (at < text.size()) {
        auto end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        f.put_record(std::string_view(text).substr(at, end - at));
        at = end + 1;
    }
    f.close(platform::Disposition::keep);
}

// The model file, the header and, last, the source: the source's existence
// tells that generation succeeded.
void write_outputs(const Mechanism& m, const GeneratedSource& g, const std::string& modfile,
                   const std::string& header, const std::string& source) {
    // The whole model file is formatted in memory first, so a stop during formatting comes before
    // any output has been opened.
    Collect mod;
    write_model_file(mod, m, g.statements);
    platform::TextFile out;
    out.open(modfile, platform::FileStatus::unknown);
    for (const auto& r : mod.lines) out.put_record(r);
    out.close(platform::Disposition::keep);
    write_text(header, g.header);
    write_text(source, g.source);
}

}  // namespace

bool valid_model_name(const std::string& name) {
    if (name.empty() || name.size() > 8) return false;
    // isalnum is undefined for negative values other than EOF, hence the cast for characters
    // beyond ASCII.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

int run_zelp(platform::Console& console, const std::vector<std::string>& words) {
    if (words.size() != 1 || !valid_model_name(words[0])) {
        console.put_record(" Use:  ZELP modelname");
        console.put_record(" The model name is 1-8 letters, digits or underscores; <modelname>.QEB is read.");
        return 2;
    }
    const std::string model = words[0];
    platform::ConfigKey keys[] = {{"MOD=", 40}};
    platform::read_config("MODELING.PRM", keys);
    const std::string moddir = platform::directory_prefix(keys[0].value);

    const std::string qeb = model + ".QEB";
    platform::TextFile in;
    if (!in.try_open(qeb, platform::FileStatus::existing, platform::FileAccess::read_only)) {
        console.error_line(" ZELP: cannot open " + qeb + ".");
        return 2;
    }
    // Each line gets its newline back, so the text ends with one even if the file did not.
    std::string text, line;
    while (in.read_line(line)) text += line + "\n";
    in.close();

    DefinitionErrors errors;
    const Mechanism m = read_definition(model, qeb, text, errors);
    const std::string source = platform::prefixed_name(moddir, source_file_name(model));
    const std::string header = platform::prefixed_name(moddir, header_file_name(model));
    const std::string modfile = platform::prefixed_name(moddir, model + ".MOD");
    // Reported through the error list rather than by returning, so a missing directory and
    // mistakes in the definition show up in the same run.
    if (!platform::directory_exists(moddir))
        errors.messages.push_back("MODELING.PRM: the model directory " + moddir + " (MOD=) does not exist");
    // Stays at 0 statements when generation is skipped, and the listing is then given that number.
    GeneratedSource g;
    if (errors.empty()) {
        g = generate_routines(m);
        try {
            write_outputs(m, g, modfile, header, source);
        } catch (const platform::ProgramStop& failure) {
            // Turning the stop into a message lets the cleanup and the listing below still run.
            errors.messages.push_back(failure.message);
        }
    }
    if (!errors.empty()) {
        // This also covers a failure halfway, for example a model file already written when the
        // header could not be.
        platform::remove_file(source);
        platform::remove_file(header);
        platform::remove_file(modfile);
    }

    platform::TextFile pro;
    pro.open(model + ".PRO", platform::FileStatus::unknown);
    write_listing(pro, m, errors, g.statements);
    pro.close(platform::Disposition::keep);

    if (!errors.empty()) {
        for (const auto& e : errors.messages) console.error_line(" " + e);
        console.error_line(" ZELP: " + std::to_string(errors.messages.size()) + " error(s) in " + qeb +
                           ", nothing generated; see " + model + ".PRO.");
        return 2;
    }
    console.put_record(" ZELP: " + model + ": " + std::to_string(m.species.size()) + " species, " +
                       std::to_string(m.reactions.size()) + " reactions; wrote " + source + " and " + modfile + ".");
    return 0;
}

}  // namespace zelp
