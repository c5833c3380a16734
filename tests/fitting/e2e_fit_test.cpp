// Fitting end to end with the TINY build: "measured" chamber data are made by
// a plain TINY run with known rate constants (and a reproducible measurement
// noise), then a fitting run of TINY must find the constants again within the
// uncertainty it reports. Also the status file, the optimisation log, the
// plot-description file and the scratch files of the fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/process.h"
#include "tests/support/scratch_files.h"

namespace {

namespace fs = std::filesystem;

using test_support::read_file;

std::vector<std::string> file_lines(const fs::path& path) { return test_support::text_lines(read_file(path)); }

std::string fixture(const std::string& name) {
    const fs::path path = fs::path(BOX_FIXTURES) / "fitting_e2e" / name;
    EXPECT_TRUE(fs::exists(path)) << path;
    return read_file(path);
}

std::vector<float> numbers(const std::string& text) {
    std::vector<float> v;
    std::istringstream in(text);
    for (float x; in >> x;) v.push_back(x);
    return v;
}

bool starts_with(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The true values behind the synthetic data (TRUTH.SET): K(R3) = 2.0 and
// H2OC = 2.0E+04, so that NO goes to HCHO at K(R11) x H2OC = 2.0E-02 per
// minute, which a fit of K(R11) with the model's H2OC of 1.0E+04 sees as
// K(R11) = 2.0E-06.
constexpr float TRUE_KR3 = 2.0f;
constexpr float TRUE_KR11 = 2.0e-6f;
constexpr float TRUE_H2OC = 2.0e4f;

// One calculation of the model's comma-separated file: time and species columns.
struct Calculation {
    std::vector<float> time;
    std::map<std::string, std::vector<float>> species;
};

std::vector<std::string> csv_fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, ',');) {
        const auto b = f.find_first_not_of(' ');
        const auto e = f.find_last_not_of(' ');
        fields.push_back(b == std::string::npos ? "" : f.substr(b, e - b + 1));
    }
    return fields;
}

std::vector<Calculation> read_csv(const fs::path& path) {
    std::vector<Calculation> calcs;
    const auto lines = file_lines(path);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!starts_with(lines[i], "Time")) continue;
        const auto names = csv_fields(lines[i]);
        Calculation c;
        for (++i; i < lines.size() && !lines[i].empty(); ++i) {
            const auto values = csv_fields(lines[i]);
            c.time.push_back(std::stof(values.at(0)));
            for (std::size_t k = 1; k < names.size() && k < values.size(); ++k)
                if (!names[k].empty()) c.species[names[k]].push_back(std::stof(values[k]));
        }
        calcs.push_back(c);
    }
    return calcs;
}

// A measured channel as the fit definition gives it.
struct Channel {
    std::string name;
    std::vector<float> time, clean, measured;
};

struct FitRun {
    std::string label;
    std::vector<Channel> channels;
    std::string setup;
};

// The channel's points after the start time, with a relative noise of
// `noise` (standard deviation) drawn from a fixed seed: the same data on
// every machine.
Channel channel_of(const Calculation& c, const std::string& species, float noise, std::mt19937& rng) {
    Channel ch{species, {}, {}, {}};
    const auto& y = c.species.at(species);
    for (std::size_t i = 0; i < c.time.size(); ++i) {
        if (c.time[i] <= 0.0f) continue;
        // Box-Muller on the generator's own words (its sequence is fixed by the standard).
        const double u1 = (rng() + 1.0) / 4294967297.0;
        const double u2 = (rng() + 1.0) / 4294967297.0;
        const double z = std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
        char text[32];
        std::snprintf(text, sizeof text, "%.5g", y[i] * (1.0 + noise * z));
        ch.time.push_back(c.time[i]);
        ch.clean.push_back(y[i]);
        ch.measured.push_back(std::stof(text));
    }
    return ch;
}

// The fit definition's runs: label, channels (name, "n FRCUNC SENS",
// times, values), a blank line, the set-up lines; the last run ends with
// "*END" and the model section with ".END".
std::string runs_text(const std::vector<FitRun>& runs, float frcunc) {
    std::ostringstream t;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        t << runs[r].label << "\n";
        for (const Channel& ch : runs[r].channels) {
            t << ch.name << "\n" << ch.time.size() << " " << frcunc << " 0\n";
            for (float x : ch.time) t << x << " ";
            t << "\n";
            char v[32];
            for (float y : ch.measured) {
                std::snprintf(v, sizeof v, "%.5g ", y);
                t << v;
            }
            t << "\n";
        }
        t << "\n" << runs[r].setup << (r + 1 < runs.size() ? "\n" : "*END\n");
    }
    t << ".END\n";
    return t.str();
}

// Sigma of each parameter from the listing's last " SIGMA:" line.
std::vector<float> last_sigmas(const fs::path& listing) {
    std::vector<float> sigma;
    for (const std::string& l : file_lines(listing))
        if (starts_with(l, " SIGMA: ")) sigma = numbers(l.substr(8));
    return sigma;
}

struct StatusLine {
    std::string name;
    float value;
};

class FitEndToEnd : public ::testing::Test {
protected:
    test_support::ScratchDir scratch{"fit-e2e"};

    void SetUp() override {
        ASSERT_TRUE(fs::exists(fs::path(BOX_BIN) / "TINY")) << "the TINY build is needed: build the target TINY";
        fs::copy_file(fs::path(BOX_BIN) / "TINY.MOD", "TINY.MOD");
        fs::create_directory("scratch");
        fs::create_directory("logs");
        write("MODELING.PRM", "TMP=scratch/\r\nLOG=logs/\r\n");
    }
    static void write(const std::string& name, const std::string& text) { test_support::write_file(name, text); }

    static int tiny(const std::string& input) {
        platform::ChildStreams streams;
        streams.input = "/dev/null";
        streams.output = "console.txt";
        streams.error = "errors.txt";
        return platform::run_child({BOX_BIN "/TINY", input}, streams);
    }

    // The synthetic chamber runs: RUN1.SET for 60 minutes every 5, RUN2.SET
    // for 40 minutes every 4, both with the true values of TRUTH.SET.
    static std::vector<Calculation> synthetic_runs() {
        const std::string truth = fixture("TRUTH.SET");
        write("SYNTH.INT", "SYNTHETIC CHAMBER DATA\nSAVE CSV\nNOSHOWT\n.\n" + fixture("RUN1.SET") + truth +
                               ".TEND 60\n.DPR 5\n.INT\n" + fixture("RUN2.SET") + truth + ".TEND 40\n.DPR 4\n.INT\n");
        EXPECT_EQ(tiny("SYNTH"), 0) << read_file("errors.txt");
        EXPECT_EQ(file_lines("STATUS.TMP"), std::vector<std::string>{"INT OK"});
        auto calcs = read_csv("SYNTH.CSV");
        EXPECT_EQ(calcs.size(), 2u);
        if (calcs.size() == 2) {
            EXPECT_EQ(calcs[0].time.size(), 13u);
            EXPECT_EQ(calcs[1].time.size(), 11u);
        }
        return calcs;
    }

    // RUN1 as measured in its O3 and HCHO channels, with relative noise drawn from `seed`.
    static FitRun measured_run1(const Calculation& run1, float noise, unsigned seed) {
        std::mt19937 rng(seed);
        return FitRun{"RUN1", {channel_of(run1, "O3", noise, rng), channel_of(run1, "HCHO", noise, rng)},
                      fixture("RUN1.SET")};
    }
    // The two-parameter fit of that one run.
    static void fit_two_parameters(const FitRun& run) {
        write("FIT.INT", fixture("TWOPAR.OPT") + runs_text({run}, 0.01f));
        ASSERT_EQ(tiny("FIT"), 0) << read_file("errors.txt");
    }

    // "OPT OK", NPAR and CHISQR in ('OPT OK',I4,1P,E12.3), then (A8,E12.4) per parameter.
    static std::vector<StatusLine> fit_status(int npar, float& chisqr) {
        const auto st = file_lines("STATUS.TMP");
        EXPECT_EQ(st.size(), static_cast<std::size_t>(npar + 1));
        std::vector<StatusLine> params;
        if (st.empty()) return params;
        char head[11];
        std::snprintf(head, sizeof head, "OPT OK%4d", npar);
        EXPECT_EQ(st[0].substr(0, 10), head);
        EXPECT_EQ(st[0].size(), 22u) << st[0];
        EXPECT_EQ(st[0].substr(18, 1), "E") << st[0];
        chisqr = std::stof(st[0].substr(10));
        for (std::size_t i = 1; i < st.size(); ++i) {
            EXPECT_EQ(st[i].size(), 20u) << st[i];
            EXPECT_EQ(st[i].substr(16, 1), "E") << st[i];
            std::string name = st[i].substr(0, 8);
            name.erase(name.find_last_not_of(' ') + 1);
            params.push_back({name, std::stof(st[i].substr(8))});
        }
        return params;
    }

    static void expect_no_scratch_left() {
        for (const char* name : {"OPTDAT0.TMP", "OPTDAT1.TMP", "OPTDAT2.TMP", "INTOPT.TMP", "INTOP2.TMP"})
            EXPECT_FALSE(fs::exists(fs::path("scratch") / name)) << name;
        EXPECT_TRUE(fs::is_empty("scratch"));
        EXPECT_FALSE(fs::exists(fs::path("logs") / "OPT.CMD"));
    }
};

// The recovered value lies within `k` reported standard deviations of the
// truth, and the start lay far outside them: the fit did the work.
void expect_recovered(const StatusLine& p, float truth, float sigma, float start, float k) {
    ASSERT_GT(sigma, 0.0f) << p.name;
    EXPECT_LE(std::fabs(p.value - truth), k * sigma) << p.name << " = " << p.value << ", sigma " << sigma;
    EXPECT_GT(std::fabs(start - truth), 20.0f * sigma) << p.name;
    // The reported uncertainty is a small fraction of the value, not a bound that admits anything.
    EXPECT_LT(sigma, 0.05f * truth) << p.name;
}

TEST_F(FitEndToEnd, OneRunRecoversBothRateConstantsWithinTheReportedUncertainty) {
    struct Case {
        const char* what;
        float noise;      // relative measurement noise put on the data
        float tolerance;  // allowed distance from the truth in reported sigmas
    };
    for (const Case c : {Case{"data as computed", 0.0f, 1.0f}, Case{"data with 1% noise", 0.01f, 3.0f}}) {
        SCOPED_TRACE(c.what);
        const auto calcs = synthetic_runs();
        ASSERT_EQ(calcs.size(), 2u);
        ASSERT_NO_FATAL_FAILURE(fit_two_parameters(measured_run1(calcs[0], c.noise, 1994)));
        EXPECT_EQ(read_file("errors.txt"), "");

        float chisqr = 0;
        const auto params = fit_status(2, chisqr);
        ASSERT_EQ(params.size(), 2u);
        EXPECT_EQ(params[0].name, "K(R3)");
        EXPECT_EQ(params[1].name, "K(R11)");
        const auto sigma = last_sigmas("FIT.OUT");
        ASSERT_EQ(sigma.size(), 2u);
        expect_recovered(params[0], TRUE_KR3, sigma[0], 1.0f, c.tolerance);
        expect_recovered(params[1], TRUE_KR11, sigma[1], 1.0e-6f, c.tolerance);
        // Chi-square is the mean of w (obs - calc)^2: about 1 when the noise
        // matches the stated 1% uncertainty, far below it without noise.
        if (c.noise > 0.0f) {
            EXPECT_GT(chisqr, 0.3f);
            EXPECT_LT(chisqr, 3.0f);
        } else {
            EXPECT_LT(chisqr, 0.1f);
        }
        expect_no_scratch_left();
        EXPECT_TRUE(fs::exists("FIT.OUT"));
    }
}

TEST_F(FitEndToEnd, ReportedUncertaintyMatchesTheScatterOverRepeatedExperiments) {
    // The same chamber run "measured" ten times with 1% noise: the misses of
    // the truth, in reported sigmas, scatter like a standard normal variable.
    // A sigma too large would let any answer pass the recovery tests; one too
    // small would make them fail at random.
    const auto calcs = synthetic_runs();
    ASSERT_EQ(calcs.size(), 2u);
    double sum_squares = 0;
    int misses = 0;
    for (unsigned seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        ASSERT_NO_FATAL_FAILURE(fit_two_parameters(measured_run1(calcs[0], 0.01f, seed)));
        float chisqr = 0;
        const auto params = fit_status(2, chisqr);
        const auto sigma = last_sigmas("FIT.OUT");
        ASSERT_EQ(params.size(), 2u);
        ASSERT_EQ(sigma.size(), 2u);
        for (const double miss : {(params[0].value - TRUE_KR3) / sigma[0], (params[1].value - TRUE_KR11) / sigma[1]}) {
            sum_squares += miss * miss;
            ++misses;
        }
    }
    const double rms = std::sqrt(sum_squares / misses);
    EXPECT_GT(rms, 0.5) << "reported sigmas too large";
    EXPECT_LT(rms, 1.6) << "reported sigmas too small";
}

TEST_F(FitEndToEnd, LogRecordsTheStartEveryAcceptedIterationAndTheEnd) {
    const auto calcs = synthetic_runs();
    ASSERT_EQ(calcs.size(), 2u);
    ASSERT_NO_FATAL_FAILURE(fit_two_parameters(measured_run1(calcs[0], 0.01f, 7)));

    // Without OPTLOG the log is <LOG=><input name>.LOG.
    ASSERT_TRUE(fs::exists("logs/FIT.LOG"));
    const auto log = file_lines("logs/FIT.LOG");
    ASSERT_GE(log.size(), 12u);
    EXPECT_EQ(log[0], "O3 + NO AND THE NO TO HCHO CONVERSION FROM ONE RUN");
    EXPECT_EQ(log[1], "");
    EXPECT_EQ(log[2].substr(0, 25), "FILE = FIT          DATE ");
    EXPECT_EQ(log[3], "Model used = TINY");
    // The column header, after at most one empty line.
    const std::string header = " ITER   CHISQR     FLAMDA   TRIES  PARAMETER          VALUE      SSQDeriv";
    std::size_t h = 4;
    if (log[h].empty()) ++h;
    ASSERT_EQ(log[h], header);
    EXPECT_EQ(log[h + 1], "");
    const std::string& start = log[h + 2];
    EXPECT_EQ(start.substr(0, 5), "    0");
    EXPECT_EQ(start.substr(17, 10), " 1.000E-03");
    EXPECT_EQ(start.substr(35, 16), "K(R3)           ");
    EXPECT_EQ(log[h + 3].substr(0, 51), std::string(35, ' ') + "K(R11)          ");
    const float start_chisqr = std::stof(start.substr(5, 12));

    // Accepted iterations: numbered from 1, each with a lower chi-square and a
    // lambda ten times smaller than the one before when taken at the first try.
    int iterations = 0;
    float previous = start_chisqr;
    std::size_t i = h + 4;
    for (; i + 2 < log.size() && log[i].empty() && log[i + 1].substr(0, 5) != " FIT "; i += 3) {
        const std::string& line = log[i + 1];
        ++iterations;
        EXPECT_EQ(std::stoi(line.substr(1, 4)), iterations) << line;
        const float chisqr = std::stof(line.substr(5, 12));
        EXPECT_LT(chisqr, previous) << line;
        previous = chisqr;
        EXPECT_EQ(line.substr(35, 16), "K(R3)           ");
        EXPECT_EQ(log[i + 2].substr(35, 16), "K(R11)          ");
    }
    EXPECT_GE(iterations, 2);
    ASSERT_EQ(log.size(), i + 4) << "end line and dashes after the iterations";
    EXPECT_EQ(log[i], "");
    const std::string& end = log[i + 1];
    EXPECT_EQ(end.substr(0, 26), " FIT      completed.      ");
    EXPECT_EQ(end.substr(26, 1), "[");
    EXPECT_EQ(end.substr(43, 1), "]");
    EXPECT_NEAR(std::stof(end.substr(44, 10)), previous, 0.01f * previous);
    // The status file reports the chi-square of the last accepted iteration.
    float status_chisqr = 0;
    EXPECT_EQ(fit_status(2, status_chisqr).size(), 2u);
    EXPECT_NEAR(status_chisqr, previous, 0.002f * previous);
    EXPECT_EQ(end.substr(58, 8), "K(R3)   ");
    EXPECT_EQ(log[i + 2].substr(0, 66), std::string(58, ' ') + "K(R11)  ");
    EXPECT_EQ(log[i + 3], std::string(79, '-'));

    // The console shows the start and iteration lines (their first column
    // is the carriage control) and the iteration count.
    const auto console_lines = file_lines("console.txt");
    const auto shown = [&console_lines](const std::string& line) {
        return std::find(console_lines.begin(), console_lines.end(), line.substr(1)) != console_lines.end();
    };
    EXPECT_TRUE(shown(start));
    EXPECT_TRUE(shown(log[h + 3]));
    EXPECT_TRUE(shown(log[h + 5]));
    EXPECT_TRUE(shown(" PARMS:   1.000      1.0000E-06"));
    const std::string console = read_file("console.txt");
    const auto at = console.find(" ITERATIONS IN OPTIMIZATION.");
    ASSERT_NE(at, std::string::npos);
    const int iter = std::stoi(console.substr(at - 3, 3));
    // The last iteration counted may be the one whose step was too small to take.
    EXPECT_TRUE(iter == iterations || iter == iterations + 1) << iter << " " << iterations;
}

TEST_F(FitEndToEnd, PlotFileHoldsMeasuredAndFittedCurvesPerChannel) {
    const auto calcs = synthetic_runs();
    ASSERT_EQ(calcs.size(), 2u);
    const FitRun run = measured_run1(calcs[0], 0.01f, 11);
    ASSERT_NO_FATAL_FAILURE(fit_two_parameters(run));

    ASSERT_TRUE(fs::exists("FIT.SPL"));
    const auto spl = file_lines("FIT.SPL");
    EXPECT_NE(read_file("FIT.SPL").find("\r\n"), std::string::npos);
    ASSERT_GE(spl.size(), 4u);
    EXPECT_EQ(spl[0].substr(0, 13), "#TITLE OPT FI");
    EXPECT_EQ(spl[0].substr(0, 16), "#TITLE OPT FIT (");
    EXPECT_EQ(spl[0].back(), ')');
    EXPECT_EQ(spl[1], "#XLABEL Time");
    EXPECT_EQ(spl[2], "#YLABEL Conc");
    EXPECT_EQ(spl[3], "#NOXLIM");

    std::size_t i = 4;
    for (const Channel& ch : run.channels) {
        SCOPED_TRACE(ch.name);
        const std::string name16 = ch.name + std::string(16 - ch.name.size(), ' ');
        const std::size_t n = ch.time.size();
        ASSERT_GE(spl.size(), i + 2 * n + 5);
        EXPECT_EQ(spl[i], "");
        EXPECT_EQ(spl[i + 1], "* RUN1 " + name16);
        EXPECT_EQ(spl[i + 2], "A RUN1 " + name16);
        for (std::size_t k = 0; k < n; ++k) {
            const std::string& line = spl[i + 3 + k];
            ASSERT_EQ(line.size(), 22u) << line;
            const auto xy = numbers(line);
            ASSERT_EQ(xy.size(), 2u);
            EXPECT_FLOAT_EQ(xy[0], ch.time[k]);
            EXPECT_NEAR(xy[1], ch.measured[k], 6e-4f * ch.measured[k]);
        }
        EXPECT_EQ(spl[i + 3 + n], "");
        EXPECT_EQ(spl[i + 4 + n], "1 Fits");
        for (std::size_t k = 0; k < n; ++k) {
            const auto xy = numbers(spl[i + 5 + n + k]);
            ASSERT_EQ(xy.size(), 2u);
            EXPECT_FLOAT_EQ(xy[0], ch.time[k]);
            // The fitted curve runs through the noise-free data.
            EXPECT_NEAR(xy[1], ch.clean[k], 0.01f * ch.clean[k]) << "t = " << ch.time[k];
        }
        i += 2 * n + 5;
    }
    EXPECT_EQ(spl.size(), i);
    EXPECT_NE(read_file("FIT.OUT").find("File = FIT.SPL created."), std::string::npos);
    EXPECT_NE(read_file("console.txt").find("File = FIT.SPL created."), std::string::npos);
}

TEST_F(FitEndToEnd, TwoRunsShareTheParametersAndAppendToANamedLog) {
    const auto calcs = synthetic_runs();
    ASSERT_EQ(calcs.size(), 2u);
    write("FITS.LOG", "AN EARLIER FIT\r\n");
    std::mt19937 rng(3);
    const std::vector<FitRun> runs{
        {"RUN1", {channel_of(calcs[0], "O3", 0.01f, rng), channel_of(calcs[0], "HCHO", 0.01f, rng)},
         fixture("RUN1.SET")},
        {"RUN2", {channel_of(calcs[1], "NO", 0.01f, rng), channel_of(calcs[1], "HCHO", 0.01f, rng)},
         fixture("RUN2.SET")}};
    write("TWO.INT", fixture("SHARED.OPT") + runs_text(runs, 0.01f));
    ASSERT_EQ(tiny("TWO"), 0) << read_file("errors.txt");

    float chisqr = 0;
    const auto params = fit_status(2, chisqr);
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(params[0].name, "K(R3)");
    EXPECT_EQ(params[1].name, "H2OC");
    const auto sigma = last_sigmas("TWO.OUT");
    ASSERT_EQ(sigma.size(), 2u);
    expect_recovered(params[0], TRUE_KR3, sigma[0], 1.0f, 3.0f);
    expect_recovered(params[1], TRUE_H2OC, sigma[1], 1.0e4f, 3.0f);
    EXPECT_GT(chisqr, 0.3f);
    EXPECT_LT(chisqr, 3.0f);

    // The named log keeps what it held and gets this fit after it.
    const auto log = file_lines("FITS.LOG");
    ASSERT_GE(log.size(), 8u);
    EXPECT_EQ(log[0], "AN EARLIER FIT");
    EXPECT_EQ(log[1], "TWO RUNS SHARING K(R3) AND THE WATER COEFFICIENT");
    EXPECT_EQ(log[4], " ");
    EXPECT_EQ(log[5], " --> K(R3) AND H2OC FROM TWO CHAMBER RUNS");
    EXPECT_EQ(log[6], "STARTING VALUES HALF THE LITERATURE ONES");
    EXPECT_EQ(log.back(), std::string(79, '-'));
    EXPECT_EQ(log[log.size() - 3].substr(0, 20), " TWO      completed.");
    EXPECT_FALSE(fs::exists("logs/TWO.LOG"));
    EXPECT_EQ(file_lines("OPTLOG.TMP"), std::vector<std::string>{"K(R3) AND H2OC FROM TWO CHAMBER RUNS"});

    // One group per run and channel, in the order of the definition.
    std::vector<std::string> groups;
    for (const std::string& l : file_lines("TWO.SPL"))
        if (starts_with(l, "* ")) groups.push_back(l);
    EXPECT_EQ(groups, (std::vector<std::string>{"* RUN1 O3              ", "* RUN1 HCHO            ",
                                                "* RUN2 NO              ", "* RUN2 HCHO            "}));
    const std::string listing = read_file("TWO.OUT");
    EXPECT_NE(listing.find(" RUN  1 LABEL = 'RUN1    '"), std::string::npos);
    EXPECT_NE(listing.find(" RUN  2 LABEL = 'RUN2    '"), std::string::npos);
    expect_no_scratch_left();
}

TEST_F(FitEndToEnd, RunWhoseIntegrationFailsIsLeftOutOfTheFit) {
    const auto calcs = synthetic_runs();
    ASSERT_EQ(calcs.size(), 2u);
    std::mt19937 rng(21);
    const FitRun good{"RUN1", {channel_of(calcs[0], "O3", 0.01f, rng), channel_of(calcs[0], "HCHO", 0.01f, rng)},
                      fixture("RUN1.SET")};
    // Concentrations a thousand times those of a chamber: with at most 40
    // solver steps to the first data time the solver gives up on this run
    // (it needs about 100), while the chamber run needs far fewer.
    Channel o3{"O3", {5, 10, 15}, {1.0f, 0.5f, 0.2f}, {1.0f, 0.5f, 0.2f}};
    const FitRun failing{"RUN2", {o3}, "NO 50\nO3 40\nNO2 10\n"};
    std::string head = fixture("TWOPAR.OPT");
    head.insert(head.find("NOSHOWT\n") + 8, "MAXSTP 40\n");

    write("FIT.INT", head + runs_text({good}, 0.01f));
    ASSERT_EQ(tiny("FIT"), 0) << read_file("errors.txt");
    const auto alone = file_lines("STATUS.TMP");
    ASSERT_EQ(alone.size(), 3u);
    ASSERT_EQ(alone[0].substr(0, 10), "OPT OK   2");

    write("FIT.INT", head + runs_text({good, failing}, 0.01f));
    ASSERT_EQ(tiny("FIT"), 0) << read_file("errors.txt");
    // Every pass gives the failed run's points weight 0: the fit is the one
    // of the good run alone, and the failure of the last integration is reported.
    const std::string listing = read_file("FIT.OUT");
    EXPECT_NE(listing.find("    3 DATA VALUES GIVEN WEIGHT OF 0 FOR THIS STEP"), std::string::npos);
    EXPECT_EQ(listing.find("INTEGRATION FAILED"), std::string::npos);
    const auto log = file_lines("logs/FIT.LOG");
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[log.size() - 3].substr(0, 20), " FIT      completed.");
    EXPECT_EQ(file_lines("STATUS.TMP"), std::vector<std::string>{"ABORTED -- SOLVER PROBLEM (?)"});
    std::vector<std::string> fitted;
    for (const std::string& l : file_lines("console.txt"))
        if (starts_with(l, "PARMS:")) fitted.push_back(l);
    ASSERT_FALSE(fitted.empty());

    // The plot shows the failed run's points with their measured values as fits.
    const auto spl = file_lines("FIT.SPL");
    const auto group = std::find(spl.begin(), spl.end(), "* RUN2 O3              ");
    ASSERT_NE(group, spl.end());
    ASSERT_GE(spl.end() - group, 10);
    const std::vector<std::string> measured(group + 2, group + 5), fits(group + 7, group + 10);
    EXPECT_EQ(measured, fits);
    EXPECT_EQ(measured[0], "  5.000E+00  1.000E+00");
    expect_no_scratch_left();

    // The same parameters were tried as without the failing run.
    write("FIT.INT", head + runs_text({good}, 0.01f));
    ASSERT_EQ(tiny("FIT"), 0) << read_file("errors.txt");
    std::vector<std::string> fitted_alone;
    for (const std::string& l : file_lines("console.txt"))
        if (starts_with(l, "PARMS:")) fitted_alone.push_back(l);
    EXPECT_EQ(fitted, fitted_alone);
    EXPECT_EQ(file_lines("STATUS.TMP"), alone);
}

TEST_F(FitEndToEnd, DataBeforeTheRunStartStopsTheProgram) {
    const auto calcs = synthetic_runs();
    ASSERT_EQ(calcs.size(), 2u);
    std::mt19937 rng(5);
    // The run starts at 10 minutes; its first data point is at 5.
    const FitRun run{"RUN1", {channel_of(calcs[0], "O3", 0.0f, rng)}, fixture("RUN1.SET") + ".T0 10\n"};
    write("FIT.INT", fixture("TWOPAR.OPT") + runs_text({run}, 0.01f));
    fs::remove("STATUS.TMP");
    EXPECT_EQ(tiny("FIT"), 0);
    EXPECT_NE(read_file("errors.txt").find("PGM ER:  PRNT TOO BIG IN PRNTC"), std::string::npos);
    EXPECT_NE(read_file("FIT.OUT").find("PGM ER OPTSV1 (A). PRNT, XI="), std::string::npos);
    EXPECT_FALSE(fs::exists("STATUS.TMP"));
}

TEST_F(FitEndToEnd, FitThatNeverRunsIsNotReportedAsAResult) {
    struct Case {
        const char* what;
        std::string channel;  // the channel's name
        std::string tail;     // what follows the run's set-up lines
        std::string status;   // first line of the status file
        std::string console;  // a console text the run shows
    };
    const Case cases[] = {
        // The input ends with the fit definition: no pass is started.
        {"no .END after the definition", "O3", "*END\n", "INT INPUT ERROR", "  0 ITERATIONS IN OPTIMIZATION."},
        // A channel that is not a species of the model abandons the fit.
        {"unknown channel", "XO3", "*END\n.END\n", "ABORTED -- SOLVER PROBLEM (?)", "Channel = XO3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("FIT.INT", fixture("TWOPAR.OPT") + "RUN1\n" + c.channel + "\n2 0.01 0\n5 10\n0.023 0.018\n\n" +
                             fixture("RUN1.SET") + c.tail);
        fs::remove("STATUS.TMP");
        EXPECT_EQ(tiny("FIT"), 0) << read_file("errors.txt");
        const auto st = file_lines("STATUS.TMP");
        ASSERT_FALSE(st.empty());
        EXPECT_EQ(st[0], c.status);
        EXPECT_NE(read_file("console.txt").find(c.console), std::string::npos) << read_file("console.txt");
        EXPECT_FALSE(fs::exists("FIT.SPL"));
        expect_no_scratch_left();
    }
}

}  // namespace
