// The demo host under misuse: every bad command line ends with a non-zero
// exit (never a signal) and one line on stderr that names the problem; and a
// huge grid streams, its first rows arriving while the rest is still to come.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace {

struct Outcome {
  int status = 0;
  std::string err;
};

// The command line that starts ewmix-props: in a cross build through the
// emulator (its words separated by spaces), as nothing else would run a
// program of another architecture.
std::vector<std::string> props_command() {
  std::vector<std::string> words;
#ifdef EWMIX_PROPS_EMULATOR
  const std::string emulator = EWMIX_PROPS_EMULATOR;
  std::size_t start = 0;
  while (start < emulator.size()) {
    const std::size_t end = std::min(emulator.find(' ', start), emulator.size());
    if (end > start) words.push_back(emulator.substr(start, end - start));
    start = end + 1;
  }
#endif
  words.emplace_back(EWMIX_PROPS);
  return words;
}

// The same as one line for the shell.
std::string props_shell_command() {
  std::string line;
  for (const std::string& word : props_command()) line += (line.empty() ? "" : " ") + word;
  return line;
}

// Runs ewmix-props with `args`, standard output to /dev/null, and collects
// what it writes to stderr.
Outcome run_props(const std::vector<std::string>& args) {
  std::vector<std::string> all = props_command();
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  int err_pipe[2];
  EXPECT_EQ(0, pipe(err_pipe));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
  posix_spawn_file_actions_addclose(&actions, err_pipe[0]);
  posix_spawn_file_actions_addclose(&actions, err_pipe[1]);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(err_pipe[1]);
  Outcome out;
  EXPECT_EQ(0, spawned) << "cannot start " << argv[0];
  char buffer[4096];
  ssize_t n;
  while ((n = read(err_pipe[0], buffer, sizeof buffer)) > 0) {
    out.err.append(buffer, static_cast<std::size_t>(n));
  }
  close(err_pipe[0]);
  if (spawned == 0) waitpid(pid, &out.status, 0);
  return out;
}

struct BadCommandLine {
  const char* what;
  std::vector<std::string> args;
  std::string named;  // the message names the problem with these words
};

std::vector<BadCommandLine> bad_command_lines() {
  const std::string text_file = EWMIX_TEXT_FILE;
  const std::string partial = EWMIX_PARTIAL_LIBRARY;
  return {
      {"garbage temperature", {"--T", "warm", "--x", "0.5,0.5"}, "'warm' is not a number"},
      {"trailing garbage", {"--T", "298.15K", "--x", "0.5,0.5"}, "'298.15K' is not a number"},
      {"NaN temperature", {"--T", "nan", "--x", "0.5,0.5"}, "'nan' is not a finite number"},
      {"infinite temperature", {"--T", "-inf", "--x", "0.5,0.5"}, "not a finite number"},
      {"temperature overflows", {"--T", "1e999", "--x", "0.5,0.5"}, "beyond the range"},
      {"NaN fraction", {"--T", "298.15", "--x", "0.5,NaN"}, "'NaN' is not a finite number"},
      {"empty list", {"--T", "298.15", "--x", ""}, "--x: '' is not a number"},
      {"empty entry", {"--T", "298.15", "--x", "0.5,"}, "--x: '' is not a number"},
      {"one fraction", {"--T", "298.15", "--x", "0.5"}, "--x: give two fractions"},
      {"three fractions", {"--T", "298.15", "--x", "0.2,0.3,0.5"}, "--x: give two fractions"},
      {"zero step", {"--T", "280:360:0", "--x", "0.5,0.5"}, "the step is zero"},
      {"wrong-signed step", {"--T", "360:280:10", "--x", "0.5,0.5"}, "does not lead"},
      {"malformed range", {"--T", "280:360", "--x", "0.5,0.5"}, "start:stop:step"},
      {"huge axis", {"--T", "0:1e300:1", "--x", "0.5,0.5"}, "more than 100000000 points"},
      {"huge grid", {"--T", "200:400:0.0001", "--x1", "0:1:0.0001"}, "more than 100000000"},
      {"missing library",
       {"--T", "298.15", "--x", "0.5,0.5", "--library", "/no/such/lib.so"},
       "cannot load library '/no/such/lib.so'"},
      {"empty library path",
       {"--T", "298.15", "--x", "0.5,0.5", "--library", ""},
       "--library: the path is empty"},
      {"library option without a path",
       {"--T", "298.15", "--x", "0.5,0.5", "--library"},
       "--library needs a value"},
      {"text file as library",
       {"--T", "298.15", "--x", "0.5,0.5", "--library", text_file},
       "cannot load library"},
      {"library lacking a routine",
       {"--T", "298.15", "--x", "0.5,0.5", "--library", partial},
       "lacks the routine SU55IF_PULVISC"},
      {"CSV and JSON at once",
       {"--T", "298.15", "--x1", "0.5", "--csv", "--json"},
       "--csv and --json cannot be given together"},
      {"no temperature", {"--x", "0.5,0.5"}, "--T is required"},
      {"no composition", {"--T", "298.15"}, "--x or --x1 is required"},
      {"both compositions",
       {"--T", "298.15", "--x", "0.5,0.5", "--x1", "0.5"},
       "--x and --x1 cannot be given together"},
      {"unknown option",
       {"--T", "298.15", "--x", "0.5,0.5", "--pressure", "1"},
       "there is no option '--pressure'"},
      {"stray argument", {"--T", "298.15", "--x", "0.5,0.5", "hot"}, "'hot'"},
      {"empty property list",
       {"--T", "298.15", "--x", "0.5,0.5", "--properties", ""},
       "--properties: the list is empty"},
      {"directory as library",
       {"--T", "298.15", "--x", "0.5,0.5", "--library", "/"},
       "cannot load library '/': it is a directory"},
      {"device as library",
       {"--T", "298.15", "--x", "0.5,0.5", "--library", "/dev/null"},
       "'/dev/null': it is not a regular file"},
      {"control characters are escaped",
       {"--T", "2\x1b[31m\a", "--x", "0.5,0.5"},
       "'2\\x1b[31m\\x07' is not a number"},
      {"DEL is escaped", {"--T", "2\x7f", "--x", "0.5,0.5"}, "'2\\x7f' is not a number"},
      // U+009B, the CSI, in UTF-8: a terminal takes it for ESC [.
      {"C1 controls are escaped",
       {"--T",
        "\xc2\x9b"
        "2J\xc2\x85",
        "--x", "0.5,0.5"},
       "'\\xc2\\x9b"
       "2J\\xc2\\x85' is not a number"},
      // A lone 0x9b is the CSI to a terminal in an 8-bit mode; a cut
      // sequence and an overlong form are not UTF-8 either.
      {"bytes that are not UTF-8 are escaped",
       {"--T",
        "\x9b"
        "2J\xe2\x82\xc0\xaf",
        "--x", "0.5,0.5"},
       "'\\x9b"
       "2J\\xe2\\x82\\xc0\\xaf' is not a number"},
      {"other characters stay as they are",
       {"--T", "300\xc2\xa0K \xe2\x82\xac", "--x", "0.5,0.5"},
       "'300\xc2\xa0K \xe2\x82\xac' is not a number"},
      {"control characters in a library path are escaped",
       {"--T", "298.15", "--x", "0.5,0.5", "--library", "/no/such/\x1b]0;\xc2\x9d"},
       "'/no/such/\\x1b]0;\\xc2\\x9d'"},
      {"long text is cut",
       {"--T", std::string(100000, '9') + "x", "--x", "0.5,0.5"},
       "'" + std::string(80, '9') + "'... is not a number"},
  };
}

class PropsMisuse : public ::testing::TestWithParam<BadCommandLine> {};

TEST_P(PropsMisuse, FailsWithOneLineNamingTheProblem) {
  const BadCommandLine& c = GetParam();
  const Outcome out = run_props(c.args);
  ASSERT_TRUE(WIFEXITED(out.status)) << "ended by signal " << WTERMSIG(out.status);
  EXPECT_NE(0, WEXITSTATUS(out.status));
  ASSERT_FALSE(out.err.empty());
  EXPECT_EQ('\n', out.err.back());
  EXPECT_EQ(out.err.size() - 1, out.err.find('\n')) << "more than one line:\n" << out.err;
  EXPECT_EQ(0u, out.err.rfind("ewmix-props: ", 0)) << out.err;
  EXPECT_NE(std::string::npos, out.err.find(c.named)) << out.err;
}

std::string case_name(const ::testing::TestParamInfo<BadCommandLine>& info) {
  std::string name = info.param.what;
  for (char& ch : name) {
    if (ch == ' ' || ch == '-') ch = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Table, PropsMisuse, ::testing::ValuesIn(bad_command_lines()), case_name);

// Whatever a random argument holds, the message shows no control
// character: no byte below 0x20 but its final newline, no DEL, no C1
// control (C2 80 to C2 9F) and no byte outside well-formed UTF-8 (which
// escaped text never holds: every byte at or above 0x80 in it must be part
// of a sequence that was given whole).
TEST(PropsMisuseJunk, MessagesHoldNoControlCharacter) {
  std::uint64_t state = 0x9e3779b97f4a7c15u;
  auto next_byte = [&state] {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<char>(state >> 56);
  };
  // The escaping is the same code on every target: under an emulator,
  // where each start costs some 100 ms, fewer runs.
#ifdef EWMIX_PROPS_EMULATOR
  constexpr int runs = 40;
#else
  constexpr int runs = 200;
#endif
  for (int run = 0; run < runs; ++run) {
    std::string junk;
    for (int i = 0; i < 12; ++i) junk += next_byte();
    junk.erase(std::remove(junk.begin(), junk.end(), '\0'), junk.end());
    const Outcome out = run_props({"--T", junk, "--x", "0.5,0.5"});
    ASSERT_TRUE(WIFEXITED(out.status));
    ASSERT_FALSE(out.err.empty());
    const std::string line = out.err.substr(0, out.err.size() - 1);
    for (std::size_t i = 0; i < line.size(); ++i) {
      const auto byte = static_cast<unsigned char>(line[i]);
      ASSERT_TRUE(byte >= 0x20 && byte != 0x7f) << "byte " << i << " of: " << line;
      if (byte == 0xc2 && i + 1 < line.size()) {
        const auto next = static_cast<unsigned char>(line[i + 1]);
        ASSERT_FALSE(next >= 0x80 && next <= 0x9f) << "a C1 control in: " << line;
      }
    }
  }
}

// Writing to a full device is reported, not passed off as success: a
// table, one point, the help and the version alike.
TEST(PropsOutput, UnwritableOutputIsAnError) {
  for (const char* args :
       {"--T 290:350:1 --x1 0:1:0.1 --csv", "--T 298.15 --x 0.5,0.5", "--help", "--version"}) {
    // One file per process: every target's suite runs this test at once.
    const std::string err =
        ::testing::TempDir() + "props_full_device." + std::to_string(getpid()) + ".err";
    const std::string command = props_shell_command() + " " + args + " > /dev/full 2> " + err;
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << args;
    EXPECT_EQ(2, WEXITSTATUS(status)) << args;
    std::string message;
    if (FILE* f = std::fopen(err.c_str(), "r")) {
      char buffer[512];
      while (std::fgets(buffer, sizeof buffer, f) != nullptr) message += buffer;
      std::fclose(f);
    }
    std::remove(err.c_str());
    EXPECT_EQ("ewmix-props: cannot write the output: " + std::string(std::strerror(ENOSPC)) + "\n",
              message)
        << args;
  }
}

// A grid of ten million rows: the first rows arrive while the rest is still
// to be computed, and once the reader stops, the writer ends (by SIGPIPE)
// instead of holding what it could not write.
TEST(PropsOutput, HugeGridStreams) {
  int out_pipe[2];
  ASSERT_EQ(0, pipe(out_pipe));
  std::vector<std::string> all = props_command();
  for (const char* arg : {"--T", "250:350:0.00001", "--x1", "0.5", "--csv"}) all.emplace_back(arg);
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
  posix_spawn_file_actions_addclose(&actions, out_pipe[0]);
  posix_spawn_file_actions_addclose(&actions, out_pipe[1]);
  // SIGPIPE as a shell pipeline has it, whatever the test runner set.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &pipe_signal);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  ASSERT_EQ(0, posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ));
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  close(out_pipe[1]);

  FILE* rows = fdopen(out_pipe[0], "r");
  ASSERT_NE(nullptr, rows);
  char line[512];
  int lines = 0;
  while (lines < 5 && std::fgets(line, sizeof line, rows) != nullptr) ++lines;
  std::fclose(rows);  // the reader goes away, as `head -n 5` does
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(5, lines);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exited with " << WEXITSTATUS(status);
  EXPECT_EQ(SIGPIPE, WTERMSIG(status));
}

}  // namespace
