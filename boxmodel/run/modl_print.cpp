/*
 * Writes the loaded model to the listing, first the tables of species and coefficients, then one
 * entry for each reaction the caller passes in. Tables of varying length are gathered as a list of
 * value references and written in one go, so that the repeat groups of the layout break the lines.
 * The data comes from the blocks of BoxState, while the text of a reaction is handed in by the
 * caller. Printing is not purely reading: for the temperature-dependent types print_reaction calls
 * NEWRK before it takes the rate constant from RK.
 */
#include <string>
#include <vector>

#include "boxmodel/chemistry/newrk.h"
#include "boxmodel/run/modl_model_file.h"
#include "platform/format_writer.h"
#include "platform/stop.h"

namespace boxmodel {

namespace {

using platform::format_detail::ref;

void write_refs(BoxState& s, const platform::Layout& layout, const std::vector<platform::ValueRef>& refs) {
    std::string record;
    platform::write_values(*s.io.listing, layout, refs, record);
}

// One class: its word, count and the (index in C, name) pairs, five per line.
void print_class(BoxState& s, std::string_view word, int first, int last) {
    static const platform::Layout kClass("(/,1X,A8,' SPECIES (',I3,'):',/,/,(' ',5(I7,') ',A16)))");
    const int count = last - first + 1;
    // An empty class has its last index below its first and gets no heading either.
    if (count <= 0) return;
    // Sized before the loop so that no element moves while references to its elements are being
    // collected; each printed index needs storage of its own, which the loop variable could not
    // give. A class from 3 to 9 has count 7 and fills one line with five pairs and a second with
    // two.
    std::vector<int32_t> index(static_cast<std::size_t>(count));
    std::vector<platform::ValueRef> refs;
    refs.push_back(ref(word));
    refs.push_back(ref(count));
    for (int i = first; i <= last; ++i) {
        index[static_cast<std::size_t>(i - first)] = i;
        refs.push_back(ref(index[static_cast<std::size_t>(i - first)]));
        refs.push_back(ref(s.names.SPNAM(i)));
    }
    write_refs(s, kClass, refs);
}

void print_coefficients(BoxState& s) {
    static const platform::Layout kCoefs("(/,1X,I3,' VARIABLE COEFFICIENTS USED:',/,/,(' ',5(4X,'#',A8,' =',1P,G10.3)))");
    const ModelBlock& m = s.model;
    if (m.NCO <= 0) return;
    std::vector<platform::ValueRef> refs;
    refs.push_back(ref(m.NCO));
    for (int i = 1; i <= m.NCO; ++i) {
        refs.push_back(ref(s.names.CONAM(i)));
        // The values shown are the defaults in COEFDEF, not the working values in COEF that a
        // calculation may have changed.
        refs.push_back(ref(s.defaults.COEFDEF(i)));
    }
    write_refs(s, kCoefs, refs);
}

void print_coefficient_table(BoxState& s) {
    static const platform::Layout kHead("(/,1X,I3,' TEMPERATURE VARYING COEFFICIENTS:',/,'    TEMPERATURES: ',8(1P,G12.3),/)");
    static const platform::Layout kRow("(5X,A8,5X,8(1P,G12.3))");
    const ModelBlock& m = s.model;
    if (m.NVTCO <= 0) return;
    platform::write(*s.io.listing, kHead, m.NVTCO, platform::values(m.VTT.data(), m.NVTPTS));
    for (int j = 1; j <= m.NVTCO; ++j) {
        // The layout output takes a pointer and a count, so the values of row j are first put side
        // by side in a local array.
        platform::Array1<float, MAXVTPTS> row;
        for (int k = 1; k <= m.NVTPTS; ++k) row(k) = m.VTCO(j, k);
        // Row j of the table belongs to coefficient IVTCO(j), and the name has to be looked up
        // through that number.
        platform::write(*s.io.listing, kRow, s.names.CONAM(m.IVTCO(j)), platform::values(row.data(), m.NVTPTS));
    }
}

// Type 6: the temperatures and reactions of the table, five pairs per line.
void print_table_reaction(BoxState& s, int i) {
    // The colon ends the output once the values run out, so five pairs or fewer leave no empty
    // second line; 0P cancels the 1P scale, which would print the temperatures ten times too
    // large.
    static const platform::Layout kTable(
        "(' ',A4,')',1P,E12.3,2X,'LTEMP:',5(I5,0P,F7.1),:,/,' ',25X,5(I5,F7.1))");
    const RateParameterBlock& r = s.rates;
    // IPAR(i) points into LTEMP: first the start of the temperatures in PAR, then the count, then
    // the reaction numbers. With ip = 10, LTEMP(10) = 40 and LTEMP(11) = 3, the pairs are
    // LTEMP(12) with PAR(40), LTEMP(13) with PAR(41) and LTEMP(14) with PAR(42).
    const int ip = r.IPAR(i);
    const int count = r.LTEMP(ip + 1);
    std::vector<platform::ValueRef> refs;
    refs.push_back(ref(s.names.RXLBL(i)));
    refs.push_back(ref(s.model.RK(i)));
    for (int k = 1; k <= count; ++k) {
        refs.push_back(ref(r.LTEMP(ip + 1 + k)));
        refs.push_back(ref(r.PAR(r.LTEMP(ip) + k - 1)));
    }
    write_refs(s, kTable, refs);
}

}  // namespace

void print_model_tables(BoxState& s) {
    static const platform::Layout kPhotolysis(
        "(/,1X,I2,' TYPES OF ABSORBTION COEFFICIENTS-QUANTUM YIELDS',' READ IN.')");
    static const platform::Layout kHeading(
        "(A1,A80,/,/,' REACTIONS:',/,11X,'K',7X,'(     A       EA     B','   )',/,' ')");
    const ModelBlock& m = s.model;
    print_class(s, "CONSTANT", m.IFCON, m.ILCON);
    print_class(s, "BUILDUP ", m.IFBU, m.ILBU);
    print_class(s, "ACTIVE  ", m.IFACT, m.ILACT);
    print_class(s, "ST.STATE", m.IFSS, m.ILSS);
    print_coefficients(s);
    print_coefficient_table(s);
    platform::write(*s.io.listing, kPhotolysis, m.NPHOTK);
    // The form feed in the first column starts a new page for the reactions.
    platform::write(*s.io.listing, kHeading, "\f", s.names.MODTITLE);
}

void print_reaction(BoxState& s, int i, std::string_view text) {
    // The layouts that end in the reaction text all put 48 characters before it on its line, so
    // the texts line up with the continuation lines. In kConstant these are 1 + 4 + 1 for the
    // label, 12 for the constant and 30 blanks. A changed field width has to be made up in the
    // blanks.
    static const platform::Layout kSame("(' ',A4,')',17X,'K SAME AS RXN ',A4,7X,A)");
    static const platform::Layout kRateOf("(' ',A4,')',16X,'K = RATE OF RXN ',A4,6X,A)");
    static const platform::Layout kConstant("(' ',A4,')',1P,E12.3,30X,A)");
    static const platform::Layout kArrhenius("(' ',A4,')',1P,E12.3,' (',E11.3,0P,F6.2,F7.3,') ','  ',A)");
    static const platform::Layout kFalloff(
        "(' ',A4,')',1P,E12.3,' 0(',E10.3,0P,F6.2,F7.3,')',/,19X,'A(',1P,E10.3,0P,F6.2,F7.3,')',/,21X,'F =',F6.3,4X,"
        "'N =',F6.3,5X,A)");
    static const platform::Layout kPhoto("(' ',A4,')',20X,'PHOT=',A8,9X,A)");
    static const platform::Layout kCoef("(' ',A4,')',20X,'COEF=',A8,9X,A)");
    static const platform::Layout kText("(48X,A)");
    static const platform::Layout kIllegal("(' MODEL COMPATIBILITY ERROR.  ILLEGAL IND =',I8)");
    platform::RecordSink& out = *s.io.listing;
    const auto& label = s.names.RXLBL(i);
    // What ip means depends on the type: a reaction number for KT_SAME and KT_RATEOF, the first
    // place in PAR for KT_ARRHENIUS and KT_FALLOFF, a place in LTEMP for KT_TABLE, a photolysis
    // type for KT_PHOTO and a coefficient number for KT_COEF.
    const int ip = s.rates.IPAR(i);
    const auto& par = s.rates.PAR;
    switch (s.rates.KTYPE(i)) {
        case KT_SAME: platform::write(out, kSame, label, s.names.RXLBL(ip), text); break;
        case KT_RATEOF: platform::write(out, kRateOf, label, s.names.RXLBL(ip), text); break;
        case KT_CONSTANT: platform::write(out, kConstant, label, s.model.RK(i), text); break;
        case KT_ARRHENIUS:
            // Must come before the write, which reads RK(i).
            NEWRK(s, static_cast<int16_t>(i));
            platform::write(out, kArrhenius, label, s.model.RK(i), par(ip), par(ip + 1), par(ip + 2), text);
            break;
        case KT_FALLOFF:
            NEWRK(s, static_cast<int16_t>(i));
            // The eight values from PAR(ip) on fill the layout in order: three in the '0(' group,
            // three in the 'A(' group, then F and N.
            platform::write(out, kFalloff, label, s.model.RK(i), platform::values(&par(ip), 8), text);
            break;
        case KT_TABLE:
            NEWRK(s, static_cast<int16_t>(i));
            print_table_reaction(s, i);
            // The table layout has no place for the text, which therefore follows on a line of its
            // own.
            platform::write(out, kText, text);
            break;
        case KT_PHOTO: platform::write(out, kPhoto, label, s.names.PHKNAM(ip), text); break;
        case KT_COEF: platform::write(out, kCoef, label, s.names.CONAM(ip), text); break;
        default:
            platform::write(out, kIllegal, s.rates.KTYPE(i));
            platform::stop("MODEL INCOMPATIBLE");
    }
}

void print_reaction_text(BoxState& s, std::string_view text) {
    static const platform::Layout kText("(48X,A)");
    platform::write(*s.io.listing, kText, text);
}

}  // namespace boxmodel
