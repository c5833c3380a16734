/*
 * Prints the result tables of one output time and hands the same state on to be stored. A species
 * class is written as a whole table, followed by its derivatives when they are wanted, so the
 * order of the calls is the order on the page. Class ranges come from the model, derivatives and
 * rates from the solver.
 */
#include "boxmodel/run/listing.h"
#include "boxmodel/run/listing_grid.h"
#include "boxmodel/run/storec.h"

namespace boxmodel {

namespace {

// Species values C(first..last) under their legend entries.
void species_values(platform::RecordSink& out, const BoxState& s, int first, int last) {
    static const platform::Layout kValues("(' .',I3,'C',1P,E10.3,4(I5,'C',E10.3),/,(5(I5,'C',E10.3)))");
    if (last < first) return;
    GridEntries g;
    for (int i = first; i <= last; ++i) g.add(i, s.model.C(i));
    g.write(out, kValues);
}

// Derivatives D(first..first+count-1), five to a line.
void derivatives(platform::RecordSink& out, const BoxState& s, int first, int count) {
    static const platform::Layout kDerivatives("(5(5X,'D',1P,E10.3))");
    if (count <= 0) return;
    // D is counted by equation, not by species index: D(1) belongs to the first active species,
    // whatever its index.
    platform::write(out, kDerivatives, platform::values(s.solver.D.data() + (first - 1), count));
}

}  // namespace

void print_output_block(BoxState& s) {
    platform::RecordSink& out = *s.io.listing;
    const ModelBlock& m = s.model;
    // A solver failure turns the derivatives on even when the run did not ask for them.
    const bool derivs = s.run.WRITDY || s.run.LABORT;

    static const platform::Layout kTime(
        "(/,' T =',1P,G11.4,4X,'SOLVER T =',G11.4,I10,' STEPS, AND',I5,' INVERSIONS',/,' ')");
    const std::int32_t steps = s.solver.NST;
    const std::int32_t inversions = s.solver.NJE;
    platform::write(out, kTime, s.run.T, s.solver.RWORK(13), steps, inversions);

    species_values(out, s, m.IFACT, m.ILACT);
    if (derivs) derivatives(out, s, 1, s.solver.NEQ);

    if (m.IOFACT >= m.IFBU) {
        species_values(out, s, m.IFBU, m.IOFACT);
        // The build-up derivatives follow the NEQ active ones in D. Unclassed species have none:
        // with NBUILD = 2 and N2C = 1, three values are printed but two derivatives.
        if (derivs) derivatives(out, s, s.solver.NEQ + 1, m.NBUILD);
    }
    if (m.NSS > 0) species_values(out, s, m.IFSS, m.ILSS);

    if (s.run.WRITCO && m.NCO > 0) {
        static const platform::Layout kCoefficients("(/,(3(4X,A8,1P,G12.4)))");
        // Coefficients are listed by name, so their entries carry no index and take two references
        // each.
        GridEntries g;
        for (int j = 1; j <= m.NCO; ++j) g.add_plain(s.names.CONAM(j), m.COEF(j));
        g.write(out, kCoefficients);
        out.put_record("");
    }

    if ((s.run.WRITR || s.run.LABORT) && m.NRXN > 0) {
        static const platform::Layout kRates("(' .',I3,'R',1P,E10.3,4(I5,'R',E10.3),/,(5(I5,'R',E10.3)))");
        GridEntries g;
        for (int j = 1; j <= m.NRXN; ++j) g.add(j, s.solver.RATE(j));
        g.write(out, kRates);
    }
}

void PRNTC(BoxState& s) {
    if (!s.run.NOPRNT || s.run.LABORT) print_output_block(s);
    store_output_record(s);
}

}  // namespace boxmodel
