// The cost of loading the library: the layer with the core it binds to
// against Debian's OpenBLAS64 (libopenblas64.so.0 as its alternatives link
// resolves, the label names the file), each loaded by dlopen into a fresh
// process (load_probe.c) that then makes one first ddot_ call. Every
// iteration runs one probe of each, in alternating order. The counters are
// medians over the iterations: the load's wall time of each and their
// ratio, and the resident and proportional set sizes (KiB) that the load
// and the first call added, with the ratios to the peer's. The page counts
// hardly move between runs; the times do on a loaded machine.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kPeer = "/usr/lib/x86_64-linux-gnu/libopenblas64.so.0";

struct Probe {
  double load_ns = 0;
  double rss_loaded = 0, pss_loaded = 0, rss_called = 0, pss_called = 0;
  double dot = 0;
  bool ok = false;
};

// Runs the probe on the libraries given, reading its one line of output.
Probe probe(const std::vector<std::string>& libraries) {
  Probe p;
  int out[2];
  if (pipe(out) != 0) return p;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> argv{const_cast<char*>(RVN_LOAD_PROBE)};
  for (const std::string& l : libraries) argv.push_back(const_cast<char*>(l.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, RVN_LOAD_PROBE, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string line;
  char buf[256];
  for (ssize_t got; (got = read(out[0], buf, sizeof buf)) > 0;) line.append(buf, static_cast<size_t>(got));
  close(out[0]);
  if (spawned != 0) return p;
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return p;
  p.ok = std::sscanf(line.c_str(), "%lf %lf %lf %lf %lf %lf", &p.load_ns, &p.rss_loaded, &p.pss_loaded,
                     &p.rss_called, &p.pss_called, &p.dot) == 6;
  return p;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

void load_and_first_ddot_vs_openblas64(benchmark::State& state) {
  char peer_file[PATH_MAX];
  if (realpath(kPeer, peer_file) == nullptr) return state.SkipWithError("OpenBLAS64's shared library is not there");
  state.SetLabel(std::string("peer ") + peer_file);
  const std::vector<std::string> ours{RVN_CORE_FILE, RVN_LAYER_FILE}, theirs{kPeer};
  std::vector<double> ours_ns, theirs_ns, rss_loaded, rss_called, pss_called, peer_rss, peer_pss;
  bool ours_first = true;
  for (auto _ : state) {
    Probe a, b;
    if (ours_first) {
      a = probe(ours);
      b = probe(theirs);
    } else {
      b = probe(theirs);
      a = probe(ours);
    }
    ours_first = !ours_first;
    if (!a.ok || !b.ok) return state.SkipWithError("a probe failed");
    if (a.dot != b.dot) return state.SkipWithError("the first ddot_ calls differ");
    state.SetIterationTime(a.load_ns * 1e-9);
    ours_ns.push_back(a.load_ns);
    theirs_ns.push_back(b.load_ns);
    rss_loaded.push_back(a.rss_loaded);
    rss_called.push_back(a.rss_called);
    pss_called.push_back(a.pss_called);
    peer_rss.push_back(b.rss_called);
    peer_pss.push_back(b.pss_called);
  }
  std::vector<double> ratio(ours_ns.size());
  for (size_t i = 0; i < ratio.size(); ++i) ratio[i] = ours_ns[i] / theirs_ns[i];
  state.counters["load_ms"] = median(ours_ns) * 1e-6;
  state.counters["peer_load_ms"] = median(theirs_ns) * 1e-6;
  state.counters["load_ratio"] = median(ratio);
  state.counters["rss_loaded_kib"] = median(rss_loaded);
  state.counters["rss_kib"] = median(rss_called);
  state.counters["pss_kib"] = median(pss_called);
  state.counters["peer_rss_kib"] = median(peer_rss);
  state.counters["peer_pss_kib"] = median(peer_pss);
  state.counters["rss_ratio"] = median(rss_called) / median(peer_rss);
  state.counters["pss_ratio"] = median(pss_called) / median(peer_pss);
}
BENCHMARK(load_and_first_ddot_vs_openblas64)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
