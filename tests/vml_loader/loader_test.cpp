// The kernel-library loader in fresh processes: each case lays out the
// library, the core, the probe program and kernel libraries in directories
// of its own, runs the probe there and reads what it reports (the files it
// tried to open, the file it loaded, catalogue messages, the exit status).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "vml/cpu_tier.hpp"

extern char** environ;

namespace fs = std::filesystem;

namespace {

const std::map<std::string, std::string>& built_files() {
  static const std::map<std::string, std::string> files = {
      {"layer", RVN_LAYER_FILE},    {"core", RVN_CORE_FILE},      {"probe", RVN_PROBE_FILE},
      {"t3", RVN_KERNEL_T3_FILE},   {"t4", RVN_KERNEL_T4_FILE},   {"t5", RVN_KERNEL_T5_FILE},
      {"t6", RVN_KERNEL_T6_FILE},   {"t7", RVN_KERNEL_T7_FILE},   {"t9", RVN_KERNEL_T9_FILE},
      {"broken", RVN_BROKEN_KERNEL_FILE},
  };
  return files;
}

std::string kernel_name(const std::string& tier) { return "librvn_vml_" + tier + ".so"; }

struct Layout {
  std::vector<std::string> kernels;  // "dir:what" or "dir:what>tier" (a copy under another tier's name)
  std::string probe_dir = "bin";     // "lib" puts the probe beside the library
  std::string tier;                  // the override's value, empty for none
  std::string branch;                // a branch code to set first, empty for none
  bool extra_on_path = false;        // the dir "extra" on the search path after "lib"
  std::vector<std::string> args;
};

struct Outcome {
  int exit_code = -1;
  std::vector<std::string> lines;
  std::vector<std::string> opens;  // the "open ..." lines
  std::string root;
};

class VmlLoader : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path base = fs::path(RVN_LAYOUT_ROOT);
    fs::create_directories(base);
    std::string tmpl = (base / "caseXXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root_ = fs::canonical(tmpl);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  Outcome run(const Layout& layout) {
    Outcome out;
    out.root = root_.string();
    fs::remove_all(root_);
    for (const char* d : {"lib", "bin", "extra"}) fs::create_directories(root_ / d);
    auto put = [&](const std::string& what, const fs::path& to) {
      fs::copy_file(built_files().at(what), to, fs::copy_options::overwrite_existing);
    };
    put("layer", root_ / "lib" / fs::path(RVN_LAYER_FILE).filename());
    put("core", root_ / "lib" / fs::path(RVN_CORE_FILE).filename());
    const fs::path probe = root_ / layout.probe_dir / "loader_probe";
    put("probe", probe);
    for (const std::string& k : layout.kernels) {
      const size_t colon = k.find(':'), arrow = k.find('>');
      const std::string dir = k.substr(0, colon);
      const std::string what = k.substr(colon + 1, arrow == std::string::npos ? std::string::npos : arrow - colon - 1);
      const std::string as = arrow == std::string::npos ? what : k.substr(arrow + 1);
      put(what, root_ / dir / kernel_name(as));
    }

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string v = *e;
      if (v.rfind("LD_LIBRARY_PATH=", 0) == 0 || v.rfind("RVN_VML_CPU_TIER_FORCE=", 0) == 0 ||
          v.rfind("PROBE_BRANCH=", 0) == 0 || v.rfind("RVN_VERBOSE=", 0) == 0)
        continue;
      env.push_back(v);
    }
    std::string path = "LD_LIBRARY_PATH=" + (root_ / "lib").string();
    if (layout.extra_on_path) path += ":" + (root_ / "extra").string();
    env.push_back(path);
    if (!layout.tier.empty()) env.push_back("RVN_VML_CPU_TIER_FORCE=" + layout.tier);
    if (!layout.branch.empty()) env.push_back("PROBE_BRANCH=" + layout.branch);

    std::vector<std::string> args = {probe.string()};
    args.insert(args.end(), layout.args.begin(), layout.args.end());
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(fds[1], 1);
      dup2(fds[1], 2);
      close(fds[0]);
      close(fds[1]);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    close(fds[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    out.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
      std::string line = text.substr(start, nl - start);
      if (line.rfind("open ", 0) == 0) out.opens.push_back(line);
      out.lines.push_back(std::move(line));
    }
    return out;
  }

  // "{lib}", "{bin}" and "{extra}" stand for this case's directories.
  std::string expand(std::string s) const {
    for (const char* d : {"lib", "bin", "extra"}) {
      const std::string key = std::string("{") + d + "}";
      for (size_t at; (at = s.find(key)) != std::string::npos;) s.replace(at, key.size(), (root_ / d).string());
    }
    return s;
  }

  // The tier this processor runs, as the library's own probes answer in a
  // fresh process (with the core's AVX-512 switch off when asked).
  int processor_tier(bool no_avx512) {
    static int known[2] = {-1, -1};
    int& tier = known[no_avx512 ? 1 : 0];
    if (tier < 0) {
      Layout l{{}, "bin", "", "", false, {"tier"}};
      if (no_avx512) l.args.insert(l.args.begin(), "--no-avx512");
      const Outcome o = run(l);
      tier = o.lines.empty() || o.lines[0].rfind("tier ", 0) != 0 ? 0 : std::stoi(o.lines[0].substr(5));
    }
    return tier;
  }

  // Whether the processor runs what the layout forces and every real
  // kernel library it lays out; when not, says so and why.
  bool runnable(const Layout& layout, const std::string& what) {
    const bool no_avx512 = std::find(layout.args.begin(), layout.args.end(), "--no-avx512") != layout.args.end();
    int needs = rvn::vml::override_tier(layout.tier.c_str(), static_cast<int32_t>(layout.tier.size()));
    for (const std::string& k : layout.kernels) {
      const size_t colon = k.find(':');
      if (k.compare(colon + 1, 1, "t") == 0) needs = std::max(needs, k[colon + 2] - '0');
    }
    const int runs = processor_tier(no_avx512);
    if (needs <= runs) return true;
    std::cout << "[ SKIPPED  ] " << what << ": needs tier " << needs << ", this processor runs tier " << runs << "\n";
    return false;
  }

  // For the tests that run one tier's kernels throughout.
  bool skip_below(int tier) {
    const int runs = processor_tier(false);
    if (runs >= tier) return false;
    std::cout << "[ SKIPPED  ] needs tier " << tier << ", this processor runs tier " << runs << "\n";
    return true;
  }

  static bool has_line(const Outcome& o, const std::string& line) {
    for (const std::string& l : o.lines)
      if (l == line) return true;
    return false;
  }

  static std::string dump(const Outcome& o) {
    std::string s = "exit " + std::to_string(o.exit_code) + "\n";
    for (const std::string& l : o.lines) s += l + "\n";
    return s;
  }

  fs::path root_;
};

TEST_F(VmlLoader, SearchesOwnDirectoryThenTheExecutablesThenTheBareName) {
  struct Case {
    const char* what;
    Layout layout;
    std::vector<const char*> opens;
    const char* loaded;
  };
  const Case cases[] = {
      {"own directory", {{"lib:t5"}, "bin", "5"}, {"{lib}/librvn_vml_t5.so"}, "{lib}/librvn_vml_t5.so"},
      {"own directory first", {{"lib:t5", "bin:t5"}, "bin", "5"}, {"{lib}/librvn_vml_t5.so"},
       "{lib}/librvn_vml_t5.so"},
      {"beside the executable", {{"bin:t5"}, "bin", "5"}, {"{lib}/librvn_vml_t5.so", "{bin}/librvn_vml_t5.so"},
       "{bin}/librvn_vml_t5.so"},
      {"bare name through the system's search",
       {{"extra:t5"}, "bin", "5", "", true},
       {"{lib}/librvn_vml_t5.so", "{bin}/librvn_vml_t5.so", "librvn_vml_t5.so"},
       "{extra}/librvn_vml_t5.so"},
      {"tier 7", {{"lib:t7", "lib:t6"}, "bin", "7"}, {"{lib}/librvn_vml_t7.so"}, "{lib}/librvn_vml_t7.so"},
      // The tier-3 kernels under the tier-9 name: the file choice, computed
      // on any processor that passes the tier-9 probe.
      {"two-digit override", {{"lib:t3>t9"}, "bin", "09"}, {"{lib}/librvn_vml_t9.so"}, "{lib}/librvn_vml_t9.so"},
      {"fallback to the tier-3 file",
       {{"lib:t3"}, "bin", "9"},
       {"{lib}/librvn_vml_t9.so", "{bin}/librvn_vml_t9.so", "librvn_vml_t9.so", "{lib}/librvn_vml_t3.so"},
       "{lib}/librvn_vml_t3.so"},
      {"executable in the library's directory", {{"extra:t4"}, "lib", "4", "", true},
       {"{lib}/librvn_vml_t4.so", "librvn_vml_t4.so"}, "{extra}/librvn_vml_t4.so"},
      // Without its own directory the first attempt is the bare name.
      {"own directory unknown", {{"bin:t5"}, "bin", "5", "", false, {"--no-dladdr"}},
       {"librvn_vml_t5.so", "{bin}/librvn_vml_t5.so"}, "{bin}/librvn_vml_t5.so"},
      {"tier 8 uses the tier-7 file", {{"lib:t7"}, "bin", "", "", false, {"--tier=8"}},
       {"{lib}/librvn_vml_t7.so"}, "{lib}/librvn_vml_t7.so"},
  };
  for (const Case& k : cases) {
    if (!runnable(k.layout, k.what)) continue;
    const Outcome o = run(k.layout);
    EXPECT_EQ(o.exit_code, 0) << k.what << "\n" << dump(o);
    std::vector<std::string> want;
    for (const char* f : k.opens) want.push_back("open " + expand(f) + " lazy-global");
    EXPECT_EQ(o.opens, want) << k.what;
    EXPECT_TRUE(has_line(o, "loaded " + expand(k.loaded))) << k.what << "\n" << dump(o);
    EXPECT_TRUE(has_line(o, "results ok")) << k.what << "\n" << dump(o);
    EXPECT_TRUE(has_line(o, "status 0")) << k.what << "\n" << dump(o);
  }
}

TEST_F(VmlLoader, FailuresPrintTheirMessageAndEndTheProcess) {
  struct Case {
    const char* what;
    Layout layout;
    int exit_code;
    const char* message;
    std::vector<const char*> opens;
  };
  const Case cases[] = {
      {"no library anywhere",
       {{}, "lib", "5"},
       2,
       "RVN ERROR: Cannot load librvn_vml_t5.so or librvn_vml_t3.so.",
       {"{lib}/librvn_vml_t5.so", "librvn_vml_t5.so", "{lib}/librvn_vml_t3.so", "librvn_vml_t3.so"}},
      // A tier without a library of its own named by the override is the
      // setting's fault, and the message says so.
      {"tier without a library", {{"lib:t3"}, "bin", "2"}, 1,
       "RVN ERROR: The setting RVN_VML_CPU_TIER_FORCE names a vector math tier that has no kernel library.", {}},
      {"tier 0", {{"lib:t3"}, "bin", "0"}, 1,
       "RVN ERROR: The setting RVN_VML_CPU_TIER_FORCE names a vector math tier that has no kernel library.", {}},
      {"a long override counts its first digit", {{"lib:t3"}, "bin", "12345"}, 1,
       "RVN ERROR: The setting RVN_VML_CPU_TIER_FORCE names a vector math tier that has no kernel library.", {}},
      {"a processor of tier 0 by its branch", {{"lib:t3"}, "bin", "", "4"}, 1,
       "RVN ERROR: The vector math kernels do not support this processor.", {}},
      {"library for a higher tier", {{"lib:t7>t5"}, "bin", "5"}, 2,
       "RVN ERROR: librvn_vml_t5.so is not meant for this processor.", {"{lib}/librvn_vml_t5.so"}},
      {"static C library opens nothing", {{"lib:t5"}, "bin", "5", "", false, {"--static-libc"}}, 2,
       "RVN ERROR: Cannot load librvn_vml_t5.so or librvn_vml_t3.so.", {}},
      {"executable's path unknown", {{"lib:t5"}, "bin", "5", "", false, {"--no-exe-path"}}, 2,
       "RVN ERROR: Internal error: <rvn-loader> cannot determine the directory of a library or of the program.", {}},
  };
  for (const Case& k : cases) {
    if (!runnable(k.layout, k.what)) continue;
    const Outcome o = run(k.layout);
    EXPECT_EQ(o.exit_code, k.exit_code) << k.what << "\n" << dump(o);
    EXPECT_TRUE(has_line(o, k.message)) << k.what << "\n" << dump(o);
    EXPECT_FALSE(has_line(o, "returned")) << k.what << "\n" << dump(o);
    std::vector<std::string> want;
    for (const char* f : k.opens) want.push_back("open " + expand(f) + " lazy-global");
    EXPECT_EQ(o.opens, want) << k.what;
  }
}

// With an exit handler that returns, the process goes on and no call goes
// through a missing address.
TEST_F(VmlLoader, ReturningExitHandlerLeavesTheCallWithoutComputing) {
  if (skip_below(7)) GTEST_SKIP();
  {
    const Outcome o = run({{}, "bin", "5", "", false, {"--exit-handler"}});
    EXPECT_EQ(o.exit_code, 0) << dump(o);
    EXPECT_TRUE(has_line(o, "exit-handler 2")) << dump(o);
    // The open failure is the one report: not "not loaded" on top of it.
    EXPECT_TRUE(has_line(o, "RVN ERROR: Cannot load librvn_vml_t5.so or librvn_vml_t3.so.")) << dump(o);
    EXPECT_FALSE(has_line(o, "RVN ERROR: The vector math kernel library is not loaded.")) << dump(o);
    EXPECT_TRUE(has_line(o, "returned")) << dump(o);
    EXPECT_TRUE(has_line(o, "loaded none")) << dump(o);
    EXPECT_TRUE(has_line(o, "results untouched")) << dump(o);
  }
  {
    // A library without the function's tables: the call sets the status
    // that says so.
    const Outcome o = run({{"lib:broken>t6"}, "bin", "6", "", false, {"--exit-handler"}});
    EXPECT_EQ(o.exit_code, 0) << dump(o);
    EXPECT_TRUE(has_line(o, "RVN ERROR: Cannot find rvn_vml_kernel_sSin_ttab in the vector math kernel library."))
        << dump(o);
    EXPECT_TRUE(has_line(o, "exit-handler 2")) << dump(o);
    EXPECT_TRUE(has_line(o, "loaded " + expand("{lib}/librvn_vml_t6.so"))) << dump(o);
    EXPECT_TRUE(has_line(o, "results untouched")) << dump(o);
    EXPECT_TRUE(has_line(o, "status -3")) << dump(o);
  }
  {
    // A library for a higher tier stays loaded once the handler returns.
    const Outcome o = run({{"lib:t7>t5"}, "bin", "5", "", false, {"--exit-handler"}});
    EXPECT_EQ(o.exit_code, 0) << dump(o);
    EXPECT_TRUE(has_line(o, "exit-handler 2")) << dump(o);
    EXPECT_TRUE(has_line(o, "results ok")) << dump(o);
  }
  {
    // Tier 0 has no fallback: the placeholder fails to open, and nothing
    // else is tried.
    const Outcome o = run({{"lib:t3"}, "bin", "0", "", false, {"--exit-handler"}});
    EXPECT_EQ(o.exit_code, 0) << dump(o);
    EXPECT_TRUE(has_line(o, "exit-handler 1")) << dump(o);
    EXPECT_TRUE(has_line(o, "RVN ERROR: Cannot load libxxxxxxxxxx.so.")) << dump(o);
    EXPECT_FALSE(has_line(o, "RVN ERROR: The vector math kernel library is not loaded.")) << dump(o);
    EXPECT_FALSE(o.opens.empty()) << dump(o);
    for (const std::string& open : o.opens) EXPECT_NE(open.find("libxxxxxxxxxx.so"), std::string::npos) << open;
    EXPECT_TRUE(has_line(o, "loaded none")) << dump(o);
    EXPECT_TRUE(has_line(o, "results untouched")) << dump(o);
  }
  {
    // Without the executable's directory the load goes on with the own one.
    const Outcome o = run({{"lib:t5"}, "bin", "5", "", false, {"--exit-handler", "--no-exe-path"}});
    EXPECT_EQ(o.exit_code, 0) << dump(o);
    EXPECT_TRUE(has_line(o, "exit-handler 2")) << dump(o);
    EXPECT_TRUE(has_line(o, "loaded " + expand("{lib}/librvn_vml_t5.so"))) << dump(o);
    EXPECT_TRUE(has_line(o, "results ok")) << dump(o);
  }
  {
    // A tier without a library: the placeholder, then the fallback.
    const Outcome o = run({{"lib:t3"}, "bin", "1", "", false, {"--exit-handler"}});
    EXPECT_EQ(o.exit_code, 0) << dump(o);
    EXPECT_TRUE(has_line(o, "exit-handler 1")) << dump(o);
    EXPECT_TRUE(has_line(o,
                         "RVN ERROR: The setting RVN_VML_CPU_TIER_FORCE names a vector math tier that has no kernel "
                         "library."))
        << dump(o);
    EXPECT_TRUE(has_line(o, "RVN ERROR: libxxxxxxxxxx.so is not meant for this processor.")) << dump(o);
    EXPECT_TRUE(has_line(o, "results ok")) << dump(o);
  }
}

// Once a load has failed and the handler returned, later calls neither
// try again nor report again, and the error status the caller reads says
// that there is no kernel library.
TEST_F(VmlLoader, AFailedLoadIsReportedOnceAndLeavesTheNoKernelStatus) {
  if (skip_below(5)) GTEST_SKIP();
  const Outcome o = run({{}, "bin", "5", "", false, {"--exit-handler", "again"}});
  EXPECT_EQ(o.exit_code, 0) << dump(o);
  int handler_calls = 0;
  for (const std::string& line : o.lines) handler_calls += line.rfind("exit-handler", 0) == 0;
  EXPECT_EQ(handler_calls, 1) << dump(o);  // cannot load: the first call only, once
  int reports = 0;
  for (const std::string& line : o.lines) reports += line.rfind("RVN ERROR", 0) == 0;
  EXPECT_EQ(reports, 1) << dump(o);
  bool after_first = false;
  for (const std::string& line : o.lines) {
    if (line == "first call done") after_first = true;
    else if (after_first) EXPECT_EQ(line.find("RVN ERROR"), std::string::npos) << line << "\n" << dump(o);
  }
  EXPECT_EQ(o.opens.size(), 6u) << dump(o);  // both names in the three places, once
  EXPECT_TRUE(has_line(o, "status -3")) << dump(o);
  EXPECT_TRUE(has_line(o, "results untouched")) << dump(o);
}

TEST_F(VmlLoader, RacingFirstCallsOpenTheLibraryOnce) {
  if (skip_below(6)) GTEST_SKIP();
  const Outcome o = run({{"lib:t6"}, "bin", "6", "", false, {"threads"}});
  EXPECT_EQ(o.exit_code, 0) << dump(o);
  EXPECT_EQ(o.opens, std::vector<std::string>{"open " + expand("{lib}/librvn_vml_t6.so") + " lazy-global"});
  EXPECT_TRUE(has_line(o, "results ok")) << dump(o);
}

TEST_F(VmlLoader, AServiceEntryAsTheFirstCallLoadsTheLibrary) {
  if (skip_below(6)) GTEST_SKIP();
  const Outcome o = run({{"lib:t6"}, "bin", "6", "", false, {"service"}});
  EXPECT_EQ(o.exit_code, 0) << dump(o);
  EXPECT_TRUE(has_line(o, "status 0")) << dump(o);
  EXPECT_TRUE(has_line(o, "loaded " + expand("{lib}/librvn_vml_t6.so"))) << dump(o);
}

// A forced tier the processor cannot run is the setting's fault: it is
// reported before any library is opened, so that no kernel can meet an
// instruction the processor lacks. With the core's AVX-512 switch off every
// processor runs below tier 9.
TEST_F(VmlLoader, AForcedTierTheProcessorCannotRunIsRefusedBeforeAnyKernel) {
  const std::string refused =
      "RVN ERROR: The setting RVN_VML_CPU_TIER_FORCE names a vector math tier this processor cannot run.";
  const std::vector<std::string> all = {"lib:t3", "lib:t4", "lib:t5", "lib:t6", "lib:t7", "lib:t9"};
  for (const char* tier : {"9", "09", "9999999999"}) {
    const Outcome o = run({all, "bin", tier, "", false, {"--no-avx512"}});
    EXPECT_EQ(o.exit_code, 1) << tier << "\n" << dump(o);
    EXPECT_TRUE(has_line(o, refused)) << tier << "\n" << dump(o);
    EXPECT_TRUE(o.opens.empty()) << tier << "\n" << dump(o);
    EXPECT_FALSE(has_line(o, "returned")) << tier << "\n" << dump(o);
  }
  // When the exit handler returns, the processor's own tier serves.
  const int runs = processor_tier(true);
  if (runs < 3) GTEST_SKIP() << "this processor runs tier " << runs << ", which has no kernel library";
  const Outcome o = run({all, "bin", "9", "", false, {"--no-avx512", "--exit-handler"}});
  EXPECT_EQ(o.exit_code, 0) << dump(o);
  EXPECT_TRUE(has_line(o, "exit-handler 1")) << dump(o);
  EXPECT_TRUE(has_line(o, refused)) << dump(o);
  EXPECT_EQ(o.opens, std::vector<std::string>{"open " + expand("{lib}/") + kernel_name("t" + std::to_string(runs)) +
                                              " lazy-global"})
      << dump(o);
  EXPECT_TRUE(has_line(o, "results ok")) << dump(o);
  EXPECT_TRUE(has_line(o, "status 0")) << dump(o);
}

TEST_F(VmlLoader, ZeroCountLoadsNothing) {
  const Outcome o = run({{"lib:t5"}, "bin", "5", "", false, {"zero"}});
  EXPECT_EQ(o.exit_code, 0) << dump(o);
  EXPECT_TRUE(has_line(o, "handle null")) << dump(o);
  EXPECT_TRUE(o.opens.empty()) << dump(o);
}

TEST_F(VmlLoader, TierComesFromTheOverrideThenTheBranchAndIsComputedOnce) {
  const Outcome plain = run({{}, "bin", "", "", false, {"tier"}});
  ASSERT_EQ(plain.exit_code, 0) << dump(plain);
  ASSERT_EQ(plain.lines.size(), 2u) << dump(plain);
  const std::string detected = plain.lines[0];
  EXPECT_EQ(plain.lines[1], detected);  // a later override is not read

  struct Case {
    const char* tier;
    const char* branch;
    const char* want;  // empty: what detection gives without override
  };
  const Case cases[] = {
      {"7", "", "tier 7"}, {"07", "4", "tier 7"}, {"2", "", "tier 2"},  {"08", "", ""},
      {"10", "", ""},      {"x", "", ""},         {"", "4", "tier 0"},  {"", "5", "tier 0"},
      {"", "3", "tier 1"}, {"", "11", ""},        {"", "64", ""},
  };
  for (const Case& k : cases) {
    const Outcome o = run({{}, "bin", k.tier, k.branch, false, {"tier"}});
    ASSERT_EQ(o.exit_code, 0) << dump(o);
    ASSERT_EQ(o.lines.size(), 2u) << dump(o);
    const std::string want = *k.want ? k.want : detected;
    EXPECT_EQ(o.lines[0], want) << "override '" << k.tier << "', branch '" << k.branch << "'";
    EXPECT_EQ(o.lines[1], want);
  }
}

}  // namespace
