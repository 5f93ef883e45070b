#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <set>

#include "base/files.hpp"
#include "data/backup_import.hpp"
#include "support/app_fixture.hpp"
#include "support/temp_dir.hpp"
#include "support/zip_builder.hpp"

namespace vq {
// Named, not anonymous: the unity build compiles this file with others.
namespace file_sync_cases {

namespace fs = std::filesystem;

// The names of the files flushed to disk while it lives.
class SyncedNames {
 public:
  SyncedNames() {
    set_file_sync_observer([this](const fs::path& p) {
      std::lock_guard lock(mutex_);
      names_.insert(p.filename().string());
    });
  }
  ~SyncedNames() { set_file_sync_observer(nullptr); }
  bool has(const std::string& name) {
    std::lock_guard lock(mutex_);
    return names_.contains(name);
  }

 private:
  std::mutex mutex_;
  std::set<std::string> names_;
};

// A file renamed into place must hold its bytes after a power cut: each one
// is flushed under its temporary name first.
TEST(FileSync, ImportedFilesAndTheDataFolderCopyAreOnDiskBeforeTheirRename) {
  const std::string task = "a2a2a2a2-0000-4000-8000-000000000001";
  test::AppFixture fx;
  test::TempDir tmp;
  fs::path archive = tmp.path() / "b.zip";
  test::write_zip(archive, {{"backup.json", R"({"version":3,"app":"lumbrook","exported_at":"x","tasks":[],)"
                                            R"("folders":[],"settings":null})"},
                            {"tasks/assets/" + task + "/extracted.png", "bytes"}});
  std::ofstream((tmp.path() / "copied.txt").string()) << "tree";

  SyncedNames synced;
  ASSERT_TRUE(import_backup_from(fx.app(), archive));
  EXPECT_TRUE(synced.has("extracted.png.part"));
  ASSERT_TRUE(copy_folder_tree(tmp.path(), tmp.path().parent_path() / (tmp.path().filename().string() + "-copy")));
  EXPECT_TRUE(synced.has("copied.txt.part"));
  fs::remove_all(tmp.path().parent_path() / (tmp.path().filename().string() + "-copy"));
}

}  // namespace file_sync_cases
}  // namespace vq
