/*
 * Prints the index legend that later value tables refer to, taking names and class ranges from the
 * model. Tables are collected in a GridEntries and written at once, each entry filling 16 columns:
 * 5 for the index, then 11 for punctuation and a 9-character name.
 */
#include "boxmodel/run/listing.h"
#include "boxmodel/run/listing_grid.h"

namespace boxmodel {

namespace {

// Species indices with the first 9 characters of their names.
void species_legend(platform::RecordSink& out, const BoxState& s, int first, int last) {
    static const platform::Layout kNames("(' .',I3,') ',A9,4(I5,') ',A9),/,(5(I5,') ',A9)))");
    if (last < first) return;
    GridEntries g;
    for (int i = first; i <= last; ++i) g.add(i, s.names.SPNAM(i));
    g.write(out, kNames);
}

}  // namespace

void INTPRP(BoxState& s) {
    if (s.run.NOPRNT || s.run.LOPT) return;
    platform::RecordSink& out = *s.io.listing;
    const ModelBlock& m = s.model;

    if (m.NCONST > 0) {
        // Constant species are shown once per calculation, with their values.
        static const platform::Layout kConstants("(/,I3,' CONSTANT SPECIES:',/,(3(I5,A8,1P,E10.3)))");
        GridEntries g;
        // GridEntries keeps a reference to this count, so it must live until the write.
        const std::int32_t count = m.NCONST;
        g.lead(count);
        for (int i = 1; i <= m.NCONST; ++i) g.add(i, s.names.SPNAM(i), m.C(i));
        g.write(out, kConstants);
    }
    // Written even without constant species, so that a blank line always precedes the active
    // species.
    out.put_record("");

    species_legend(out, s, m.IFACT, m.ILACT);
    if (m.IOFACT >= m.IFBU) species_legend(out, s, m.IFBU, m.IOFACT);
    if (m.NSS > 0) species_legend(out, s, m.IFSS, m.ILSS);

    if (s.run.WRITR && m.NRXN > 0) {
        static const platform::Layout kReactions(
            "(' .',I3,') R(',A4,')  ',4(I5,') R(',A4,')  '),/,(5(I5,') R(',A4,')  ')))");
        GridEntries g;
        for (int j = 1; j <= m.NRXN; ++j) g.add(j, s.names.RXLBL(j));
        g.write(out, kReactions);
    }
}

}  // namespace boxmodel
