// One field list drives a record's statements, row reading and JSON forms.
#include <gtest/gtest.h>

#include "base/json_text_writer.hpp"
#include "base/record_json.hpp"
#include "base/record_sql.hpp"
#include "support/temp_dir.hpp"

namespace vq {
namespace {

// Holds one member of each kind the field list has to handle: an integer key, plain and optional
// text, a flag and a list.
struct Note {
  std::int64_t id = 0;
  std::string text;
  std::optional<std::string> tag;
  bool pinned = false;
  std::string created_at;
  std::vector<std::string> links;
};

}  // namespace

// An explicit specialization cannot stand in the unnamed namespace when its template belongs to
// vq, so that namespace is closed above and opened again below.
template <>
struct RecordFields<Note> {
  static constexpr std::string_view name = "Note";
  static constexpr std::string_view table = "notes";
  // The order here sets the column order, the parameter numbers and the positions in the JSON
  // array form, so moving an entry changes all three. links has no column and appears in JSON
  // only.
  static constexpr auto fields =
      std::make_tuple(field("id", &Note::id, kRequired | kKey | kAutoKey), field("text", &Note::text, kRequired),
                      field("tag", &Note::tag, kTrailing), field("pinned", &Note::pinned, kTrailing),
                      field("created_at", &Note::created_at, kTrailing | kInsertOnly),
                      field<NoColumn>("links", &Note::links, kTrailing));
};

namespace {

TEST(RecordFields, StatementsNameTheColumnsTheirUseTakes) {
  EXPECT_EQ(select_sql<Note>("WHERE id = ?1"), "SELECT id, text, tag, pinned, created_at FROM notes WHERE id = ?1");
  // A parameter's number is the field's place in the list, not in the statement. Insert leaves out
  // the automatic key, which is ?1, and so starts at ?2.
  EXPECT_EQ(insert_sql<Note>(), "INSERT INTO notes (text, tag, pinned, created_at) VALUES (?2, ?3, ?4, ?5)");
  // created_at is insert-only, so ?5 is missing here; the upsert below does set it on a conflict.
  EXPECT_EQ(update_sql<Note>(), "UPDATE notes SET text = ?2, tag = ?3, pinned = ?4 WHERE id = ?1");
  EXPECT_EQ(upsert_sql<Note>(),
            "INSERT INTO notes (id, text, tag, pinned, created_at) VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT(id) DO "
            "UPDATE SET text = ?2, tag = ?3, pinned = ?4, created_at = ?5");
}

TEST(RecordFields, RowsGoInAndComeBackThroughTheList) {
  test::TempDir tmp;
  auto db = Database::open(tmp.path() / "t.db").value();
  // The columns are declared in another order than the field list, so the values only land
  // correctly because the statements name their columns.
  ASSERT_TRUE(db.exec("CREATE TABLE notes (id INTEGER PRIMARY KEY, created_at TEXT, text TEXT NOT NULL, "
                      "pinned INTEGER NOT NULL, tag TEXT)")
                  .ok());
  Note n{0, "雪", std::nullopt, true, "2024-07-10T08:00:00.000Z", {"x"}};
  ASSERT_TRUE(write_row(db, n, record_sql::Use::Insert).ok());
  // The insert did not write the id of 0. SQLite assigned one, and an INTEGER PRIMARY KEY is the
  // rowid, so this is the key the update needs.
  n.id = db.last_insert_rowid();
  n.text = "rain";
  n.created_at = "changed";
  ASSERT_TRUE(write_row(db, n, record_sql::Use::Update).ok());

  auto st = db.prepare(select_sql<Note>("")).value();
  ASSERT_TRUE(st.step().value());
  auto back = read_row<Note>(st);
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(back->text, "rain");
  EXPECT_EQ(back->created_at, "2024-07-10T08:00:00.000Z") << "only a new row sets it";
  EXPECT_TRUE(back->pinned);
  EXPECT_FALSE(back->tag);

  // SQLite keeps text that is not a number as text even in an INTEGER column, so the flag now has
  // the wrong type. Index 3 in the error counts from zero in the select list: id, text, tag,
  // pinned.
  ASSERT_TRUE(db.exec("UPDATE notes SET pinned = 'yes'").ok());
  auto bad = db.prepare(select_sql<Note>("")).value();
  ASSERT_TRUE(bad.step().value());
  EXPECT_EQ(read_row<Note>(bad).error(), "Invalid column type Text at index: 3, name: pinned");
}

TEST(RecordFields, JsonFormsFollowTheList) {
  Note n{7, "a\"b", "t", false, "c", {"l1", "l2"}};
  Json tree;
  // The tree and the direct text writer must agree with the same string, so a change to one form
  // has to be made in the other.
  write_record_json<Note>(tree, n);
  const std::string expected =
      R"({"id":7,"text":"a\"b","tag":"t","pinned":false,"created_at":"c","links":["l1","l2"]})";
  EXPECT_EQ(to_compact(tree), expected);
  std::string text;
  JsonTextWriter(text).value(n);
  EXPECT_EQ(text, expected);

  struct Case {
    const char* json;
    const char* error;  // nullptr: reads
  };
  // An array is read by position: it needs at least the two required fields and takes at most six.
  // links may be left out, but null is refused because the member is a list and not an optional.
  // Unknown object members are ignored.
  const Case cases[] = {
      {R"({"id":1,"text":"x","unknown":0})", nullptr},
      {R"([1,"x"])", nullptr},  // trailing values left out
      {R"({"text":"x"})", "missing field `id`"},
      {R"([1])", "invalid length 1, expected struct Note with 6 elements"},
      {R"([1,"x",null,false,"c",[],0])", "invalid length 7, expected fewer elements in array"},
      {R"({"id":1,"text":"x","links":null})", "invalid type: null, expected a sequence"},
      {R"("x")", "invalid type: string \"x\", expected struct Note"},
  };
  for (const auto& c : cases) {
    auto r = read_record_json<Note>(Json::parse(c.json));
    if (c.error)
      EXPECT_EQ(r.ok() ? std::string("read") : r.error(), c.error) << c.json;
    else
      EXPECT_TRUE(r.ok()) << c.json << ": " << r.error();
  }
}

}  // namespace
}  // namespace vq
