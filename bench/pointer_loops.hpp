// The loops that time a routine called through a pointer, as a host calls
// it, shared by the benchmark programs: realistic inputs, and one
// throughput and one latency loop that are never inlined into a benchmark,
// so that every routine (of any library, or a plain copy) is called from
// the very same code, which differs in nothing but the pointer. A loop
// inlined into each benchmark would differ in code placement and stack
// layout as well, enough to move a routine of a dozen instructions by a
// third.
//
// Throughput: independent calls over an array of inputs.
// Latency: each call's input depends on the previous result, so calls
// cannot overlap.
#ifndef EWMIX_BENCH_POINTER_LOOPS_HPP
#define EWMIX_BENCH_POINTER_LOOPS_HPP

#include <cstdint>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "ewmix.h"

namespace ewmix_bench {

using RoutineFn = ewmix_property_routine*;

// Realistic inputs: liquid temperatures and compositions.
struct Input {
  double xval[4];  // T, second input, x1, x2
};
inline std::vector<Input> make_inputs() {
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> t(273.15, 373.15), x(0.0, 1.0);
  std::vector<Input> v(1024);
  for (Input& in : v) {
    const double x1 = x(rng);
    in = {{t(rng), 0.0, x1, 1.0 - x1}};
  }
  return v;
}
inline const std::vector<Input> inputs = make_inputs();

inline constexpr std::int64_t nc = 2, ncy = 2, three[3] = {1, 2, 3}, composition[1] = {3},
                              slot[1] = {1};

// A routine and its arguments.
struct PointerCall {
  RoutineFn fn;
  const std::int64_t* ixpos;  // null: the molar-mass vector, both entries
};

__attribute__((noinline)) inline double call_pointer(const PointerCall& c, const double* v) {
  if (c.ixpos == nullptr) {
    double y[2];
    c.fn(nullptr, nullptr, y, &ncy, nullptr, slot, nullptr);
    return y[0] + y[1];
  }
  double y;
  c.fn(v, &nc, &y, &ncy, c.ixpos, slot, nullptr);
  return y;
}

__attribute__((noinline)) inline void pointer_throughput(benchmark::State& state, PointerCall c) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(call_pointer(c, inputs[i].xval));
    i = (i + 1) & 1023;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

__attribute__((noinline)) inline void pointer_latency(benchmark::State& state, PointerCall c) {
  std::size_t i = 0;
  double carry = 0.0;
  for (auto _ : state) {
    Input in = inputs[i];
    in.xval[0] += carry * 0.0;  // true data dependencies on the last result
    in.xval[2] += carry * 0.0;
    carry = call_pointer(c, in.xval);
    i = (i + 1) & 1023;
  }
  benchmark::DoNotOptimize(carry);
}

}  // namespace ewmix_bench

#endif  // EWMIX_BENCH_POINTER_LOOPS_HPP
