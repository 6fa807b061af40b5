/*
 * Gathers figures while the benchmarks run and judges them at the end. ReportRuns stores each
 * run's time in milliseconds and its counters under the run's name, and Finalize looks them up
 * through Value to print the multiples and the verdicts. Goals and bounds are only data until
 * then, so they may name benchmarks that have not run yet, but must be added before Finalize. A
 * missed goal is printed and has no other effect here.
 */
#pragma once
// A console reporter that also prints every time as a multiple of the
// "BM_Memcpy" benchmark of the same run, then the goals set for the run.
// With --benchmark_repetitions the medians are used. A goal may also compare
// two figures of any benchmarks, times or counters, as a ratio.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vidlomar {

class TMultiplesReporter : public benchmark::ConsoleReporter {
  public:
    TMultiplesReporter() : ConsoleReporter(OO_Tabular) {}

    // `benchmark` within `limit` times the memcpy.
    void AddGoal(std::string what, std::string benchmark, double limit) {
        // Stored without a `small` figure, which is how Finalize tells a memcpy goal from a ratio.
        goals_.push_back(MemcpyGoal(std::move(what), std::move(benchmark), limit));
    }
    // `fast` at least `limit` times faster than `slow`.
    void AddSpeedup(std::string what, std::string slow, std::string fast, double limit) {
        // The slow time is the large figure: 30 ms against 10 ms makes 3 times faster. The empty
        // counters select times.
        AddRatio(std::move(what), {std::move(slow), {}}, {std::move(fast), {}}, limit, "faster");
    }

    // A benchmark's time (counter empty) or one of its counters.
    struct TFigure {
        std::string benchmark;
        std::string counter;
    };
    // A figure at least (or, with `atMost`, at most) `limit`, in `unit`.
    void AddBound(std::string what, TFigure figure, double limit, std::string unit, bool atMost) {
        bounds_.push_back({std::move(what), std::move(figure), limit, std::move(unit), atMost});
    }
    // `large` at least `limit` times `small`; `word` says what the ratio
    // means ("faster", "smaller", ...).
    void AddRatio(std::string what, TFigure large, TFigure small, double limit, std::string word) {
        goals_.push_back(
            {std::move(what), std::move(large), std::move(small), limit, std::move(word)});
    }

    // Called repeatedly during a run, so the maps add up over the calls. Runs that ended in an
    // error leave no figure and show up later as not measured or not at all.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // The name without the aggregate's suffix, so the repetitions and their median share
            // one key.
            const std::string name = run.run_name.str();
            // A median replaces what single repetitions stored, and once it is in, later single
            // runs of that name are ignored. With no median the last run counts.
            if (median || (run.run_type == Run::RT_Iteration && medians_.count(name) == 0)) {
                // The adjusted time is per iteration in the run's own unit. The multipliers are
                // units per second: 2500 us * 1e3 / 1e6 = 2.5 ms.
                ms_[name] = run.GetAdjustedRealTime() *
                            benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                            benchmark::GetTimeUnitMultiplier(run.time_unit);
                for (const auto& [counter, value] : run.counters) {
                    counters_[name][counter] = value.value;
                }
            }
            if (median) {
                medians_.insert(name);
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto memcpy = ms_.find("BM_Memcpy");
        // Zero stands for no memcpy measured; the table and the memcpy goals are then left out,
        // which also keeps the divisions below from a zero divisor.
        const double floor = memcpy == ms_.end() ? 0 : memcpy->second;
        if (floor > 0) {
            std::printf("\nPer frame as multiples of the memcpy (%.2f ms):\n", floor);
            for (const auto& [name, ms] : ms_) {
                std::printf("  %-40s %9.2f ms %8.1f x\n", name.c_str(), ms, ms / floor);
            }
        }
        if (goals_.empty() && bounds_.empty()) {
            return;
        }
        std::printf("\nGoals:\n");
        for (const TBound& bound : bounds_) {
            const std::optional<double> value = Value(bound.figure);
            if (!value) {
                std::printf("  %-32s not measured\n", bound.what.c_str());
                continue;
            }
            // Reaching the limit exactly counts as met, in either direction.
            const bool met = bound.atMost ? *value <= bound.limit : *value >= bound.limit;
            std::printf("  %-32s %8.1f %s (goal %s %g): %s\n", bound.what.c_str(), *value,
                        bound.unit.c_str(), bound.atMost ? "at most" : "at least", bound.limit,
                        met ? "met" : "MISSED");
        }
        for (const TGoal& goal : goals_) {
            const std::optional<double> a = Value(goal.large);
            if (!a) {
                // A memcpy goal whose benchmark did not run is passed over silently; a ratio says
                // that it was not measured.
                if (goal.small) {
                    std::printf("  %-32s not measured\n", goal.what.c_str());
                }
                continue;
            }
            if (!goal.small) {
                if (floor <= 0) {
                    continue;
                }
                // Here smaller is better: 12 ms over a 4 ms memcpy is 3.0 x and meets a goal of 5.
                const double x = *a / floor;
                std::printf("  %-32s %6.1f x memcpy (goal %4.0f x): %s\n", goal.what.c_str(), x,
                            goal.limit, x <= goal.limit ? "met" : "MISSED");
            } else if (const std::optional<double> b = Value(*goal.small); b && *b > 0) {
                // Here larger is better: 30 over 10 is 3.00 x and meets a goal of 2. A small
                // figure of zero or less goes to the branch below, as no ratio can be formed.
                const double x = *a / *b;
                std::printf("  %-32s %6.2f x %s (goal %4.1f x): %s\n", goal.what.c_str(), x,
                            goal.word.c_str(), goal.limit, x >= goal.limit ? "met" : "MISSED");
            } else {
                std::printf("  %-32s not measured\n", goal.what.c_str());
            }
        }
    }

  private:
    struct TGoal {
        std::string what;
        TFigure large;  // with no `small`: a time against the memcpy
        std::optional<TFigure> small;
        double limit;
        std::string word;
    };

    TGoal MemcpyGoal(std::string what, std::string benchmark, double limit) {
        return {std::move(what), {std::move(benchmark), {}}, std::nullopt, limit, {}};
    }

    // Empty when the benchmark, or the counter within it, was not recorded; a measured zero is
    // still a value.
    std::optional<double> Value(const TFigure& figure) const {
        if (figure.counter.empty()) {
            const auto time = ms_.find(figure.benchmark);
            return time == ms_.end() ? std::nullopt : std::optional<double>(time->second);
        }
        const auto run = counters_.find(figure.benchmark);
        if (run == counters_.end()) {
            return std::nullopt;
        }
        const auto value = run->second.find(figure.counter);
        return value == run->second.end() ? std::nullopt : std::optional<double>(value->second);
    }

    struct TBound {
        std::string what;
        TFigure figure;
        double limit;
        std::string unit;
        bool atMost;
    };

    std::vector<TGoal> goals_;
    std::vector<TBound> bounds_;
    // Milliseconds by run name; a map, so the table prints in order of name.
    std::map<std::string, double> ms_;
    std::map<std::string, std::map<std::string, double>> counters_;
    // Names whose stored figures come from a median and must not be overwritten by single runs.
    std::set<std::string> medians_;
};

}  // namespace vidlomar
