// Builds of the library side by side in one process: every routine of every
// library named on the command line, called through the pointer dlsym gave,
// from the same never-inlined loops (pointer_loops.hpp), throughput and
// latency. With --benchmark_repetitions and random interleaving every
// repetition of every library runs in the same rounds, so the machine's load
// falls on all alike; after the usual table the program prints, for each
// library after the first, its time over the first's per routine as the
// minimum, median and maximum of the per-repetition ratios.
//
//   library_copies_bench [benchmark flags] NAME=PATH NAME=PATH ...
//
// Names of the form COPY@OFFSET (e.g. x86-64-v4@16) are builds of one copy
// with every function moved by OFFSET bytes (bench/CMakeLists.txt makes them
// for 0, 16, 32 and 48): for each COPY the program prints the spread of its
// median times over the offsets, max/min, per routine.
//
// Run both slot orders (A B, then B A) to see that the order is no part of
// the ratio.
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RepetitionReporter reporter;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const std::size_t eq = arg.find('=');
    if (eq == std::string::npos) {
      std::fprintf(stderr, "usage: %s [benchmark flags] NAME=PATH ...\n", argv[0]);
      return 2;
    }
    const std::string name = arg.substr(0, eq), path = arg.substr(eq + 1);
    // Loaded by its path: two files with one soname are two libraries.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), dlerror());
      return 1;
    }
    reporter.libraries.push_back(name);
    for (const RoutineSpec& r : routines) {
      const PointerCall call{resolve(handle, r.symbol, path), r.ixpos};
      benchmark::RegisterBenchmark(("throughput/" + std::string(r.name) + "/" + name).c_str(),
                                   ewmix_bench::pointer_throughput, call);
      benchmark::RegisterBenchmark(("latency/" + std::string(r.name) + "/" + name).c_str(),
                                   ewmix_bench::pointer_latency, call);
    }
  }
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
