/*
 * Checks how ideas stored in an older shape are brought up to date. Rows are written straight into
 * the database, the backfill runs over them, and the results are read back with SQL. An idea with
 * a source path gains an attachment and a title from the file's name; one without takes its title
 * from its text.
 */
#include "inspiration/idea_backfill.hpp"

#include <gtest/gtest.h>

#include "inspiration/idea_fixture.hpp"

using namespace vq;
namespace fs = std::filesystem;

namespace {

using test::IdeaTest;

class IdeaBackfill : public IdeaTest {
 protected:
  // The values are pasted into the SQL as they are, so they must not contain a single quote.
  void legacy(const std::string& id, const std::string& source_path, const std::string& content = "old text") {
    app.exec("INSERT INTO inspiration (id, title, content, created_at, updated_at, source_path) VALUES ('" + id +
             "', '', '" + content + "', 'created', 'u', '" + source_path + "')");
  }
  void run() { backfill_ideas(app.app()); }
  std::string field(const std::string& sql) { return app.scalar(sql); }
};

}  // namespace

TEST_F(IdeaBackfill, OlderSingleFileIdeasGetTheirAttachmentOnce) {
  auto png = source("Holiday.PNG", "png");
  legacy("i1", png.string());
  legacy("i2", (sources / "missing.jpg").string());
  legacy("i3", "C:\\Docs\\");
  legacy("i4", (sources / ".env").string());
  run();

  EXPECT_EQ(field("SELECT kind || '|' || name || '|' || position || '|' || created_at FROM inspiration_attachment "
                  "WHERE idea_id = 'i1'"),
            "image|Holiday.PNG|0|created");
  auto local = field("SELECT local_path FROM inspiration_attachment WHERE idea_id = 'i1'");
  EXPECT_EQ(local.rfind("assets/i1/", 0), 0u);
  // The copy's extension is in small letters although the source's is .PNG.
  EXPECT_EQ(local.substr(local.size() - 4), ".png");
  EXPECT_EQ(test::read_text(inspiration / local), "png");
  // The title is the file's name without its extension, and the old content is emptied.
  EXPECT_EQ(field("SELECT title || '|' || content FROM inspiration WHERE id = 'i1'"), "Holiday|");

  EXPECT_EQ(field("SELECT kind || '|' || ifnull(local_path, 'null') FROM inspiration_attachment WHERE idea_id = 'i2'"),
            "image|null");
  EXPECT_EQ(field("SELECT title FROM inspiration WHERE id = 'i3'"), "未命名附件");
  EXPECT_EQ(field("SELECT kind FROM inspiration_attachment WHERE idea_id = 'i3'"), "file");
  EXPECT_EQ(field("SELECT title FROM inspiration WHERE id = 'i4'"), ".env");

  run();  // nothing left to do
  EXPECT_EQ(count("inspiration_attachment"), "4");
}

TEST_F(IdeaBackfill, UntitledIdeasTakeTheirFirstLine) {
  // The first line with text is used, trimmed; blank text gets the default title. A line of only
  // asterisks leaves the title empty, and an existing title is kept.
  app.exec(
      "INSERT INTO inspiration (id, title, content, created_at, updated_at) VALUES "
      "('a', '', '\n\n  first words  \r\nrest', 'c', 'u'), ('b', '', ' \n ', 'c', 'u'), "
      "('c', '', '***', 'c', 'u'), ('d', 'kept', 'x', 'c', 'u')");
  run();
  EXPECT_EQ(field("SELECT group_concat(id || '=' || title, ',') FROM (SELECT * FROM inspiration ORDER BY id)"),
            "a=first words,b=未命名灵感,c=,d=kept");
}
