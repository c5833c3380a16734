#include "boxmodel/run/intend.h"

#include <string>

#include "boxmodel/run/modl_input.h"
#include "boxmodel/run/rdckc.h"
#include "boxmodel/run/status_file.h"
#include "boxmodel/run/storec.h"
#include "platform/files.h"
#include "platform/format_writer.h"
#include "platform/names.h"
#include "platform/program.h"

namespace boxmodel {

namespace {

constexpr std::string_view kFitScratch[] = {"OPTDAT0.TMP", "OPTDAT1.TMP", "OPTDAT2.TMP", "INTOPT.TMP", "INTOP2.TMP"};

std::string scratch_name(const BoxState& s, std::string_view name) {
    return platform::prefixed_name(s.files.TMPDIR.view(), name);
}

void delete_scratch(const BoxState& s, std::string_view name) { platform::remove_file(scratch_name(s, name)); }

}  // namespace

void register_scratch_files(const BoxState& s) {
    for (std::string_view name : {"ABSQY.TMP", "VCO.TMP"}) platform::delete_at_abnormal_end(scratch_name(s, name));
    for (std::string_view name : kFitScratch) platform::delete_at_abnormal_end(scratch_name(s, name));
    platform::delete_at_abnormal_end(platform::prefixed_name(s.files.CALDIR.view(), "CALCPRM.TMP"));
}

void delete_scratch_files(BoxState& s) {
    textinput::INITIN(s.io.input, 0);
    if (s.files.TMPDIR.blank()) s.files.TMPDIR = ".\\";
    // The loader writes the absorption data whenever the model has photolysis
    // types, also when the light follows the sun.
    if (s.model.NPHOTK > 0) delete_scratch(s, "ABSQY.TMP");
    if (s.run.LOPT)
        for (std::string_view name : kFitScratch) delete_scratch(s, name);
    // The varying-coefficient scratch file in either form, also a copied text
    // that a stopped run never turned into pieces.
    drop_varying_coefficients(s);
}

void INTEND(BoxState& s) {
    RunControlBlock& r = s.run;
    const std::string intnam(s.files.INTNAM.trimmed());
    delete_scratch_files(s);
    // Current already (STOREC rewrites it with each number); the last
    // rewrite also covers a run driver whose storage step was replaced.
    write_calc_counter(s);

    const bool keep_listing = r.LECHO || r.NERRT != 0 || r.LOPT || r.LABORT || s.driver.any_abort;
    if (s.io.listing_file.is_open()) {
        s.io.listing_file.close(keep_listing ? platform::Disposition::keep : platform::Disposition::remove);
        if (s.io.listing == &s.io.listing_file) s.io.listing = nullptr;
    }
    if (keep_listing) console_texts(s, {"File = ", intnam, ".OUT created."});
    if (s.io.csv.is_open()) {
        s.io.csv.close(platform::Disposition::keep);
        console_texts(s, {"File = ", intnam, ".CSV created."});
    }

    platform::TextFile status;
    status.open("STATUS.TMP", platform::FileStatus::unknown);
    write_status_lines(s, status);
    status.close(platform::Disposition::keep);
}

}  // namespace boxmodel
