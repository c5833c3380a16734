#pragma once
// Work-precision comparison of our solver with a peer: each side at a ladder
// of tolerances, its error against a tight reference, its time and counts;
// time ratios at equal tolerance (a paired median of interleaved repeats) and
// at matched accuracy (the peer's time interpolated log-log at our error).
// Header only, without Google Benchmark, so the unit tests use it as it is.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bench {

inline constexpr double kRtols[] = {1.0e-2, 1.0e-3, 1.0e-4, 1.0e-5, 1.0e-6};

inline double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

// The name of the benchmark a run belongs to: aggregates of repetitions carry
// the statistic after an underscore ("X_median" is a run of "X").
inline std::string_view run_base_name(std::string_view name) {
    for (std::string_view stat : {"_mean", "_median", "_stddev", "_cv"})
        if (name.size() > stat.size() && name.substr(name.size() - stat.size()) == stat)
            return name.substr(0, name.size() - stat.size());
    return name;
}

// Seconds per iteration by benchmark name, from whatever the reporter is given:
// the median aggregate where repetitions made one, else the median of the
// plain runs (one run without repetitions). Other aggregates are ignored.
class RunTimes {
public:
    void record(std::string_view name, double seconds) {
        const std::string_view base = run_base_name(name);
        Entry& e = entries_[std::string(base)];
        if (base.size() == name.size())
            e.runs.push_back(seconds);
        else if (name.substr(base.size()) == "_median")
            e.median = seconds;
    }
    // 0 when no run of that name was reported.
    double seconds(const std::string& name) const {
        const auto it = entries_.find(name);
        if (it == entries_.end()) return 0.0;
        return it->second.median ? *it->second.median : median(it->second.runs);
    }

private:
    struct Entry {
        std::vector<double> runs;
        std::optional<double> median;
    };
    std::map<std::string, Entry, std::less<>> entries_;
};

// One solver at one tolerance.
struct WorkPoint {
    double rtol = 0, atol = 0;
    bool ok = false;  // the integration completed
    double error = 0;
    double seconds = 0;  // median per integration
    long steps = 0, rhs = 0, jacobians = 0, factorisations = 0;
};

// A completed or failed integration at one tolerance; `counts` has the
// solver's steps, rhs, jacobians and factorisations.
template <class Counts>
WorkPoint work_point(double rtol, double atol, bool ok, double error, const Counts& counts) {
    WorkPoint p;
    p.rtol = rtol;
    p.atol = atol;
    p.ok = ok;
    if (!ok) return p;
    p.error = error;
    p.steps = counts.steps;
    p.rhs = counts.rhs;
    p.jacobians = counts.jacobians;
    p.factorisations = counts.factorisations;
    return p;
}

// Time of the peer at a given error, interpolated linearly in log(time) over
// log(error) between the two of its points that bracket the error; none when
// the error lies outside the peer's range (no extrapolation).
inline std::optional<double> peer_seconds_at_error(const std::vector<WorkPoint>& peer, double error) {
    std::vector<std::pair<double, double>> pts;  // (log error, log time)
    for (const WorkPoint& p : peer)
        if (p.ok && p.error > 0 && p.seconds > 0) pts.emplace_back(std::log(p.error), std::log(p.seconds));
    if (pts.empty() || !(error > 0)) return std::nullopt;
    std::sort(pts.begin(), pts.end());
    const double x = std::log(error);
    if (x < pts.front().first || x > pts.back().first) return std::nullopt;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const auto [x0, y0] = pts[i];
        const auto [x1, y1] = pts[i + 1];
        if (x < x0 || x > x1) continue;
        if (x1 == x0) return std::exp(0.5 * (y0 + y1));
        return std::exp(y0 + (y1 - y0) * (x - x0) / (x1 - x0));
    }
    return std::exp(pts.front().second);  // a single point, hit exactly
}

// Interleaved timing of the two sides: each repeat runs both, in alternating
// order, so drift of the machine falls on both alike. In-process work is
// timed by the thread's CPU clock (the machine is shared: waiting for a core
// is not the solver's time); child processes need the wall clock.
class PairedTimer {
public:
    enum class Clock { thread_cpu, wall };
    PairedTimer() = default;
    explicit PairedTimer(Clock clock) : clock_(clock) {}

    template <class Ours, class Peer>
    void repeat(Ours&& ours, Peer&& peer) {
        double t_ours = 0, t_peer = 0;
        if (count_++ % 2 == 0) {
            t_ours = timed(ours);
            t_peer = timed(peer);
        } else {
            t_peer = timed(peer);
            t_ours = timed(ours);
        }
        ours_.push_back(t_ours);
        peer_.push_back(t_peer);
        if (t_peer > 0) ratios_.push_back(t_ours / t_peer);
    }
    double ours_seconds() const { return median(ours_); }
    double peer_seconds() const { return median(peer_); }
    // Median over the repeats of ours / peer.
    double ratio() const { return median(ratios_); }
    std::size_t repeats() const { return ours_.size(); }

private:
    double now() const {
        if (clock_ == Clock::wall)
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        timespec ts{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
    }
    template <class F>
    double timed(F& f) const {
        const double t0 = now();
        f();
        return now() - t0;
    }
    Clock clock_ = Clock::thread_cpu;
    std::vector<double> ours_, peer_, ratios_;
    unsigned long count_ = 0;
};

// The table of one problem: both sides at the same tolerances, row k of one
// against row k of the other.
struct WorkPrecision {
    std::string problem;
    std::string peer_label;  // which peer ran (its build)
    std::vector<WorkPoint> ours, peer;
    std::vector<double> paired_ratio;  // ours / peer at equal tolerance, per row (0: not timed)

    // Times and paired ratios from the timers of the rows (class PairedTimer below).
    template <class Timers>
    void take_times(const Timers& timers) {
        for (std::size_t k = 0; k < timers.size(); ++k) {
            ours[k].seconds = timers[k].ours_seconds();
            peer[k].seconds = timers[k].peer_seconds();
            paired_ratio[k] = timers[k].ratio();
        }
    }

    std::optional<double> equal_ratio(std::size_t k) const {
        if (!ours[k].ok || !peer[k].ok || !(paired_ratio[k] > 0)) return std::nullopt;
        return paired_ratio[k];
    }

    std::optional<double> matched_ratio(std::size_t k) const {
        if (!ours[k].ok || ours[k].seconds <= 0) return std::nullopt;
        const auto t = peer_seconds_at_error(peer, ours[k].error);
        if (!t) return std::nullopt;
        return ours[k].seconds / *t;
    }
};

inline void print_point(std::FILE* out, const char* side, const WorkPoint& p) {
    if (!p.ok) {
        std::fprintf(out, "  %-6s %8.0e %8.0e   failed\n", side, p.rtol, p.atol);
        return;
    }
    char time[32] = "-";  // not timed (left out by a filter)
    if (p.seconds > 0) std::snprintf(time, sizeof time, "%.1f", p.seconds * 1e6);
    std::fprintf(out, "  %-6s %8.0e %8.0e %11.3e %11s %8ld %8ld %6ld %6ld", side, p.rtol, p.atol, p.error, time,
                 p.steps, p.rhs, p.jacobians, p.factorisations);
}

inline void print_ratio(std::FILE* out, std::optional<double> r) {
    if (r)
        std::fprintf(out, " %8.2f", *r);
    else
        std::fprintf(out, " %8s", "-");
}

// The table on `out`: one line per side and tolerance; on the line of ours the
// ratios to the peer at equal tolerance and at matched accuracy.
inline void print_table(std::FILE* out, const WorkPrecision& t) {
    std::fprintf(out, "\n%s: work-precision, ours against the peer\n", t.problem.c_str());
    std::fprintf(out, "  %-6s %8s %8s %11s %11s %8s %8s %6s %6s %8s %8s\n", "solver", "rtol", "atol", "error",
                 "us/integr.", "steps", "RHS", "Jac", "LU", "equal", "matched");
    for (std::size_t k = 0; k < t.ours.size(); ++k) {
        print_point(out, "ours", t.ours[k]);
        if (t.ours[k].ok) {
            print_ratio(out, t.equal_ratio(k));
            print_ratio(out, t.matched_ratio(k));
            std::fprintf(out, "\n");
        }
        print_point(out, "peer", t.peer[k]);
        if (t.peer[k].ok) std::fprintf(out, "\n");
    }
}

inline std::string csv_header() {
    return "problem,solver,rtol,atol,ok,error,seconds,steps,rhs,jacobians,lu,ratio_equal,ratio_matched,peer\n";
}

inline std::string csv_rows(const WorkPrecision& t) {
    std::string text;
    std::string label = t.peer_label;  // a field of its own: no commas
    std::replace(label.begin(), label.end(), ',', ';');
    char line[600];
    auto row = [&](const char* side, const WorkPoint& p, std::optional<double> equal, std::optional<double> matched) {
        char e[32] = "", m[32] = "";
        if (equal) std::snprintf(e, sizeof e, "%.4g", *equal);
        if (matched) std::snprintf(m, sizeof m, "%.4g", *matched);
        std::snprintf(line, sizeof line, "%s,%s,%.0e,%.0e,%d,%.4e,%.4e,%ld,%ld,%ld,%ld,%s,%s,%s\n", t.problem.c_str(),
                      side, p.rtol, p.atol, p.ok ? 1 : 0, p.error, p.seconds, p.steps, p.rhs, p.jacobians,
                      p.factorisations, e, m, label.c_str());
        text += line;
    };
    for (std::size_t k = 0; k < t.ours.size(); ++k) {
        row("ours", t.ours[k], t.equal_ratio(k), t.matched_ratio(k));
        row("peer", t.peer[k], std::nullopt, std::nullopt);
    }
    return text;
}

// The tables as CSV into `path`; false (with a message) when it cannot be written.
inline bool write_csv(const std::string& path, const std::vector<WorkPrecision>& tables) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    std::string text = csv_header();
    for (const WorkPrecision& t : tables) text += csv_rows(t);
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace bench
