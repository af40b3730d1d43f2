#pragma once
// A workload timed against its floor in one loop: each round runs the work, then the floor,
// so that both meet the same load on a shared machine. The benchmark's own time is the
// work's (manual time); its counters give the least times of both and ratio_to_floor, the
// least time of the work over the least time of the floor, beside the goal, so that one
// run shows a goal met or missed. Times are the thread's CPU time: a busy machine stretches
// the wall clock of both sides unevenly.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <vector>

namespace benchfloor {

// The middle of the times (the mean of the two middle ones for an even count), 0 for none.
inline double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

template <typename Run>
double Timed(Run&& run)
{
    const double start = ThreadSeconds();
    run();
    return ThreadSeconds() - start;
}

class Pair {
public:
    // One round: the work timed (and handed to the benchmark as this iteration's time),
    // then its floor.
    template <typename Work, typename Floor>
    void Round(benchmark::State& state, Work&& work, Floor&& floor)
    {
        const double w = Timed(work);
        state.SetIterationTime(w);
        m_work = std::min(m_work, w);
        m_floor = std::min(m_floor, Timed(floor));
    }

    // What a round of a fixed number of repetitions counts once divided: the per-item times.
    void Report(benchmark::State& state, double goal, double itemsPerRound = 1) const
    {
        if (m_floor <= 0 || m_floor == kNone)
            return;
        state.counters["work_us"] = m_work / itemsPerRound * 1e6;
        state.counters["floor_us"] = m_floor / itemsPerRound * 1e6;
        state.counters["ratio_to_floor"] = m_work / m_floor;
        state.counters["goal"] = goal;
    }

private:
    static constexpr double kNone = std::numeric_limits<double>::max();
    double m_work = kNone;
    double m_floor = kNone;
};

// As Pair, for workloads of few long rounds whose times drift with the machine: the two
// sides take turns at going first (what one leaves in the caches does not always favour the
// other), and the counters give the medians of both and the median of the rounds' own
// ratios, so that one slow round on either side does not decide the figure.
class TurnAboutPair {
public:
    template <typename Work, typename Floor>
    void Round(benchmark::State& state, Work&& work, Floor&& floor)
    {
        double w = 0, f = 0;
        if (m_work.size() % 2 == 0) {
            w = Timed(work);
            f = Timed(floor);
        } else {
            f = Timed(floor);
            w = Timed(work);
        }
        state.SetIterationTime(w);
        m_work.push_back(w);
        m_floor.push_back(f);
    }

    void Report(benchmark::State& state, double goal, double itemsPerRound = 1) const
    {
        if (m_floor.empty())
            return;
        std::vector<double> ratios;
        for (size_t i = 0; i < m_work.size(); ++i)
            if (m_floor[i] > 0)
                ratios.push_back(m_work[i] / m_floor[i]);
        if (ratios.empty())
            return;
        state.counters["work_us"] = Median(m_work) / itemsPerRound * 1e6;
        state.counters["floor_us"] = Median(m_floor) / itemsPerRound * 1e6;
        state.counters["ratio_to_floor"] = Median(ratios);
        state.counters["goal"] = goal;
        state.counters["rounds"] = double(ratios.size());
    }

    static double Median(std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }

private:
    std::vector<double> m_work;
    std::vector<double> m_floor;
};

}  // namespace benchfloor
