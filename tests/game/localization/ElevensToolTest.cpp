// Runs the built elevens-tool next to this test program, when it has been built.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Runs the command-line tool as a separate process and checks its exit code and standard output.
// The tool is looked up from the running test program's own location: for build/tests/x the path
// is build/tools/elevens-tool. If the link cannot be read the path is empty, which the fixture
// treats like a tool that is not built, and the tests are skipped.
std::filesystem::path ToolPath() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return self.parent_path().parent_path() / "tools" / "elevens-tool";
}

struct ToolRun {
  // Stays -1 when the pipe cannot be opened or the command does not exit normally, so it matches
  // no exit code expected below.
  int exitCode = -1;
  std::string out;
};

// args are quoted for the shell; none of them contains a single quote.
ToolRun RunTool(const std::vector<std::string>& args) {
  std::string cmd = "'" + ToolPath().string() + "'";
  for (const auto& a : args) cmd += " '" + a + "'";
  cmd += " 2>/dev/null";
  ToolRun r;
  FILE* pipe = ::popen(cmd.c_str(), "r");
  if (pipe == nullptr) return r;
  std::array<char, 256> buf{};
  // Reads until the end of the output before closing the pipe, since one read returns at most 256
  // bytes.
  std::size_t n = 0;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
  const int status = ::pclose(pipe);
  // pclose returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512 and
  // has to be unpacked.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class ElevensToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(ToolPath())) GTEST_SKIP() << "elevens-tool is not built at " << ToolPath();
  }
};

TEST_F(ElevensToolTest, PrintsConversionsAndWords) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // The outputs are compared whole, including the final newline and the leading space of Hindi
  // word 13. The arguments after "word" are the language and then the word's index.
  const std::vector<Case> cases = {
      {{"krutidev", "\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\x95\xE0\xA4\xBF\xE0\xA4\xAA"}, "fLdi\n"},
      {{"word", "1", "8"}, "\xC3\xA7kjaHk djsa\n"},
      {{"word", "1", "13"}, " esuw\n"},
      {{"word", "2", "13"}, "\xE2\x80\xA1gby\n"},
      {{"word", "0", "16"}, "TIE\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const ToolRun r = RunTool(c.args);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, c.out);
  }
}

TEST_F(ElevensToolTest, RejectsBadArguments) {
  // Language 3 and word 17 are the first values past the table. "1.5" must be refused as a whole,
  // not read as 1.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"word", "3", "0"}, {"word", "0", "17"}, {"word", "0", "-1"}, {"word", "x", "0"}, {"word", "0", "1.5"}}) {
    SCOPED_TRACE(args[1] + " " + args[2]);
    const ToolRun r = RunTool(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "") << "errors go to standard error only";
  }
  EXPECT_NE(RunTool({"nosuch"}).exitCode, 0);
  EXPECT_NE(RunTool({}).exitCode, 0);
  // Standard error is discarded by RunTool, so the help has to be printed on standard output to be
  // found here.
  const ToolRun help = RunTool({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("krutidev"), std::string::npos);
}

}  // namespace
