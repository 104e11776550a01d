// Builds of the library side by side in one process: every routine of every
// library named on the command line, called through the pointer dlsym gave,
// from the same never-inlined call (pointer_loops.hpp), throughput and
// latency.
//
//   library_copies_bench [--rounds=N] [--batch=CALLS] [--against=NAME] NAME=PATH ...
//   library_copies_bench --google [benchmark flags] NAME=PATH NAME=PATH ...
//
// The default is paired rounds. In each round every library runs one batch
// of CALLS calls of a routine, one straight after the other, the order
// rotated from round to round; a library's ratio to the first is the median
// over the rounds of its batch time over the first's in the same round
// (--against names another library to be the first; the libraries are
// loaded in the order given either way).
// That pairing is the point: on this project's machine the cheap routines
// run at one of two speeds about 0.6 ns per call apart, in episodes that
// last from milliseconds to seconds and strike every library alike
// (whatever runs beside us on the physical core; the longer routines, whose
// time is in their arithmetic, barely see them). Google Benchmark's
// repetitions, even randomly interleaved, put the i-th repetitions of two
// libraries seconds apart, so one could sit in the fast episode and the
// other in the slow, and the same file loaded twice measured 1.22x against
// itself. Batches a few tens of microseconds apart see the same episode.
// Name a library twice under two paths (a copy of the file: two files with
// one soname are two libraries) for the A/A control, which then says how
// far from 1 the method reads when nothing differs.
//
// For each library after the first it prints the median time per call and
// the ratio to the first: the median of the paired ratios with their 10th
// and 90th percentiles, and the same median over the rounds in which the
// first library ran in the slow episode and in the fast one (a round is
// fast when the first's batch took less than the midpoint between its
// fastest batch and its median, when the two differ by more than 8 %).
//
// Names of the form COPY@OFFSET (e.g. x86-64-v4@16) are builds of one copy
// with every function moved by OFFSET bytes (bench/CMakeLists.txt makes them
// for 0, 16, 32 and 48): for each COPY the program prints the spread of its
// median paired ratios to the first library over the offsets, max/min, per
// routine; give the copy at 0 first, and the copy at 0 again as the A/A
// control.
//
// --google keeps the earlier measurement: one Google Benchmark per routine
// and library, repetitions randomly interleaved, ratios of the i-th
// repetitions (for the table of each repetition's time, and a comparison
// with the method above).
//
// Run both slot orders (A B, then B A) to see that the order of loading is
// no part of the ratio.
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "pointer_loops.hpp"

namespace {

using ewmix_bench::PointerCall;
using ewmix_bench::RoutineFn;

struct RoutineSpec {
  const char* name;
  const char* symbol;
  const std::int64_t* ixpos;
};
const RoutineSpec routines[] = {
    {"molwts", "SU55IF_PULMOLWTS", nullptr},
    {"avmolw", "SU55IF_PULAVMOLW", ewmix_bench::composition},
    {"dmass", "SU55IF_PULDMASS", ewmix_bench::three},
    {"enth", "SU55IF_PULENTH", ewmix_bench::three},
    {"visc", "SU55IF_PULVISC", ewmix_bench::three},
};

// Every repetition's time of every run, by run name ("kind/routine/library").
class RepetitionReporter : public benchmark::ConsoleReporter {
 public:
  std::vector<std::string> libraries;

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Iteration)
        times_[r.run_name.str()].push_back(r.GetAdjustedCPUTime());
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    ratios();
    offsets();
  }

 private:
  std::map<std::string, std::vector<double>> times_;

  static double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
  }
  const std::vector<double>* find(const std::string& kind, const char* routine,
                                  const std::string& library) const {
    const auto it = times_.find(kind + "/" + routine + "/" + library);
    return it == times_.end() ? nullptr : &it->second;
  }

  void ratios() const {
    if (libraries.size() < 2) return;
    std::printf("\n%-11s %-7s %-22s %9s %9s   %7s %7s %7s   (ns per call; ratio to %s)\n", "kind",
                "routine", "library", "median", libraries[0].c_str(), "min", "median", "max",
                libraries[0].c_str());
    for (const char* kind : {"throughput", "latency"}) {
      for (const RoutineSpec& r : routines) {
        const std::vector<double>* first = find(kind, r.name, libraries[0]);
        for (std::size_t k = 1; k < libraries.size(); ++k) {
          const std::vector<double>* mine = find(kind, r.name, libraries[k]);
          if (first == nullptr || mine == nullptr || mine->size() != first->size()) continue;
          std::vector<double> q;
          for (std::size_t i = 0; i < mine->size(); ++i) q.push_back((*mine)[i] / (*first)[i]);
          std::printf("%-11s %-7s %-22s %9.3f %9.3f   %7.3f %7.3f %7.3f\n", kind, r.name,
                      libraries[k].c_str(), median(*mine), median(*first),
                      *std::min_element(q.begin(), q.end()), median(q),
                      *std::max_element(q.begin(), q.end()));
        }
      }
    }
  }

  void offsets() const {
    std::map<std::string, std::vector<std::string>> by_copy;
    for (const std::string& name : libraries) {
      const std::size_t at = name.find('@');
      if (at != std::string::npos) by_copy[name.substr(0, at)].push_back(name);
    }
    if (by_copy.empty()) return;
    std::printf("\n%-11s %-7s %-12s %s   (median ns per call at each offset; max/min)\n", "kind",
                "routine", "copy", "offsets");
    for (const char* kind : {"throughput", "latency"}) {
      for (const RoutineSpec& r : routines) {
        for (const auto& [copy, names] : by_copy) {
          std::vector<double> m;
          std::string line;
          for (const std::string& name : names) {
            const std::vector<double>* t = find(kind, r.name, name);
            if (t == nullptr) continue;
            m.push_back(median(*t));
            char cell[64];
            std::snprintf(cell, sizeof cell, " %s %.3f", name.substr(copy.size()).c_str(),
                          m.back());
            line += cell;
          }
          if (m.empty()) continue;
          const double spread =
              *std::max_element(m.begin(), m.end()) / *std::min_element(m.begin(), m.end());
          std::printf("%-11s %-7s %-12s%s   %.3f\n", kind, r.name, copy.c_str(), line.c_str(),
                      spread);
        }
      }
    }
  }
};

RoutineFn resolve(void* handle, const char* symbol, const std::string& path) {
  auto* fn = reinterpret_cast<RoutineFn>(dlsym(handle, symbol));
  if (fn == nullptr) {
    std::fprintf(stderr, "%s has no %s\n", path.c_str(), symbol);
    std::exit(1);
  }
  return fn;
}

// One batch of `calls` calls, timed as a whole: the same loops as the
// benchmarks' (independent calls over the inputs; or each call's input
// depending on the last result), around the same never-inlined call.
__attribute__((noinline)) double throughput_batch(const PointerCall& c, std::size_t calls) {
  const auto start = std::chrono::steady_clock::now();
  std::size_t i = 0;
  for (std::size_t k = 0; k < calls; ++k) {
    benchmark::DoNotOptimize(ewmix_bench::call_pointer(c, ewmix_bench::inputs[i].xval));
    i = (i + 1) & 1023;
  }
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

__attribute__((noinline)) double latency_batch(const PointerCall& c, std::size_t calls) {
  const auto start = std::chrono::steady_clock::now();
  std::size_t i = 0;
  double carry = 0.0;
  for (std::size_t k = 0; k < calls; ++k) {
    ewmix_bench::Input in = ewmix_bench::inputs[i];
    in.xval[0] += carry * 0.0;
    in.xval[2] += carry * 0.0;
    carry = ewmix_bench::call_pointer(c, in.xval);
    i = (i + 1) & 1023;
  }
  benchmark::DoNotOptimize(carry);
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

double quantile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  const double at = q * static_cast<double>(v.size() - 1);
  const std::size_t lo = static_cast<std::size_t>(at);
  const std::size_t hi = std::min(lo + 1, v.size() - 1);
  return v[lo] + (at - static_cast<double>(lo)) * (v[hi] - v[lo]);
}

struct Library {
  std::string name;
  std::vector<PointerCall> calls;  // one per routine
};

// Paired rounds of every library, for every kind and routine; prints the
// table and the offsets' spread (see the top of this file).
void paired_rounds(const std::vector<Library>& libraries, std::size_t rounds, std::size_t batch) {
  const std::size_t n = libraries.size();
  std::map<std::string, double> ratio_median;  // "kind/routine/library"
  std::printf("%-11s %-7s %-20s %8s %8s  %7s %7s %7s  %6s %7s %7s\n", "kind", "routine", "library",
              "ns/call", "first", "p10", "median", "p90", "fast", "slow", "fast");
  for (const char* kind : {"throughput", "latency"}) {
    const bool throughput = std::strcmp(kind, "throughput") == 0;
    for (std::size_t r = 0; r < std::size(routines); ++r) {
      std::vector<std::vector<double>> t(n, std::vector<double>(rounds));
      auto run = [&](std::size_t lib) {
        const PointerCall& c = libraries[lib].calls[r];
        return throughput ? throughput_batch(c, batch) : latency_batch(c, batch);
      };
      for (std::size_t lib = 0; lib < n; ++lib) run(lib);  // warm up
      for (std::size_t round = 0; round < rounds; ++round) {
        for (std::size_t k = 0; k < n; ++k) {
          const std::size_t lib = (k + round) % n;
          t[lib][round] = run(lib);
        }
      }
      // The first library's episodes: fast rounds below the midpoint between
      // its fastest batch and its median, if those differ by more than 8 %.
      const double fastest = quantile(t[0], 0.0), typical = quantile(t[0], 0.5);
      const bool two_levels = typical > 1.08 * fastest;
      const double cut = 0.5 * (fastest + typical);
      std::size_t fast_rounds = 0;
      for (double x : t[0]) fast_rounds += two_levels && x < cut;
      for (std::size_t lib = 1; lib < n; ++lib) {
        std::vector<double> q, q_fast, q_slow;
        for (std::size_t round = 0; round < rounds; ++round) {
          const double x = t[lib][round] / t[0][round];
          q.push_back(x);
          (two_levels && t[0][round] < cut ? q_fast : q_slow).push_back(x);
        }
        const double per_call = quantile(t[lib], 0.5) / static_cast<double>(batch);
        const double first = typical / static_cast<double>(batch);
        char slow[16] = "-", fast[16] = "-";
        if (!q_slow.empty()) std::snprintf(slow, sizeof slow, "%.3f", quantile(q_slow, 0.5));
        if (!q_fast.empty()) std::snprintf(fast, sizeof fast, "%.3f", quantile(q_fast, 0.5));
        std::printf("%-11s %-7s %-20s %8.3f %8.3f  %7.3f %7.3f %7.3f  %5.0f%% %7s %7s\n", kind,
                    routines[r].name, libraries[lib].name.c_str(), per_call, first,
                    quantile(q, 0.1), quantile(q, 0.5), quantile(q, 0.9),
                    100.0 * static_cast<double>(fast_rounds) / static_cast<double>(rounds), slow,
                    fast);
        ratio_median[std::string(kind) + "/" + routines[r].name + "/" + libraries[lib].name] =
            quantile(q, 0.5);
      }
    }
  }
  // The offsets' spread: each moved copy's median ratio to the first library
  // (the copy at 0, which counts as 1), max/min over the offsets.
  std::map<std::string, std::vector<std::string>> by_copy;
  for (std::size_t lib = 1; lib < n; ++lib) {
    const std::string& name = libraries[lib].name;
    const std::size_t at = name.find('@');
    if (at != std::string::npos) by_copy[name.substr(0, at)].push_back(name);
  }
  if (by_copy.empty()) return;
  std::printf("\n%-11s %-7s %-12s %s   (median ratio to %s at each offset; max/min with 1)\n",
              "kind", "routine", "copy", "offsets", libraries[0].name.c_str());
  for (const char* kind : {"throughput", "latency"}) {
    for (const RoutineSpec& r : routines) {
      for (const auto& [copy, names] : by_copy) {
        double lo = 1.0, hi = 1.0;
        std::string line;
        for (const std::string& name : names) {
          const double m = ratio_median[std::string(kind) + "/" + r.name + "/" + name];
          lo = std::min(lo, m);
          hi = std::max(hi, m);
          char cell[64];
          std::snprintf(cell, sizeof cell, " %s %.3f", name.substr(copy.size()).c_str(), m);
          line += cell;
        }
        std::printf("%-11s %-7s %-12s%s   %.3f\n", kind, r.name, copy.c_str(), line.c_str(),
                    hi / lo);
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool google = false;
  std::size_t rounds = 400, batch = 8192;
  std::string against;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--google") {
      google = true;
    } else if (arg.rfind("--rounds=", 0) == 0) {
      rounds = std::strtoul(arg.c_str() + 9, nullptr, 10);
    } else if (arg.rfind("--against=", 0) == 0) {
      against = arg.substr(10);
    } else if (arg.rfind("--batch=", 0) == 0) {
      batch = std::strtoul(arg.c_str() + 8, nullptr, 10);
    } else {
      rest.push_back(argv[i]);
    }
  }
  int rest_count = static_cast<int>(rest.size());
  if (google) benchmark::Initialize(&rest_count, rest.data());
  RepetitionReporter reporter;
  std::vector<Library> libraries;
  for (int i = 1; i < rest_count; ++i) {
    const std::string arg = rest[static_cast<std::size_t>(i)];
    const std::size_t eq = arg.find('=');
    if (eq == std::string::npos || arg.rfind("--", 0) == 0) {
      std::fprintf(stderr, "usage: %s [--rounds=N] [--batch=CALLS] NAME=PATH ...\n", argv[0]);
      return 2;
    }
    const std::string name = arg.substr(0, eq), path = arg.substr(eq + 1);
    // Loaded by its path: two files with one soname are two libraries.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), dlerror());
      return 1;
    }
    Library library{name, {}};
    for (const RoutineSpec& r : routines) {
      library.calls.push_back(PointerCall{resolve(handle, r.symbol, path), r.ixpos});
    }
    libraries.push_back(library);
  }
  if (!google) {
    if (libraries.size() < 2 || rounds == 0 || batch == 0) {
      std::fprintf(stderr, "%s: name two libraries or more\n", argv[0]);
      return 2;
    }
    // The library the others are timed against goes first; the order of
    // loading stays as given.
    const auto first = std::find_if(libraries.begin(), libraries.end(),
                                    [&](const Library& l) { return l.name == against; });
    if (!against.empty() && first == libraries.end()) {
      std::fprintf(stderr, "%s: no library named %s\n", argv[0], against.c_str());
      return 2;
    }
    if (first != libraries.end()) std::rotate(libraries.begin(), first, first + 1);
    paired_rounds(libraries, rounds, batch);
    return 0;
  }
  for (const Library& library : libraries) {
    reporter.libraries.push_back(library.name);
    for (std::size_t r = 0; r < std::size(routines); ++r) {
      const std::string name = std::string(routines[r].name) + "/" + library.name;
      benchmark::RegisterBenchmark(("throughput/" + name).c_str(), ewmix_bench::pointer_throughput,
                                   library.calls[r]);
      benchmark::RegisterBenchmark(("latency/" + name).c_str(), ewmix_bench::pointer_latency,
                                   library.calls[r]);
    }
  }
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
