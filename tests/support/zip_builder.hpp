#pragma once
// Small archives for import tests, written entry by entry with libzip, so a
// test can hold exactly the hostile entry it is about.
#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace vq::test {

struct ZipEntry {
  std::string name;
  std::string content;
  bool symlink = false;  // a Unix symbolic link whose target is `content`
};

inline void write_zip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries) {
  int code = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!z) throw std::runtime_error("zip_open failed");
  // libzip reads buffers at close: keep the texts alive until then.
  std::vector<std::string> kept;
  kept.reserve(entries.size());
  for (const auto& e : entries) {
    kept.push_back(e.content);
    zip_source_t* src = zip_source_buffer(z, kept.back().data(), kept.back().size(), 0);
    zip_int64_t index = zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_UTF_8);
    if (index < 0) throw std::runtime_error("zip_file_add failed: " + e.name);
    if (e.symlink)
      zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
  }
  if (zip_close(z) < 0) throw std::runtime_error("zip_close failed");
}

}  // namespace vq::test
