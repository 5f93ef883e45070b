#pragma once
// A file with the given bytes, its folders made first.
#include <filesystem>
#include <fstream>
#include <string>

namespace vq::test {

inline void write_file(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

}  // namespace vq::test
