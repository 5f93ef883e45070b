#pragma once
// A running application with helpers for the idea library: ideas made
// through the commands, source files outside the data folder, and the file
// tree to compare before and after a call.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "base/ids.hpp"
#include "support/app_fixture.hpp"

namespace vq::test {

inline std::string read_text(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class IdeaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sources = app.data_dir().parent_path() / "sources";
    std::filesystem::create_directories(sources);
    inspiration = app.data_dir() / "inspiration";
    // Every idea command makes the folder when it is missing.
    std::filesystem::create_directories(inspiration / "assets");
    app.take_events();
  }

  std::string create_idea(const std::string& title, const std::string& content = "") {
    auto r = app.call("idea_create", {{"title", title}, {"content", content}});
    EXPECT_TRUE(r.ok) << r.error();
    app.take_events();
    return r.value["id"].get<std::string>();
  }
  std::filesystem::path source(const std::string& name, const std::string& content = "data") {
    auto p = sources / name;
    std::ofstream(p, std::ios::binary) << content;
    return p;
  }
  CallResult add_files(const std::string& idea_id, const std::vector<std::filesystem::path>& paths) {
    Json list = Json::array();
    for (const auto& p : paths) list.push_back(p.string());
    return app.call("attachment_add_files", {{"ideaId", idea_id}, {"paths", list}});
  }
  // Rows of links, enough to bring the idea to `n` attachments.
  void insert_links(const std::string& idea_id, int n, int first_position = 0) {
    for (int i = 0; i < n; ++i)
      app.exec("INSERT INTO inspiration_attachment (id, idea_id, kind, name, url, position, created_at) VALUES ('" +
               new_uuid() + "', '" + idea_id + "', 'link', 'l', 'https://a.example', " +
               std::to_string(first_position + i) + ", 'c')");
  }
  // Every file and folder under the data folder's parent but the database
  // and the start-up snapshot, which change on their own.
  std::set<std::string> tree() {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(app.data_dir().parent_path())) {
      auto name = e.path().filename().string();
      if (name.rfind("data.db", 0) == 0 || name.rfind("snapshot-", 0) == 0) continue;
      out.insert(e.path().string());
    }
    return out;
  }
  std::string count(const std::string& table) { return app.scalar("SELECT COUNT(*) FROM " + table); }
  std::filesystem::path file_of(const Json& attachment) {
    return inspiration / attachment["local_path"].get<std::string>();
  }

  AppFixture app;
  std::filesystem::path sources;
  std::filesystem::path inspiration;
};

}  // namespace vq::test
