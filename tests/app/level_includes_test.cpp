// The levels hold because a folder's headers are reachable only through the
// include roots of the libraries a level links. A path that climbs out of the
// includer's folder ("../tasks/task_store.hpp") is found beside the includer
// before any root is searched, so it would reach a higher level: none is allowed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

TEST(LevelIncludes, NoIncludeUnderSrcClimbsOutOfItsFolder) {
  namespace fs = std::filesystem;
  const fs::path src = VELQUIST_SOURCE_DIR "/src";
  ASSERT_TRUE(fs::is_directory(src)) << src;
  // Quoted or angled, any ".." component.
  const std::regex climbing(R"re(^\s*#\s*include\s*["<]([^">]*/)?\.\.(/|[">]))re");
  std::string found;
  std::size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
      if (std::regex_search(line, climbing))
        found += "\n" + fs::relative(entry.path(), src).string() + ":" + std::to_string(number) + ": " + line;
  }
  EXPECT_GT(files, 100u);
  EXPECT_TRUE(found.empty()) << "include the header by its folder (\"tasks/task_store.hpp\"), from a level "
                                "that links it:"
                             << found;
}

}  // namespace
