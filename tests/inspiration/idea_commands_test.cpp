/*
 * Drives the idea commands through the app as a page would and checks three things after each: the
 * reply, the rows and files left behind, and the events sent out. Events pile up until a test
 * takes them, so each test empties the queue before a step whose events it wants to judge. The
 * tests cover an idea's life from creation to deletion, the search, long listings, the request for
 * a task and the refusal of malformed ids.
 */
#include <gtest/gtest.h>

#include "inspiration/idea_fixture.hpp"

using namespace vq;
namespace fs = std::filesystem;

namespace {

using test::IdeaTest;

class IdeaCommands : public IdeaTest {
 protected:
  // Returns the titles in the order the command lists them, so a comparison checks the order as
  // well as the matches. A null query lists every idea.
  std::vector<std::string> titles(const Json& query) {
    auto r = app.call("idea_list", {{"query", query}});
    EXPECT_TRUE(r.ok) << r.error();
    std::vector<std::string> out;
    for (const auto& idea : r.value) out.push_back(idea["title"].get<std::string>());
    return out;
  }
};

// Compared with the whole list of names taken, so a second event would fail the check just as a
// missing one would.
const std::vector<std::string> kStoreChanged{"inspiration:store:changed"};

}  // namespace

TEST_F(IdeaCommands, CreateGetUpdateDelete) {
  // A null title is replaced by the default one, and the content is trimmed.
  auto r = app.call("idea_create", {{"title", nullptr}, {"content", "  body  "}});
  ASSERT_TRUE(r.ok) << r.error();
  auto idea = r.value;
  EXPECT_EQ(idea["title"], "未命名灵感");
  EXPECT_EQ(idea["content"], "body");
  EXPECT_EQ(idea["tags"], Json::array());
  EXPECT_EQ(idea["attachments"], Json::array());
  EXPECT_EQ(idea["created_at"], idea["updated_at"]);
  // The seven are id, title, content, tags, attachments and the two times; a field added to the
  // reply fails here.
  EXPECT_EQ(idea.size(), 7u);
  auto events = app.take_events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].event, "inspiration:store:changed");
  EXPECT_EQ(events[0].payload, Json::parse(R"({"kind":"idea"})"));
  std::string id = idea["id"];

  // Reading the idea back must give exactly what creating it returned.
  EXPECT_EQ(app.call("idea_get", {{"id", id}}).value, idea);

  // Tags are trimmed, then empty and repeated ones are dropped: " a" and "a " are both "a", so
  // four entries leave two.
  r = app.call("idea_update", {{"id", id}, {"title", " T "}, {"content", "c"}, {"tags", {" a", "a ", "", "b"}}});
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(r.value["title"], "T");
  EXPECT_EQ(r.value["tags"], Json::parse(R"(["a","b"])"));
  EXPECT_EQ(r.value["created_at"], idea["created_at"]);
  EXPECT_EQ(app.take_event_names(), kStoreChanged);
  // Leaving the tags out clears them.
  r = app.call("idea_update", {{"id", id}, {"title", "T"}, {"content", "c"}});
  EXPECT_EQ(r.value["tags"], Json::array());
  // Cleared tags are stored as an empty JSON list, not as null.
  EXPECT_EQ(app.scalar("SELECT tags FROM inspiration"), "[]");
  app.take_events();

  for (const char* cmd : {"idea_get", "idea_delete"})
    EXPECT_EQ(app.call(cmd, {{"id", test::kUnknownId}}).error(), "灵感不存在") << cmd;
  EXPECT_EQ(app.call("idea_update", {{"id", test::kUnknownId}, {"title", "t"}, {"content", ""}}).error(), "灵感不存在");
  EXPECT_TRUE(app.take_events().empty());

  // The idea needs a file of its own first, so that there is a folder and an attachment row for
  // the delete to remove.
  ASSERT_TRUE(add_files(id, {source("a.png")}).ok);
  ASSERT_TRUE(fs::exists(inspiration / "assets" / id));
  app.take_events();
  r = app.call("idea_delete", {{"id", id}});
  ASSERT_TRUE(r.ok) << r.error();
  EXPECT_EQ(app.take_event_names(), kStoreChanged);
  EXPECT_EQ(count("inspiration"), "0");
  EXPECT_EQ(count("inspiration_attachment"), "0");
  EXPECT_FALSE(fs::exists(inspiration / "assets" / id));
  EXPECT_TRUE(fs::exists(sources / "a.png")) << "the user's own file stays";
}

TEST_F(IdeaCommands, SearchMatchesTitleTextAndAttachmentsLiterally) {
  create_idea("Alpha report", "plain");
  // The text contains the characters that SQL's LIKE treats as wildcards, and a backslash, for the
  // searches below.
  create_idea("second", "has 100% and a_b and C:\\dir");
  auto linked = create_idea("third", "");
  ASSERT_TRUE(app.call("attachment_add_link", {{"ideaId", linked}, {"url", "https://docs.example/Guides"}}).ok);
  ASSERT_TRUE(add_files(linked, {source("季度计划.pdf"), source("x.png")}).ok);
  auto tagged = create_idea("fourth", "");
  ASSERT_TRUE(
      app.call("idea_update", {{"id", tagged}, {"title", "fourth"}, {"content", ""}, {"tags", {"tagonly"}}}).ok);

  struct Case {
    Json query;
    std::vector<std::string> found;
  };
  // Newest first, the reverse of the order in which they were made.
  const std::vector<std::string> all{"fourth", "third", "second", "Alpha report"};
  // As wildcards, "%" and "_" would match far more than the one idea that really contains them;
  // finding only "second" shows they are taken as plain characters.
  for (const auto& c : std::vector<Case>{
           {nullptr, all},
           {"   ", all},
           {" alpha ", {"Alpha report"}},  // ASCII letters in any case, trimmed
           {"alpha  report", {}},          // inner white space is searched as it is
           {"100%", {"second"}},
           {"%", {"second"}},
           {"_", {"second"}},
           {"a_b", {"second"}},
           {"C:\\", {"second"}},
           {"docs.example", {"third"}},  // a link's address
           {"季度", {"third"}},          // an attachment's name
           {"tagonly", {}},              // tags are not searched
           {"nothing", {}},
       })
    EXPECT_EQ(titles(c.query), c.found) << c.query;

  auto third = app.call("idea_list", {{"query", "季度"}}).value[0];
  // The query matches just one attachment's name, yet the idea comes with its link and both files.
  ASSERT_EQ(third["attachments"].size(), 3u) << "listed with all its attachments";
  EXPECT_EQ(third["attachments"][0]["kind"], "link");
  EXPECT_EQ(third["attachments"][2]["position"], 2);

  // The same creation time: the later row first.
  app.exec("UPDATE inspiration SET created_at = 'same'");
  EXPECT_EQ(titles(nullptr), all);
}

TEST_F(IdeaCommands, ListingGivesEveryIdeaItsOwnAttachmentsAcrossBatches) {
  // 1,200 ideas: their attachments come in three statements of up to 500 ids.
  app.with_db([](Database& db) {
    // One transaction around all the inserts, so SQLite does not commit each row by itself. A
    // failed ASSERT in here leaves only the lambda; the size check after it then stops the test.
    ASSERT_TRUE(db.exec("BEGIN"));
    for (int i = 0; i < 1200; ++i) {
      auto id = fmt::format("{:08x}-0000-4000-8000-000000000000", i);
      // The creation time is the number padded to five digits, since times are compared as text:
      // 00999 sorts before 01199, while 999 would sort after 1199.
      ASSERT_TRUE(
          db.exec(fmt::format("INSERT INTO inspiration (id, title, content, tags, created_at, updated_at) "
                              "VALUES ('{}', 'i{}', '', '[]', '{:05}', 'u')",
                              id, i, i)));
      // Only every seventh idea has an attachment, named after the idea's number, so one given to
      // the wrong idea shows up by its count or its name.
      if (i % 7 == 0) {
        ASSERT_TRUE(
            db.exec(fmt::format("INSERT INTO inspiration_attachment (id, idea_id, kind, name, position, "
                                "created_at) VALUES ('{}-a', '{}', 'file', 'f{}', 0, 'c')",
                                id, id, i)));
      }
    }
    ASSERT_TRUE(db.exec("COMMIT"));
  });
  auto list = app.call("idea_list").value;
  ASSERT_EQ(list.size(), 1200u);
  for (const auto& idea : list) {
    // The number is read back from the title, "i14" giving 14, to work out which attachment the
    // idea should have: 14 is divisible by 7, so one named "f14".
    int i = std::stoi(idea["title"].get<std::string>().substr(1));
    ASSERT_EQ(idea["attachments"].size(), i % 7 == 0 ? 1u : 0u) << i;
    if (i % 7 == 0) {
      EXPECT_EQ(idea["attachments"][0]["name"], "f" + std::to_string(i));
    }
  }
  // The idea made last has the latest time and comes first.
  EXPECT_EQ(list[0]["title"], "i1199");
}

TEST_F(IdeaCommands, RequestTaskAsksTheWidgetWithTheLinks) {
  // A link may come as a pair of title and address or as an object with both; the event always
  // carries objects. The address "u" passes, so http is not demanded here.
  auto r =
      app.call("inspiration_request_task",
               {{"title", "整理"}, {"links", Json::parse(R"([["a","https://a.example"],{"title":"b","url":"u"}])")}});
  ASSERT_TRUE(r.ok) << r.error();
  auto events = app.take_events();
  ASSERT_FALSE(events.empty());
  // Only the last event is compared, so others may come before it.
  EXPECT_EQ(events.back().event, "command");
  EXPECT_EQ(events.back().payload, Json::parse(R"({"type":"inspiration-task","title":"整理","links":[
    {"title":"a","url":"https://a.example"},{"title":"b","url":"u"}]})"));
  // No links still gives an empty list in the event, not a missing field.
  r = app.call("inspiration_request_task", {{"title", "t"}, {"links", Json::array()}});
  EXPECT_EQ(app.take_events().back().payload["links"], Json::array());
  // A link given as a list must have exactly two entries; three fail as a wrong argument.
  r = app.call("inspiration_request_task", {{"title", "t"}, {"links", Json::parse(R"([["a","b","c"]])")}});
  EXPECT_EQ(r.error().rfind("invalid args `links` for command `inspiration_request_task`", 0), 0u) << r.error();
}

// Every command that takes an idea, attachment or task id: a text that is
// not an id is refused before anything is read or written.
TEST_F(IdeaCommands, IdsThatAreNotTheStoresFormAreRefusedBeforeAnyDiskWork) {
  // A real idea, attachment and task exist, so that a call wrongly let through would have
  // something to change.
  auto idea = create_idea("i");
  ASSERT_TRUE(add_files(idea, {source("a.png")}).ok);
  auto task = app.call("create_task", {{"input", {{"title", "t"}}}}).value["id"].get<std::string>();
  // A path such as tasks/assets/../<id> only resolves when tasks/assets is there, so the folder is
  // made in advance.
  fs::create_directories(app.data_dir() / "tasks" / "assets");
  app.take_events();
  // Written before the snapshot below, because the tree includes the source files.
  auto file = source("b.txt").string();

  struct Case {
    const char* cmd;
    Json args;  // "BAD" stands for each bad id in turn
  };
  const std::vector<Case> cases{
      {"idea_get", {{"id", "BAD"}}},
      {"idea_update", {{"id", "BAD"}, {"title", "t"}, {"content", "c"}}},
      {"idea_delete", {{"id", "BAD"}}},
      {"idea_merge", {{"targetId", idea}, {"sourceIds", {"BAD"}}}},
      {"idea_merge", {{"targetId", "BAD"}, {"sourceIds", {idea}}}},
      {"attachment_add_files", {{"ideaId", "BAD"}, {"paths", {file}}}},
      {"attachment_add_blob", {{"ideaId", "BAD"}, {"name", "n"}, {"ext", "txt"}, {"dataBase64", "YQ=="}}},
      {"attachment_add_link", {{"ideaId", "BAD"}, {"url", "https://a.example"}}},
      {"attachment_update_name", {{"attachmentId", "BAD"}, {"name", "n"}}},
      {"attachment_reorder", {{"ideaId", "BAD"}, {"orderedIds", Json::array()}}},
      {"attachment_delete", {{"attachmentId", "BAD"}}},
      {"attachment_relink", {{"attachmentId", "BAD"}, {"newPath", file}}},
      {"create_task_from_idea", {{"input", {{"title", "t"}}}, {"ideaId", "BAD"}}},
      {"delete_task", {{"id", "BAD"}}},
      {"update_task", {{"id", "BAD"}, {"patch", Json::object()}}},
      {"task_attachment_add_files", {{"taskId", "BAD"}, {"paths", {file}}}},
      {"task_attachment_add_blob", {{"taskId", "BAD"}, {"name", "n"}, {"ext", "txt"}, {"dataBase64", "YQ=="}}},
      {"task_attachment_delete", {{"attachmentId", "BAD"}}},
      {"skip_occurrence", {{"id", "BAD"}, {"date", "2024-05-06"}}},
  };
  // Files and row counts are noted once and compared after all the calls, so a change made by any
  // of them shows at the end.
  auto before = tree();
  auto rows = app.scalar(
      "SELECT (SELECT COUNT(*) FROM inspiration) || '/' || (SELECT COUNT(*) FROM "
      "inspiration_attachment) || '/' || (SELECT COUNT(*) FROM tasks)");
  // Some of these are steps through folders and some only just miss the form. The fifth has the
  // right length but its first dash one place early, the sixth starts with a letter that is not a
  // hex digit, and the last has a slash as its final character.
  const std::vector<std::string> bad_ids{"..",
                                         "../" + task,
                                         "",
                                         "a/b",
                                         "0000000-0000-4000-8000-0000000000000",
                                         "g0000000-0000-4000-8000-000000000000",
                                         "00000000-0000-4000-8000-00000000000/"};
  for (const auto& bad : bad_ids) {
    for (const auto& c : cases) {
      // The bad id is put in by text, so it is reached at any depth, in a list as well as in a
      // field. The five characters replaced include the quotes, and dump() adds them again with
      // any escapes the id needs. The loop ends because no bad id contains BAD.
      std::string text = c.args.dump();
      for (auto pos = text.find("\"BAD\""); pos != std::string::npos; pos = text.find("\"BAD\""))
        text.replace(pos, 5, Json(bad).dump());
      auto r = app.call(c.cmd, Json::parse(text));
      // The message must start as an argument error. An answer that the idea or task does not
      // exist would mean that the id had been accepted and looked up.
      EXPECT_EQ(r.error().rfind("invalid args `", 0), 0u) << c.cmd << " " << bad << ": " << r.error();
    }
  }
  EXPECT_EQ(tree(), before);
  EXPECT_EQ(app.scalar("SELECT (SELECT COUNT(*) FROM inspiration) || '/' || (SELECT COUNT(*) FROM "
                       "inspiration_attachment) || '/' || (SELECT COUNT(*) FROM tasks)"),
            rows);
  EXPECT_TRUE(app.take_events().empty());
}
