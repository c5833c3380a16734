/*
 * Turns the run part of a fit definition into data records for the fit and a copy of the
 * model-input lines. For each run label, read_runs gathers the channels into a RunData, copies the
 * set-up lines, closes their block and then merges the channels' points by time. The readers share
 * the input line in s.io.input, so their calls must follow the order of the lines in the file. A
 * false result travels straight up and ends the set-up with the message already given, while a
 * table that is too small stops the program.
 */
#include <cfloat>
#include <cmath>
#include <string>

#include "boxmodel/fitting/fit_files.h"
#include "boxmodel/fitting/optini_parts.h"
#include "platform/format_writer.h"
#include "platform/free_format.h"
#include "platform/list_directed.h"
#include "platform/stop.h"
#include "textinput/fields.h"

namespace boxmodel::fit_detail {

namespace {

// The first n entries of the three arrays belong together: time(i), value(i) and weight(i) are one
// point. The species index stays 0 until the end of read_channel, where the name is looked up in
// the model.
struct Channel {
    platform::FixedString<16> name;
    int n = 0;
    int species = 0;
    platform::Array1<float, MAXTIM> time{}, value{}, weight{};
};

// Channels count from 1 in input order, and that number goes into the data records. A new object
// is made for each run, so the count starts at 0 again.
struct RunData {
    int count = 0;
    platform::Array1<Channel, MAXCHN> channel{};
};

// The records of the line reader's current input, for a read that runs over
// several lines. Each record becomes the input line, so that an error can
// show the line it failed on.
class CurrentInput final : public platform::RecordSource {
public:
    CurrentInput(textinput::InputLine& in, platform::Console& con) : in_(in), con_(con) {}
    bool next_record(std::string_view& record) override { return textinput::read_value_record(in_, con_, record); }

private:
    textinput::InputLine& in_;
    platform::Console& con_;
};

bool as_weight(double x, float& w) {
    // The range test is done in double, before narrowing: 1e40 is finite here but does not fit a
    // float. On refusal w keeps its old value.
    if (!std::isfinite(x) || x > FLT_MAX) return false;
    w = static_cast<float>(x);
    return true;
}

// w = 1 / ((FRCUNC*y)^2 + SENS^2), scaled to the channel weight when one is given.
bool channel_weights(BoxState& s, Channel& ch, float frcunc, float sens, float chnwt) {
    const std::string infinite = "Channel = " + ch.name.str() + " has a point of infinite weight (value 0 and SENS 0).";
    // With neither error term given the weights all become 1, since d is then 0 + 1 for each
    // point.
    if (sens == 0.0f && frcunc == 0.0f) sens = 1.0f;
    for (int i = 1; i <= ch.n; ++i) {
        const double fy = static_cast<double>(frcunc) * ch.value(i);
        // With FRCUNC 0.1, SENS 0.1 and a value of 2, fy is 0.2, d is 0.04 + 0.01 = 0.05 and the
        // weight is 20. A value of 0 leaves only SENS to keep d above 0.
        const double d = fy * fy + static_cast<double>(sens) * sens;
        if (d == 0.0 || !as_weight(1.0 / d, ch.weight(i))) return definition_error(s, infinite);
    }
    if (chnwt == 0.0f) return true;
    double sum = 0.0;
    for (int i = 1; i <= ch.n; ++i) sum += static_cast<double>(ch.value(i)) * ch.value(i) * ch.weight(i);
    if (sum == 0.0)
        return definition_error(s, "Channel = " + ch.name.str() + " has a channel weight but all its values are 0.");
    // After scaling, the sum of weight times value squared equals the channel weight. Values 1 and
    // 2 with weights of 1 give a sum of 5; a channel weight of 10 makes the factor 2, and 2*1 +
    // 2*4 is 10. The test above keeps this division from having a zero divisor.
    const double factor = chnwt / sum;
    for (int i = 1; i <= ch.n; ++i) {
        if (!as_weight(ch.weight(i) * factor, ch.weight(i))) return definition_error(s, infinite);
    }
    return true;
}

// One channel after its name line: parameters, times and values, weights.
bool read_channel(BoxState& s, Channel& ch) {
    static const platform::Layout head(
        "(/,\" CHANNEL = '\",A16,\"', FRCUNC =\",1P,G12.3,', SENS =',G12.3,', CHN WT =',G12.3,/,' ',4X,'TIME',T17,"
        "'VALUE',T30,'WEIGHT')");
    static const platform::Layout point("(' ',1P,3G12.3)");
    textinput::InputLine& in = s.io.input;
    textinput::INBUF(in, console(s), "CHANNEL PRMS:", 13);
    if (in.INSTAT == 2) return read_error(s);
    textinput::FieldTable& t = s.io.fields;
    int16_t length = in.LINLEN;
    textinput::PARSE0(t, 4, in.LINE.view(), length);
    int16_t n = 0;
    float frcunc = 0.0f, sens = 0.0f, chnwt = 0.0f;
    bool e1 = false, e2 = false, e3 = false, e4 = false;
    textinput::PARSEI(t, 1, n, e1, in.LINE.view());
    textinput::PARSER(t, 2, frcunc, e2, in.LINE.view());
    textinput::PARSER(t, 3, sens, e3, in.LINE.view());
    textinput::PARSR2(t, 4, chnwt, 0.0f, e4, in.LINE.view());
    if (e1 || e2 || e3 || e4 || n <= 0) return read_error(s);
    if (n > MAXTIM) platform::stop("INCREASE MAXTIM");
    ch.n = n;
    platform::write(listing(s), head, ch.name, frcunc, sens, chnwt);

    CurrentInput source(in, console(s));
    // The n times come first and then the n values, both taken through the same reader.
    platform::ListReader list(source);
    if (list.read(platform::Span1<float>(ch.time.data(), n)) != platform::ReadStatus::ok ||
        list.read(platform::Span1<float>(ch.value.data(), n)) != platform::ReadStatus::ok)
        return read_error(s);
    // Equal neighbouring times are allowed, falling ones are not: write_run_records looks only at
    // the next point of each channel and would otherwise merge in the wrong order.
    for (int i = 2; i <= n; ++i) {
        if (ch.time(i) < ch.time(i - 1)) {
            return definition_error(s, "Channel = " + ch.name.str() + " has its times out of order.");
        }
    }
    if (!channel_weights(s, ch, frcunc, sens, chnwt)) return false;
    for (int i = 1; i <= n; ++i) platform::write(listing(s), point, ch.time(i), ch.value(i), ch.weight(i));

    // The look-up comes after the points are listed, so a channel that is not on the model still
    // shows its data in the listing. The first species of that name is taken.
    for (int i = 1; i <= s.model.NSPEC; ++i) {
        if (s.names.SPNAM(i) == ch.name) {
            ch.species = i;
            return true;
        }
    }
    return definition_error(s, "Channel = " + ch.name.str() + " not on model.");
}

bool read_channels(BoxState& s, RunData& run) {
    textinput::InputLine& in = s.io.input;
    for (;;) {
        textinput::INBUF(in, console(s), "CHANNEL NAME: ", 14);
        if (in.INSTAT == 2) return read_error(s);
        // An empty line in place of a name ends the channel list, which must hold at least one
        // channel.
        if (in.LINLEN == 0) {
            if (run.count == 0) platform::stop("NO CHANNELS, THIS RUN");
            return true;
        }
        if (run.count == MAXCHN) platform::stop("INCREASE MAXCHN");
        // The slot is counted before its data are read. A failure below gives up the whole set-up,
        // so a half-filled channel is not used.
        Channel& ch = run.channel(++run.count);
        ch.name = in.LINE.sub(1, 16);
        if (!read_channel(s, ch)) return false;
    }
}

// How a run's set-up lines ended: blank closes this run and lets another label follow, end closes
// the run and the whole list, error gives up the set-up.
enum class SetupEnd { blank, end, error };

// The end of the input inside a run's set-up lines: the fit cannot start
// (the calculation reader would otherwise turn to the keyboard), and the run
// ends as an input error.
SetupEnd setup_cut_short(BoxState& s) {
    const std::string message = "OPT: end of input before *END in file = " + std::string(s.files.INTNAM.trimmed()) + ".INT";
    definition_error(s, message);
    // definition_error has put the message on the console; this repeats it in the listing.
    platform::FreeFormat ff(listing(s), false);
    ff << message;
    ff.end();
    ++s.run.NERRT;
    return SetupEnd::error;
}

// The run's model-input lines, as given, into INTOPT.TMP.
SetupEnd copy_setup_lines(BoxState& s, platform::TextFile& setup) {
    textinput::InputLine& in = s.io.input;
    for (;;) {
        textinput::INBUF(in, console(s), "FOR RDCKC: ", 11);
        if (in.INSTAT == 2) return setup_cut_short(s);
        if (in.LINLEN == 0) return SetupEnd::blank;
        const std::string_view line = in.LINE.sub(1, in.LINLEN);
        // Only the start of the line is compared, and the line itself is not copied.
        if (line.starts_with("*END")) return SetupEnd::end;
        // Each run block must end with the ".INT" written after it, and only there.
        if (line.starts_with(".INT") || line.starts_with(".END")) {
            definition_error(s, "OPT: .INT OR .END IN THE LINES OF A RUN.");
            platform::FreeFormat ff(console(s), true);
            ff << "Last record = " << line;
            ff.end();
            return SetupEnd::error;
        }
        setup.put_record(line);
    }
}

// The channels' points in time order, channels in order at equal times.
void write_run_records(BoxState& s, const RunData& run, textinput::RecordFile& data) {
    // next(c) is the first point of channel c not yet written. Channel 1 with times 0 and 10 and
    // channel 2 with times 0 and 5 give the order 1 at 0, 2 at 0, 2 at 5, 1 at 10: four records,
    // three times.
    platform::Array1<int, MAXCHN> next{};
    for (int c = 1; c <= run.count; ++c) next(c) = 1;
    int records = 0, times = 0;
    float last = 0.0f;
    for (;;) {
        bool any = false;
        float tmin = 0.0f;
        for (int c = 1; c <= run.count; ++c) {
            const Channel& ch = run.channel(c);
            if (next(c) > ch.n) continue;
            if (!any || ch.time(next(c)) < tmin) tmin = ch.time(next(c));
            any = true;
        }
        if (!any) break;
        // The test for the first record is needed because last starts at 0, and a first time of 0
        // would otherwise go uncounted.
        if (records == 0 || tmin != last) ++times;
        if (times > MAXTIM) platform::stop("TOO MANY TIMES/RUN");
        last = tmin;
        for (int c = 1; c <= run.count; ++c) {
            const Channel& ch = run.channel(c);
            // Exact comparison works because tmin is a copy of one of these times. A channel gives
            // at most one point per sweep; a repeated time follows in the next sweep and is not
            // counted as a new time.
            if (next(c) > ch.n || ch.time(next(c)) != tmin) continue;
            FitDataRecord r;
            r.channel = static_cast<int16_t>(c);
            r.species = static_cast<int16_t>(ch.species);
            r.time = tmin;
            r.value = ch.value(next(c));
            r.weight = ch.weight(next(c));
            write_record(data, r, 0);
            s.fitwork.SUMWY2 += r.weight * r.value * r.value;
            ++records;
            ++next(c);
        }
    }
    // The number of records is what later tells the readers of the data file where this run ends.
    s.fit.NPTRUN(s.fit.NRUN) = records;
}

}  // namespace

bool read_runs(BoxState& s, textinput::RecordFile& data, platform::TextFile& setup) {
    static const platform::Layout label("(/,1X,/,/,' RUN',I3,\" LABEL = '\",A8,\"'\")");
    textinput::InputLine& in = s.io.input;
    FitControlBlock& f = s.fit;
    for (;;) {
        textinput::INBUF(in, console(s), "RUN LABEL: ", 11);
        if (in.INSTAT == 2) return read_error(s);
        // Blank labels are skipped, so empty lines may stand between runs.
        if (in.LINE.sub(1, 8) == "        ") continue;
        if (in.LINE.sub(1, 4) == "*END") return true;
        if (f.NRUN == MAXRUN) platform::stop("INCREASE MAXRUN");
        ++f.NRUN;
        s.names.RUNLBL(f.NRUN) = in.LINE.sub(1, 8);
        platform::write(listing(s), label, f.NRUN, s.names.RUNLBL(f.NRUN));

        RunData run;
        if (!read_channels(s, run)) return false;
        s.model.NCHRUN(f.NRUN) = run.count;
        const SetupEnd end = copy_setup_lines(s, setup);
        if (end == SetupEnd::error) return false;
        setup.put_record("@" + std::string(s.files.TMPDIR.trimmed()) + "INTOP2.TMP");
        setup.put_record(".INT");
        // The data follow only after the set-up lines were accepted, so a run rejected there adds
        // no records and nothing to SUMWY2.
        write_run_records(s, run, data);
        if (end == SetupEnd::end) return true;
    }
}

}  // namespace boxmodel::fit_detail
