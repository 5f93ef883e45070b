/*
 * Checks how the settings record is turned into JSON and read back. Writing gives a JSON value or
 * its compact text; reading answers the record or an error message. The reader fills absent keys
 * with defaults and refuses wrong types, but leaves ranges to the load from the database, which is
 * not involved here.
 */
#include "settings/settings_record.hpp"

#include <gtest/gtest.h>

#include <limits>

using namespace vq;

TEST(SettingsRecord, DefaultCompactForm) {
  auto s = default_settings();
  // The whole text is compared, so the order of the members counts, as does the .0 on whole
  // doubles; a new field changes both this text and the count below.
  EXPECT_EQ(settings_to_json(s),
            R"({"dock":"right","opacity":0.6,"autostart":false,"notifications_enabled":true,)"
            R"("wake_missed_alert":true,"sound_enabled":true,"theme":"system","focus_high_only":false,)"
            R"("focus_categories":["work","personal","other"],"dnd_enabled":false,"dnd_start":"22:00",)"
            R"("dnd_end":"07:00","collapse_overdue":true,"pos_x":-1.0,"pos_y":-1.0,"parked_edge":"none",)"
            R"("locked":false,"note_x":-1.0,"note_y":-1.0,"note_visible":false,"note_scope":"all",)"
            R"("note_anchor_date":null,"note_windows":[],"exp_w":-1.0,"exp_h":-1.0,"focus_h":-1.0,)"
            R"("nav_page":"calendar","nav_collapsed":false,"detail_pinned":false,"win_pinned":false,)"
            R"("hotkey_toggle":"alt+q","hotkey_new":"alt+t","hotkey_quick":"alt+c","hotkey_fragments":"alt+g",)"
            R"("hotkey_search":"alt+f","shell_menu":true,"decor_margins":[],"language":"system"})");
  EXPECT_EQ(settings_to_json_value(s).size(), 38u);
}

TEST(SettingsRecord, NonFiniteNumbersWrittenAsNull) {
  auto s = default_settings();
  s.pos_x = std::numeric_limits<double>::infinity();
  // JSON has no infinity or NaN. The bad margin becomes null in place instead of being left out,
  // so the other three keep their positions.
  s.decor_margins = {1, std::nan(""), 3, 4};
  auto j = settings_to_json_value(s);
  EXPECT_TRUE(j["pos_x"].is_null());
  EXPECT_EQ(to_compact(j["decor_margins"]), "[1.0,null,3.0,4.0]");
}

TEST(SettingsFromJson, KeysOptionalTypesStrict) {
  EXPECT_EQ(settings_to_json(settings_from_json(Json::object()).value()), settings_to_json(default_settings()));

  // Keys the record does not have are skipped, whatever their type, and an absent one such as dock
  // keeps its default.
  auto en = settings_from_json(Json::parse(R"({"language":"en","last_update_check":"123","zzz":[1]})"));
  ASSERT_TRUE(en.ok());
  EXPECT_EQ(en->language, "en");
  EXPECT_EQ(en->dock, "right");

  auto far = settings_from_json(Json::parse(R"({"pos_x":50000})"));
  ASSERT_TRUE(far.ok());
  EXPECT_EQ(far->pos_x, 50000);  // clamping is the load's job

  EXPECT_EQ(settings_from_json(Json::parse(R"({"opacity":"0.5"})")).error(),
            "invalid type: string \"0.5\", expected f64");
  EXPECT_FALSE(settings_from_json(Json::parse(R"({"dock":null})")).ok());
  EXPECT_TRUE(settings_from_json(Json::parse(R"({"note_anchor_date":null})")).ok());
}

TEST(SettingsFromJson, NoteWinDefaultsAndRequiredLabel) {
  // Members missing from a note read as 0.0 here, not as the -1.0 found in the note the store
  // makes itself.
  auto s = settings_from_json(Json::parse(R"({"note_windows":[{"label":"note-1"}]})"));
  ASSERT_TRUE(s.ok());
  ASSERT_EQ(s->note_windows.size(), 1u);
  EXPECT_EQ(to_compact(note_win_to_json_value(s->note_windows[0])),
            R"({"label":"note-1","x":0.0,"y":0.0,"w":0.0,"h":0.0,"scope":"all","anchor_date":null,"visible":false})");
  EXPECT_EQ(settings_from_json(Json::parse(R"({"note_windows":[{"x":1}]})")).error(), "missing field `label`");
  // A note's number that was not finite is written as null, and reads back as its default.
  auto nulls =
      settings_from_json(Json::parse(R"({"note_windows":[{"label":"note-1","x":null,"scope":null,"visible":null}]})"));
  ASSERT_TRUE(nulls.ok()) << nulls.error();
  EXPECT_EQ(to_compact(note_win_to_json_value(nulls->note_windows[0])),
            to_compact(note_win_to_json_value(s->note_windows[0])));
  // Null gives the default for x, scope and visible, but the label has no default to fall back on.
  EXPECT_FALSE(settings_from_json(Json::parse(R"({"note_windows":[{"label":null}]})")).ok());
}
