#include "boxmodel/run/intend.h"

#include <string>

#include "boxmodel/run/modl_input.h"
#include "boxmodel/run/rdckc.h"
#include "boxmodel/run/status_file.h"
#include "boxmodel/run/storec.h"
#include "platform/files.h"
#include "platform/format_writer.h"
#include "platform/names.h"

namespace boxmodel {

namespace {

void delete_scratch(const BoxState& s, std::string_view name) {
    platform::remove_file(platform::prefixed_name(s.files.TMPDIR.view(), name));
}

}  // namespace

void INTEND(BoxState& s) {
    RunControlBlock& r = s.run;
    const std::string intnam(s.files.INTNAM.trimmed());
    textinput::INITIN(s.io.input, 0);
    if (s.files.TMPDIR.blank()) s.files.TMPDIR = ".\\";
    if (s.model.NPHOTK > 0 && !r.VARYHV) delete_scratch(s, "ABSQY.TMP");
    if (r.LOPT)
        for (std::string_view name : {"OPTDAT0.TMP", "OPTDAT1.TMP", "OPTDAT2.TMP", "INTOPT.TMP", "INTOP2.TMP"})
            delete_scratch(s, name);
    // The varying-coefficient scratch file in either form, also a copied text
    // that a stopped run never turned into pieces.
    drop_varying_coefficients(s);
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
