// The library's list written straight from its rows is byte for byte the text
// of the records list_ideas reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json_text_writer.hpp"
#include "inspiration/idea_store.hpp"
#include "support/app_fixture.hpp"

using namespace vq;

namespace {

// The two counts guard against both ways of listing losing the same rows and still agreeing.
struct ListedStore {
  const char* what;
  std::vector<std::string> rows;   // inserted in order
  std::size_t ideas, attachments;  // as listed
};

// The title, content and tags are pasted in as SQL expressions, so callers bring their own quotes
// and can use char(9) or a CAST. The id and creation time are quoted here.
std::string listed_idea(const std::string& id, const std::string& title, const std::string& content,
                        const std::string& tags, const std::string& created) {
  return "INSERT INTO inspiration (id, title, content, tags, created_at, updated_at) VALUES ('" + id + "', " + title +
         ", " + content + ", " + tags + ", '" + created + "', 'u')";
}

// The rest argument supplies kind, name, source_path, local_path and url, in that column order, as
// the two constants below do.
std::string listed_attachment(const std::string& id, const std::string& idea_id, int position,
                              const std::string& rest) {
  return "INSERT INTO inspiration_attachment (id, idea_id, kind, name, source_path, local_path, url, position, "
         "created_at) VALUES ('" +
         id + "', '" + idea_id + "', " + rest + ", " + std::to_string(position) + ", 'c')";
}

const std::string kListedLink = "'link', 'l', NULL, NULL, 'https://a.example/?q=\"x\"'";
const std::string kListedFile = "'image', '图 \\ 1.png', '/home/u/图.png', 'assets/a/图.png', NULL";

// The strings above must stay ahead of this array: globals of one file are initialized in order,
// and the rows are built from them. The cases include tags that are not JSON, a title with the
// byte FF, which is not valid UTF-8, and six attachment rows of which five are listed, since "o0"
// belongs to no idea.
const ListedStore kListedStores[] = {
    {"empty library", {}, 0, 0},
    {"ideas without attachments, ties in creation time kept by row order",
     {listed_idea("a", "'one'", "''", "'[]'", "t1"), listed_idea("b", "'two'", "'x'", "'[\"t\"]'", "t1"),
      listed_idea("c", "''", "''", "'not json'", "t0")},
     3,
     0},
    {"special characters and empty fields",
     {listed_idea("a", "'引号 \" 反斜杠 \\ 制表' || char(9) || '换行' || char(10)", "'' || char(1) || char(31)",
                  "'[\"设计\",\"a\\\"b\"]'", "t1"),
      listed_idea("b", "CAST(X'C3A9FF41' AS TEXT)", "''", "'[]'", "t2"), listed_attachment("x1", "a", 0, kListedFile),
      listed_attachment("x2", "b", 0, "'link', '', NULL, NULL, ''")},
     2,
     2},
    {"attachments in position order across ideas, orphans left out",
     {listed_idea("a", "'a'", "''", "'[]'", "t1"), listed_idea("b", "'b'", "''", "'[]'", "t2"),
      listed_attachment("p2", "a", 2, kListedLink), listed_attachment("p0", "a", 0, kListedFile),
      listed_attachment("q1", "b", 1, kListedLink), listed_attachment("p1", "a", 1, kListedLink),
      listed_attachment("q0", "b", 0, kListedLink), listed_attachment("o0", "gone", 0, kListedLink)},
     2,
     5},
};

TEST(IdeaListText, EveryIdeaIsTheRecordsText) {
  for (const auto& store : kListedStores) {
    SCOPED_TRACE(store.what);
    // A new application for each store, because the stores reuse ids such as "a".
    test::AppFixture app;
    for (const auto& sql : store.rows) app.exec(sql);
    app.with_db([&](Database& db) {
      auto listed = list_ideas(db, std::nullopt);
      std::size_t attachments = 0;
      for (const auto& i : listed) attachments += i.attachments.size();
      EXPECT_EQ(listed.size(), store.ideas);
      EXPECT_EQ(attachments, store.attachments);
      std::string records;
      JsonTextWriter(records).value(listed);
      EXPECT_EQ(list_ideas_text(db, std::nullopt).compact, records);
      // A query of blanks must list the same as no query.
      EXPECT_EQ(list_ideas_text(db, std::string("  ")).compact, records);
      std::string found;
      JsonTextWriter(found).value(list_ideas(db, std::string("a")));
      // With a real query the two ways are compared only with each other, so the check also holds
      // for stores where nothing matches.
      EXPECT_EQ(list_ideas_text(db, std::string("a")).compact, found);
    });
  }
}

}  // namespace
