/*
 * Runs the settings load and the patch writer against a real SQLite file in a temporary folder.
 * Each row holds one key with its value as JSON text. The load repairs or replaces what it cannot
 * use, key by key, while the writer stores known keys as given, in one transaction, and answers
 * the record as loaded afterwards. Tests plant odd rows directly, then look at the loaded form or
 * at the raw table.
 */
#include "settings/settings_store.hpp"

#include <gtest/gtest.h>

#include "app/schema.hpp"
#include "support/temp_dir.hpp"

using namespace vq;

namespace {

class SettingsStore : public ::testing::Test {
 protected:
  void SetUp() override {
    db = open_database(dir.path() / "data.db").value();
    ASSERT_TRUE(prepare_schema(db).ok());
  }
  // The value must already be JSON text, so a string needs quotes of its own. Storing a key again
  // replaces its row. A failed ASSERT in here leaves only this helper, not the test that called
  // it.
  void store(const std::string& key, const std::string& value_json) {
    auto st = db.prepare(kSettingsUpsertSql);
    ASSERT_TRUE(st.ok());
    ASSERT_TRUE(st->bind(1, key).bind(2, value_json).run().ok());
  }
  std::string loaded(const std::string& key) { return to_compact(settings_to_json_value(load_settings(db))[key]); }
  int rows() {
    auto st = db.prepare("SELECT count(*) FROM settings");
    (void)st->step();
    return static_cast<int>(st->integer(0));
  }
  // Declared before db so that it outlives it: members are destroyed in reverse order, and the
  // database file lies in this folder.
  test::TempDir dir;
  Database db;
};

}  // namespace

TEST_F(SettingsStore, EmptyTableLoadsDefaultsWithSyntheticNote) {
  auto s = load_settings(db);
  EXPECT_EQ(
      to_compact(note_windows_to_json_value(s.note_windows)),
      R"([{"label":"note-1","x":-1.0,"y":-1.0,"w":-1.0,"h":-1.0,"scope":"all","anchor_date":null,"visible":false}])");
}

TEST_F(SettingsStore, MissingTableLoadsPlainDefaults) {
  ASSERT_TRUE(db.exec("DROP TABLE settings").ok());
  // With no table to read, the load gives the bare defaults, without the note-1 that an empty
  // table gets.
  EXPECT_TRUE(load_settings(db).note_windows.empty());
}

TEST_F(SettingsStore, LoadTestsEveryValue) {
  struct Case {
    const char* key;
    const char* stored;
    const char* loaded;
  };
  // Opacity is clamped, 0.05 to 0.1 and 3 to 1.0, but a coordinate past 10000 falls back to -1.0
  // instead. A time needs five characters, so "7:30" fails while "+9:30" passes. An unknown
  // category is dropped from its list and repeats stay, yet an entry that is no string resets the
  // whole list. Margins are clamped to 0 through 160, and a list of two is emptied.
  const Case cases[] = {
      {"opacity", "0.05", "0.1"},
      {"opacity", "3", "1.0"},
      {"opacity", "\"0.5\"", "0.6"},
      {"pos_x", "10000", "10000.0"},
      {"pos_x", "10000.5", "-1.0"},
      {"pos_x", "null", "-1.0"},
      {"pos_y", "-250.5", "-250.5"},
      {"dnd_start", "\"24:00\"", "\"22:00\""},
      {"dnd_start", "\"7:30\"", "\"22:00\""},
      {"dnd_start", "\"+9:30\"", "\"+9:30\""},
      {"dnd_end", "\"06:45\"", "\"06:45\""},
      {"parked_edge", "\"Left\"", "\"none\""},
      {"parked_edge", "\"left\"", "\"left\""},
      {"language", "\"EN\"", "\"system\""},
      {"language", "\"ko\"", "\"ko\""},
      {"nav_page", "\"matrix\"", "\"matrix\""},
      {"hotkey_new", "\" Ctrl + Shift + N \"", "\"ctrl+shift+n\""},
      {"hotkey_new", "\"ctrl+\"", "\"alt+t\""},
      {"hotkey_new", "42", "\"alt+t\""},
      {"focus_categories", R"(["work","family","work"])", R"(["work","work"])"},
      {"focus_categories", "[]", "[]"},
      {"focus_categories", "[1]", R"(["work","personal","other"])"},
      {"note_scope", "\"folder:123\"", "\"folder:123\""},
      {"note_scope", "\"folder:-7\"", "\"folder:-7\""},
      {"note_scope", "\"folder:\"", "\"all\""},
      {"note_scope", "\"folder:12a\"", "\"all\""},
      {"note_scope", "\"folder:99999999999999999999\"", "\"all\""},
      {"note_scope", "\"cat:family\"", "\"all\""},
      {"note_scope", "\"cat:work\"", "\"cat:work\""},
      {"note_anchor_date", "5", "null"},
      {"decor_margins", "[10,200,-5,30]", "[10.0,160.0,0.0,30.0]"},
      {"decor_margins", "[10,20]", "[]"},
      {"theme", "\"skin:aurora\"", "\"skin:aurora\""},
      {"theme", "not json", "\"system\""},
      {"locked", "1", "false"},
  };
  for (const auto& c : cases) {
    // Each case starts from an empty table, so an earlier row cannot influence the result.
    ASSERT_TRUE(db.exec("DELETE FROM settings").ok());
    store(c.key, c.stored);
    EXPECT_EQ(loaded(c.key), c.loaded) << c.key << " = " << c.stored;
  }
}

TEST_F(SettingsStore, NoteWindowsAreCleaned) {
  store(
      "note_windows",
      R"([{"label":"note-2","x":5,"y":6,"w":300,"h":100,"scope":"cat:work","anchor_date":"none","visible":true},)"
      R"({"label":"note-2","x":0,"y":0,"w":0,"h":0,"scope":"all","anchor_date":null,"visible":true},)"
      R"({"label":"note-9","x":0,"y":0,"w":0,"h":0,"scope":"all","anchor_date":null,"visible":true},)"
      R"({"label":"note-1","x":20000,"y":1,"w":0,"h":300,"scope":"bogus","anchor_date":"2026-13-99","visible":false}])");
  // The first note-2 wins over its repeat, and note-9 is dropped. Size 300 by 100 is clamped to
  // 240 by 170, but a width of 0 resets both width and height to -1.0. An x of 20000 is reset
  // alone, leaving y at 1. The anchor date is kept though no such day exists.
  EXPECT_EQ(
      loaded("note_windows"),
      R"([{"label":"note-2","x":5.0,"y":6.0,"w":240.0,"h":170.0,"scope":"cat:work","anchor_date":"all","visible":true},)"
      R"({"label":"note-1","x":-1.0,"y":1.0,"w":-1.0,"h":-1.0,"scope":"all","anchor_date":"2026-13-99","visible":false}])");

  // One unreadable record drops the whole list: the legacy keys make the note.
  store("note_windows", R"([{"label":"note-1"},{"x":1}])");
  store("note_x", "12");
  store("note_visible", "true");
  EXPECT_EQ(
      loaded("note_windows"),
      R"([{"label":"note-1","x":12.0,"y":-1.0,"w":-1.0,"h":-1.0,"scope":"all","anchor_date":null,"visible":true}])");
}

TEST_F(SettingsStore, LegacyDetailCollapsed) {
  // With no detail_pinned row, the pinned flag is the opposite of this older key.
  store("detail_collapsed", "true");
  EXPECT_EQ(loaded("detail_pinned"), "false");
  store("detail_collapsed", "false");
  EXPECT_EQ(loaded("detail_pinned"), "true");
  store("detail_pinned", "\"garbage\"");  // a row of its own wins, even unreadable
  EXPECT_EQ(loaded("detail_pinned"), "false");
}

TEST_F(SettingsStore, AValueNestedTooDeepToReadLoadsAsTheDefault) {
  // Stored this deep, the value once brought down every start-up.
  const int n = 100000;
  std::string deep = std::string(n, '[') + std::string(n, ']');
  for (const char* key : {"opacity", "note_windows", "hotkey_toggle", "focus_categories"}) store(key, deep);
  store("dock", "\"left\"");
  AppSettings s = load_settings(db);
  EXPECT_EQ(s.opacity, 0.6);
  EXPECT_EQ(s.hotkey_toggle, "alt+q");
  EXPECT_EQ(s.focus_categories, AppSettings{}.focus_categories);
  ASSERT_EQ(s.note_windows.size(), 1u);
  EXPECT_EQ(s.note_windows[0].label, "note-1");
  EXPECT_EQ(s.dock, "left") << "the other keys still load";
}

TEST_F(SettingsStore, PatchWriterStoresWhitelistedMembersAsGiven) {
  // Opacity is stored as 5 and clamped only in the answer; the two unknown keys are skipped
  // without an error, which leaves one row.
  auto s = write_settings_patch(db, Json::parse(R"({"opacity":5,"last_update_check":"1","nope":true})"));
  ASSERT_TRUE(s.ok()) << s.error();
  EXPECT_EQ(s->opacity, 1.0);
  EXPECT_EQ(rows(), 1);
  auto st = db.prepare("SELECT value FROM settings WHERE key = 'opacity'");
  ASSERT_TRUE(st->step().value());
  EXPECT_EQ(st->text(0), "5");

  auto anchored = write_settings_patch(db, Json::parse(R"({"note_anchor_date":null,"dock":"left"})"));
  ASSERT_TRUE(anchored.ok()) << anchored.error();
  EXPECT_FALSE(anchored->note_anchor_date);
  EXPECT_EQ(anchored->dock, "left");
  // The null anchor date is stored as a row too, next to opacity and dock.
  EXPECT_EQ(rows(), 3);
}

TEST_F(SettingsStore, PatchWriterWritesNothingForNonObjectOrOpenTransaction) {
  auto not_object = write_settings_patch(db, Json::parse(R"([1,2])"));
  ASSERT_TRUE(not_object.ok()) << not_object.error();
  EXPECT_EQ(not_object->opacity, 0.6);
  EXPECT_EQ(rows(), 0);
  // The writer begins a transaction of its own, which SQLite refuses while this one is open.
  ASSERT_TRUE(db.exec("BEGIN").ok());
  // Nothing stored is said, not answered with the old record.
  auto s = write_settings_patch(db, Json::parse(R"({"opacity":0.3})"));
  EXPECT_EQ(s.error(), "cannot start a transaction within a transaction");
  ASSERT_TRUE(db.exec("ROLLBACK").ok());
  EXPECT_EQ(rows(), 0);
}

TEST_F(SettingsStore, FailedPatchRollsBackEarlierKeys) {
  // A trigger makes the write of a later key fail after an earlier one ran.
  ASSERT_TRUE(db.exec("CREATE TRIGGER no_lang BEFORE INSERT ON settings WHEN NEW.key = 'language' "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                  .ok());
  auto s = write_settings_patch(db, Json::parse(R"({"dock":"left","language":"en"})"));
  EXPECT_EQ(s.error(), "refused");
  // The row for dock must be gone as well: a patch is stored whole or not at all.
  EXPECT_EQ(rows(), 0);
}
