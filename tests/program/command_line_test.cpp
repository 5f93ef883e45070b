/*
 * Calls run_app with each spelling of the help and version options and checks what it prints, its
 * exit code, that it never asks for a shell, and that it leaves the home folder empty.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "program/run_app.hpp"
#include "support/temp_dir.hpp"

namespace vq {
namespace {

// `--help` and `--version` print and end: no shell, no data folder, no
// single-instance lock, whatever else the command line holds.
TEST(CommandLine, HelpAndVersionPrintAndEndWithoutStarting) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> printed;
  };
  for (const auto& c : std::vector<Case>{
           {{"velquist", "--help"}, {"Usage: velquist", "--idea-add", "--version"}},
           {{"velquist", "-h"}, {"--idea-add"}},
           {{"velquist", "--version"}, {"Velquist 1.4.0\n"}},
           {{"velquist", "-V"}, {"1.4.0"}},
       }) {
    // A new folder for each case, with the data path inside it, so one emptiness check covers both
    // variables.
    test::TempDir home;
    ::setenv("HOME", home.path().c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home.path() / "xdg").c_str(), 1);
    std::vector<char*> argv;
    // The pointers lead into the strings of c.args, which must stay unchanged until run_app
    // returns.
    for (const auto& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
    bool shell_made = false;
    testing::internal::CaptureStdout();
    int code = run_app(
        static_cast<int>(argv.size()), argv.data(),
        [&](const platform::Manifest&, const std::filesystem::path&) -> Result<std::unique_ptr<platform::Shell>> {
          // Notes the request, then fails it, so a run that starts by mistake ends here.
          shell_made = true;
          return err("no shell in this test");
        });
    // Capture ends before the checks, since gtest prints failures to stdout too.
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0) << c.args[1];
    EXPECT_FALSE(shell_made) << c.args[1];
    for (const auto& p : c.printed) EXPECT_NE(out.find(p), std::string::npos) << c.args[1] << ": " << out;
    EXPECT_TRUE(std::filesystem::is_empty(home.path())) << c.args[1] << ": nothing written under HOME";
  }
}

}  // namespace
}  // namespace vq
