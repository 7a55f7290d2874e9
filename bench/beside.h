// Timing a piece of the toolkit beside a plain C++ baseline that does the
// same work: the two run alternately in every iteration, so clock drift and
// cache state hit both alike. The reported time is the subject's; the
// counters give the baseline's time and the ratio of the two.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

template <class Subject, class Baseline>
void timeBeside(benchmark::State& state, Subject subject, Baseline baseline, int repeats = 1) {
  using Clock = std::chrono::steady_clock;
  double subjectSeconds = 0, baselineSeconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int i = 0; i < repeats; i++) subject();
    const auto middle = Clock::now();
    for (int i = 0; i < repeats; i++) baseline();
    const auto end = Clock::now();
    const double seconds = std::chrono::duration<double>(middle - start).count();
    state.SetIterationTime(seconds);
    subjectSeconds += seconds;
    baselineSeconds += std::chrono::duration<double>(end - middle).count();
  }
  const double perRun = 1e9 / (static_cast<double>(state.iterations()) * repeats);
  state.counters["subject_ns"] = subjectSeconds * perRun;
  state.counters["baseline_ns"] = baselineSeconds * perRun;
  state.counters["ratio"] = subjectSeconds / baselineSeconds;
}

// The registration of a benchmark timed so: the time reported is the
// subject's, and the least and the greatest of its rounds go beside the
// library's aggregates (for the ratio too), for the spread.
inline void besideBaseline(benchmark::internal::Benchmark* benchmark) {
  benchmark->UseManualTime()
      ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
      ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}
