// A table damaged while the program runs: what the lists, the event and the
// daily snapshot make of a read that fails.
#include <gtest/gtest.h>

#include "base/files.hpp"
#include "data/daily_snapshot.hpp"
#include "support/app_fixture.hpp"
#include "support/damaged_file.hpp"
#include "tasks/task_events.hpp"

namespace vq {
namespace {

// Compared in full, so a call that fails for another reason does not pass as a damaged read.
constexpr const char* kMalformed = "database disk image is malformed";

// One damaged table and which list command must fail for it. With "settings" both lists still
// answer, yet the snapshot must stay as it was in that case too.
struct Damage {
  const char* table;
  bool tasks_unreadable;
  bool folders_unreadable;
};

class DamagedStore : public ::testing::TestWithParam<Damage> {
 protected:
  void SetUp() override {
    fx.with_db([](Database& db) { test::fill_store(db); });
    backups = fx.data_dir() / "backups";
    // Has to run before the damage, while every table can still be read, or there would be no good
    // file to protect.
    write_daily_snapshot(fx.app());
    today = backups / snapshot_file_name(std::chrono::system_clock::now());
    // Older days, more than are kept: a prune would delete some.
    for (size_t day = 1; day <= kSnapshotsKept; ++day)
      ASSERT_TRUE(write_file_atomic(backups / fmt::format("snapshot-200001{:02}.json", day), "{}").ok());
    before = read_file(today).value();
    // The last of the 300 tasks is in the file, so the later comparison is against a full snapshot
    // and not an empty one.
    ASSERT_NE(before.find("\"t300\""), std::string::npos);
    fx.with_db([&](Database& db) { test::damage_root_page(db, fx.data_dir() / "data.db", GetParam().table); });
    // Empties the queue, so that an event seen in the test comes from the test's own calls.
    fx.take_events();
  }

  test::AppFixture fx;
  fs::path backups, today;
  std::string before;
};

TEST_P(DamagedStore, AFailedReadIsAnErrorAndNeverOverwritesASnapshot) {
  const Damage& d = GetParam();
  auto tasks = fx.call("list_tasks");
  if (d.tasks_unreadable) {
    EXPECT_EQ(tasks.error(), kMalformed) << "not an empty list";
    emit_tasks_updated(fx.app());
    EXPECT_TRUE(fx.take_events().empty()) << "no event with an empty list";
  } else {
    EXPECT_TRUE(tasks.ok) << tasks.error();
    EXPECT_EQ(tasks.value["tasks"].size(), 300u);
  }
  auto folders = fx.call("list_folders");
  if (d.folders_unreadable) {
    EXPECT_EQ(folders.error(), kMalformed);
  } else {
    EXPECT_EQ(folders.value["folders"].size(), 1u) << folders.error();
  }

  // A second write on the same day, now over the damaged table. Success would replace today's file
  // and then prune the oldest ones.
  write_daily_snapshot(fx.app());
  EXPECT_EQ(read_file(today).value(), before) << "today's snapshot still holds the 300 tasks";
  // SetUp left kSnapshotsKept old files and today's, hence the one extra.
  EXPECT_EQ(snapshots_newest_first(backups).size(), kSnapshotsKept + 1) << "nothing pruned";
}

INSTANTIATE_TEST_SUITE_P(Tables, DamagedStore,
                         ::testing::Values(Damage{"tasks", true, false}, Damage{"task_attachment", true, false},
                                           Damage{"task_exceptions", true, false}, Damage{"folders", false, true},
                                           Damage{"settings", false, false}),
                         [](const auto& param_info) { return std::string(param_info.param.table); });

}  // namespace
}  // namespace vq
