// Every settings key, walked from the record's field list, goes through each
// place the list drives: update_settings stores it, a load reads it back, an
// export writes it and an import restores it. A key one of them dropped would
// come back as its default.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "base/record_fields.hpp"
#include "settings/settings_record.hpp"
#include "support/app_fixture.hpp"
#include "support/temp_dir.hpp"

namespace vq {
namespace {

namespace fs = std::filesystem;

// A value other than the default that the key's load rule keeps as it is:
// chosen by the default's type, or given here where the rule takes only some.
Json changed_value(std::string_view key, const Json& fallback) {
  static const std::map<std::string_view, Json> given{
      {"dock", "left"},
      {"theme", "dark"},
      {"focus_categories", Json::array({"personal"})},
      {"dnd_start", "21:30"},
      {"dnd_end", "06:15"},
      {"parked_edge", "left"},
      {"note_scope", "folder:7"},
      {"note_anchor_date", "2026-05-01"},
      {"note_windows", Json::parse(R"([{"label":"note-2","x":10.0,"y":20.0,"w":240.0,"h":300.0,)"
                                   R"("scope":"cat:work","anchor_date":"2026-05-01","visible":false}])")},
      {"nav_page", "matrix"},
      {"hotkey_toggle", "ctrl+alt+1"},
      {"hotkey_new", "ctrl+alt+2"},
      {"hotkey_quick", "ctrl+alt+3"},
      {"hotkey_fragments", "ctrl+alt+4"},
      {"hotkey_search", "ctrl+alt+5"},
      {"decor_margins", Json::array({10.0, 20.0, 30.0, 40.0})},
      {"language", "en"},
  };
  if (auto it = given.find(key); it != given.end()) return it->second;
  if (fallback.is_boolean()) return !fallback.get<bool>();
  if (fallback.is_number()) return fallback.get<double>() < 0 ? 120.5 : fallback.get<double>() / 2;
  if (fallback.is_string()) return fallback.get<std::string>() + "-changed";
  return nullptr;  // no value for this key: the checks below name it
}

Json loaded(test::AppFixture& fx) {
  auto r = fx.call("get_settings");
  EXPECT_TRUE(r.ok) << r.error();
  return r.value;
}

TEST(SettingsRoundTrip, EveryKeyThroughUpdateLoadExportAndImport) {
  test::AppFixture fx;
  const Json defaults = settings_to_json_value(default_settings());
  Json patch = Json::object();
  for_each_field<AppSettings>(
      [&](auto, const auto& f) { patch[std::string(f.name)] = changed_value(f.name, defaults.at(f.name)); });
  ASSERT_EQ(patch.size(), field_count<AppSettings>);

  // A new dock side puts the widget at that side's place: its place goes second.
  Json first = patch;
  Json place = Json::object();
  for (const char* key : {"pos_x", "pos_y", "parked_edge"}) {
    place[key] = patch.at(key);
    first.erase(key);
  }
  ASSERT_TRUE(fx.call("update_settings", Json{{"patch", first}}).ok);
  auto updated = fx.call("update_settings", Json{{"patch", place}});
  ASSERT_TRUE(updated.ok) << updated.error();
  auto expect_every_key = [&](const Json& record, const char* where) {
    ASSERT_EQ(record.size(), field_count<AppSettings>) << where;
    for_each_field<AppSettings>([&](auto, const auto& f) {
      std::string key(f.name);
      EXPECT_NE(patch.at(key), defaults.at(key)) << key << ": give it a value other than its default";
      EXPECT_EQ(record.at(key), patch.at(key)) << key << " " << where;
    });
  };
  expect_every_key(updated.value, "in the reply of update_settings");
  expect_every_key(loaded(fx), "loaded");
  // Each key is its own row, holding the value as the page sent it.
  for (const auto& [key, value] : patch.items())
    EXPECT_EQ(fx.scalar("SELECT value FROM settings WHERE key = '" + key + "'"), to_compact(value)) << key;

  test::TempDir out;
  fs::path archive = out.path() / "backup.zip";
  fx.platform().queue_dialog_answer(std::vector<fs::path>{archive});
  auto exported = fx.call("backup_export");
  ASSERT_TRUE(exported.ok && exported.value.at("ok") == true) << exported.value.dump();

  fx.exec("DELETE FROM settings");
  ASSERT_EQ(loaded(fx).at("dock"), "right");
  fx.platform().queue_dialog_answer(std::vector<fs::path>{archive});
  auto imported = fx.call("backup_import");
  ASSERT_TRUE(imported.ok && imported.value == Json({{"ok", true}})) << imported.value.dump();
  expect_every_key(loaded(fx), "after the import");
}

}  // namespace
}  // namespace vq
