// Ideas, canvases and boards keep their files in one folder per id. A data
// set restored before imports refused shared ids may have two kinds under
// one id: deleting one leaves the folder to the others.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/app_fixture.hpp"

namespace vq {
namespace {

namespace fs = std::filesystem;

struct DeleteOrder {
  const char* what;
  std::vector<std::string> kinds;  // the last delete takes the folder
};

void delete_kind(test::AppFixture& app, const std::string& kind, const std::string& id) {
  auto r = kind == "idea"     ? app.call("idea_delete", {{"id", id}})
           : kind == "canvas" ? app.call("canvas_delete", {{"id", id}})
                              : app.call("inspiration_delete", {{"iid", id}});
  ASSERT_TRUE(r.ok) << kind << ": " << r.error();
}

TEST(AssetFolderOwners, ADeleteLeavesTheFolderWhileAnotherKindHasTheId) {
  for (const auto& order : std::vector<DeleteOrder>{{"canvas, board, idea", {"canvas", "board", "idea"}},
                                                    {"idea, canvas, board", {"idea", "canvas", "board"}},
                                                    {"board, idea, canvas", {"board", "idea", "canvas"}}}) {
    SCOPED_TRACE(order.what);
    test::AppFixture app;
    auto board = app.call("inspiration_create", {{"title", "b"}});
    ASSERT_TRUE(board.ok) << board.error();
    const std::string id = board.value["iid"].get<std::string>();
    app.exec("INSERT INTO inspiration (id, title, content, tags, created_at, updated_at) VALUES ('" + id +
             "', 'i', '', '[]', 'c', 'u')");
    app.exec("INSERT INTO project_canvas (id, title, created_at, updated_at, canvas_json) VALUES ('" + id +
             "', 'c', 'c', 'u', '{}')");
    fs::path folder = app.data_dir() / "inspiration" / "assets" / id;
    fs::create_directories(folder);
    std::ofstream(folder / "a.png") << "png";

    for (size_t i = 0; i < order.kinds.size(); ++i) {
      delete_kind(app, order.kinds[i], id);
      bool last = i + 1 == order.kinds.size();
      EXPECT_EQ(fs::exists(folder / "a.png"), !last) << "after deleting the " << order.kinds[i];
    }
  }
}

}  // namespace
}  // namespace vq
