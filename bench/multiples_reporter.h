#pragma once
// A console reporter that also prints every time as a multiple of the
// "BM_Memcpy" benchmark of the same run, then the goals set for the run.
// With --benchmark_repetitions the medians are used.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vidlomar {

class TMultiplesReporter : public benchmark::ConsoleReporter {
  public:
    TMultiplesReporter() : ConsoleReporter(OO_Tabular) {}

    // `benchmark` within `limit` times the memcpy.
    void AddGoal(std::string what, std::string benchmark, double limit) {
        goals_.push_back({std::move(what), std::move(benchmark), {}, limit});
    }
    // `fast` at least `limit` times faster than `slow`.
    void AddSpeedup(std::string what, std::string slow, std::string fast, double limit) {
        goals_.push_back({std::move(what), std::move(slow), std::move(fast), limit});
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const std::string name = run.run_name.str();
            if (median || (run.run_type == Run::RT_Iteration && medians_.count(name) == 0)) {
                ms_[name] = run.GetAdjustedRealTime() *
                            benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                            benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
            if (median) {
                medians_.insert(name);
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto memcpy = ms_.find("BM_Memcpy");
        if (memcpy == ms_.end()) {
            return;
        }
        const double floor = memcpy->second;
        std::printf("\nPer frame as multiples of the memcpy (%.2f ms):\n", floor);
        for (const auto& [name, ms] : ms_) {
            std::printf("  %-40s %9.2f ms %8.1f x\n", name.c_str(), ms, ms / floor);
        }
        std::printf("\nGoals:\n");
        for (const TGoal& goal : goals_) {
            const auto a = ms_.find(goal.benchmark);
            if (a == ms_.end()) {
                continue;
            }
            if (goal.fast.empty()) {
                const double x = a->second / floor;
                std::printf("  %-32s %6.1f x memcpy (goal %4.0f x): %s\n", goal.what.c_str(), x,
                            goal.limit, x <= goal.limit ? "met" : "MISSED");
            } else if (const auto b = ms_.find(goal.fast); b != ms_.end()) {
                const double x = a->second / b->second;
                std::printf("  %-32s %6.1f x faster (goal %4.0f x): %s\n", goal.what.c_str(), x,
                            goal.limit, x >= goal.limit ? "met" : "MISSED");
            }
        }
    }

  private:
    struct TGoal {
        std::string what;
        std::string benchmark;
        std::string fast;  // empty: a goal against the memcpy
        double limit;
    };
    std::vector<TGoal> goals_;
    std::map<std::string, double> ms_;
    std::set<std::string> medians_;
};

}  // namespace vidlomar
