/*
 * Runs commands against a fake platform to pin down how JSON arguments become typed values, which
 * error texts come back, and how calls reach command bodies. The Readers fixture looks commands up
 * in its own table and runs them directly, so its cases stay synchronous. The Dispatcher tests go
 * through dispatch_command instead: the App owns the table, async bodies run off the main thread,
 * and replies arrive only while the fake platform is pumped. Commands must therefore be registered
 * before the table is moved into the App.
 */
#include "app/dispatcher.hpp"

#include <gtest/gtest.h>

#include <future>

#include "app/app.hpp"
#include "platform/fake/fake_platform.hpp"
#include "program/program_commands.hpp"
#include "support/temp_dir.hpp"

using namespace vq;

namespace {

// Stands in for a record argument. The label given to expect_record, not the C++ type name,
// appears in the error, so `[]` yields "expected struct TaskPatch".
struct Probe {
  std::string name;
  static Result<Probe> from_json(const Json& v) {
    VQ_TRY(expect_record(v, "TaskPatch"));
    Probe p;
    FieldReader r(v);
    r.required("name", as_text, p.name);
    // A missing or mistyped field shows up here, after the reads, so p is returned only when name
    // was filled. Unknown keys such as `zz` pass unnoticed.
    VQ_TRY(r.status());
    return p;
  }
};

// The App gets an empty table because call() never dispatches through it; it only supplies the
// context that bodies receive. It is declared after tmp and fake, which its constructor uses.
class Readers : public ::testing::Test {
 protected:
  Readers() : app(fake, tmp.path(), CommandTable{}) {
    table.add("t_text", CommandKind::Sync, arg_of<arg::Text>("id"),
              [](CommandContext&, std::string id) -> Result<Json> { return Json(id); });
    // A missing key and an explicit null both reach the body as an empty optional. The body
    // answers "none" for it, which no integer result can be confused with.
    table.add(
        "t_opt_int", CommandKind::Sync, arg_of<arg::OptInteger>("minutes"),
        [](CommandContext&, std::optional<std::int64_t> m) -> Result<Json> { return m ? Json(*m) : Json("none"); });
    table.add("t_flag", CommandKind::Sync, arg_of<arg::Flag>("completed"),
              [](CommandContext&, bool b) -> Result<Json> { return Json(b); });
    table.add("t_int", CommandKind::Sync, arg_of<arg::Integer>("id"),
              [](CommandContext&, std::int64_t i) -> Result<Json> { return Json(i); });
    table.add("t_num", CommandKind::Sync, arg_of<arg::Number>("x"),
              [](CommandContext&, double x) -> Result<Json> { return Json(x); });
    // Raw hands over the JSON untouched, so null is a valid value here, yet the key itself must
    // still be present.
    table.add("t_raw", CommandKind::Sync, arg_of<arg::Raw>("patch"),
              [](CommandContext&, Json p) -> Result<Json> { return p; });
    table.add("t_two", CommandKind::Sync, arg_of<arg::Text>("id"), arg_of<arg::Record<Probe>>("patch"),
              [](CommandContext&, std::string id, Probe p) -> Result<Json> { return Json(id + ":" + p.name); });
    // Both arguments are optional, so only a wrong type can fail. With "a" and 5 both are wrong,
    // and the error names newParentId, the first one declared.
    table.add("t_order", CommandKind::Sync, arg_of<arg::OptInteger>("newParentId"), arg_of<arg::OptText>("newCategory"),
              [](CommandContext&, std::optional<std::int64_t>, std::optional<std::string>) -> Status { return {}; });
  }

  // "ok:<value json>" or "err:<text>"
  std::string call(const std::string& name, const std::string& args) {
    CommandContext ctx{app, "main"};
    // The lookup result is dereferenced unchecked, so name must be one the constructor registered.
    auto r = table.find(name)->run(ctx, Payload{Json::parse(args)});
    return r ? "ok:" + to_compact(r.value()) : "err:" + r.error();
  }

  test::TempDir tmp;
  platform::FakePlatform fake;
  App app;
  CommandTable table;
};

}  // namespace

TEST_F(Readers, ArgumentKindsAndTheirErrors) {
  struct Case {
    const char* cmd;
    const char* args;
    const char* result;
  };
  // Arguments are checked in declared order: t_two without `id` reports `id` even though its patch
  // is wrong too. Types are strict as well: 3.0 is no i64 and 1 is no boolean, while a Number
  // accepts 10 and gives back 10.0.
  const Case cases[] = {
      {"t_text", R"({"id":"a"})", R"(ok:"a")"},
      {"t_text", R"({})", "err:invalid args `id` for command `t_text`: command t_text missing required key id"},
      {"t_text", R"([])", "err:invalid args `id` for command `t_text`: command t_text missing required key id"},
      {"t_text", R"({"id":5})",
       "err:invalid args `id` for command `t_text`: invalid type: integer `5`, expected a string"},
      {"t_text", R"({"id":null})", "err:invalid args `id` for command `t_text`: invalid type: null, expected a string"},
      {"t_text", R"({"id":"a","other":1})", R"(ok:"a")"},
      {"t_opt_int", R"({})", R"(ok:"none")"},
      {"t_opt_int", R"({"minutes":null})", R"(ok:"none")"},
      {"t_opt_int", R"({"minutes":15})", "ok:15"},
      {"t_opt_int", R"({"minutes":"15"})",
       "err:invalid args `minutes` for command `t_opt_int`: invalid type: string \"15\", expected i64"},
      {"t_flag", R"({"completed":true})", "ok:true"},
      {"t_flag", R"({"completed":1})",
       "err:invalid args `completed` for command `t_flag`: invalid type: integer `1`, expected a boolean"},
      {"t_int", R"({"id":3})", "ok:3"},
      {"t_int", R"({"id":3.0})",
       "err:invalid args `id` for command `t_int`: invalid type: floating point `3.0`, expected i64"},
      {"t_num", R"({"x":10})", "ok:10.0"},
      {"t_num", R"({"x":10.5})", "ok:10.5"},
      {"t_raw", R"({"patch":null})", "ok:null"},
      {"t_raw", R"({})", "err:invalid args `patch` for command `t_raw`: command t_raw missing required key patch"},
      {"t_two", R"({"patch":{"name":1}})",
       "err:invalid args `id` for command `t_two`: command t_two missing required key id"},
      {"t_two", R"({"id":"x","patch":[]})",
       "err:invalid args `patch` for command `t_two`: invalid type: sequence, expected struct TaskPatch"},
      {"t_two", R"({"id":"x","patch":{}})", "err:invalid args `patch` for command `t_two`: missing field `name`"},
      {"t_two", R"({"id":"x","patch":{"name":"n","zz":1}})", R"(ok:"x:n")"},
      {"t_order", R"({"newParentId":"a","newCategory":5})",
       "err:invalid args `newParentId` for command `t_order`: invalid type: string \"a\", expected i64"},
  };
  for (const auto& c : cases) EXPECT_EQ(call(c.cmd, c.args), c.result) << c.cmd << " " << c.args;
}

// Near misses of get_settings (other case, trailing blank, missing letter) and the empty name make
// dispatch_command return false without calling reply. The not-found text comes from a separate
// function and quotes the name as given.
TEST(Dispatcher, MatchesNamesExactly) {
  test::TempDir tmp;
  platform::FakePlatform fake;
  App app(fake, tmp.path(), program_commands());
  int replies = 0;
  for (const char* name : {"Get_settings", "get_settings ", "get_setting", ""})
    EXPECT_FALSE(dispatch_command(app, name, Payload{Json::object()}, "main", [&](bool, JsonOut) { ++replies; }))
        << name;
  EXPECT_EQ(replies, 0);
  EXPECT_EQ(command_not_found_text("List_tasks"), "Command List_tasks not found");
}

TEST(Dispatcher, AsyncBodiesAnswerOnTheMainThread) {
  test::TempDir tmp;
  platform::FakePlatform fake;
  // Written by the body's thread and read by the test's, hence atomic.
  std::atomic<bool> ran_off_main{false};
  CommandTable table;
  table.add("t_async", CommandKind::Async, arg_of<arg::Text>("v"),
            [&](CommandContext& ctx, std::string v) -> Result<Json> {
              ran_off_main = !ctx.app.platform().on_main_thread();
              // The exception must not escape the worker: its what() text becomes an error reply.
              if (v == "boom") throw std::runtime_error("boom happened");
              return Json(v);
            });
  App app(fake, tmp.path(), std::move(table));
  std::vector<std::string> answers;
  // answers needs no lock because replies run on the main thread, the one that pumps and reads it.
  // Errors are JSON values here, so their text is quoted in the expected strings.
  auto reply = [&](bool ok, JsonOut value) {
    EXPECT_TRUE(fake.on_main_thread());
    answers.push_back((ok ? "ok:" : "err:") + to_compact(value));
  };
  ASSERT_TRUE(dispatch_command(app, "t_async", Payload{Json::parse(R"({"v":"x"})")}, "main", reply));
  ASSERT_TRUE(dispatch_command(app, "t_async", Payload{Json::parse(R"({"v":"boom"})")}, "main", reply));
  // Bad arguments still count as dispatched: the call returns true and the error arrives through
  // reply, without the body running.
  ASSERT_TRUE(dispatch_command(app, "t_async", Payload{Json::parse(R"({})")}, "main", reply));
  fake.pump_until([&] { return answers.size() == 3; });
  // The three calls may finish in any order, so the answers are sorted before comparing.
  std::sort(answers.begin(), answers.end());
  EXPECT_EQ(answers, (std::vector<std::string>{
                         R"(err:"boom happened")",
                         R"(err:"invalid args `v` for command `t_async`: command t_async missing required key v")",
                         R"(ok:"x")"}));
  EXPECT_TRUE(ran_off_main);
}

TEST(Dispatcher, CallsWaitingForSomethingDoNotHoldUpLaterCalls) {
  test::TempDir tmp;
  platform::FakePlatform fake;
  // Bodies that wait, like a file dialog or a download, each keep a thread.
  std::promise<void> release;
  // A shared future lets all twelve waiting bodies block on the same release; a plain future can
  // be consumed once.
  std::shared_future<void> released = release.get_future().share();
  CommandTable table;
  table.add("t_wait", CommandKind::Async, [released](CommandContext&) -> Status {
    released.wait();
    return {};
  });
  // Can be set only once, so t_quick is dispatched a single time.
  std::promise<void> quick_ran;
  table.add("t_quick", CommandKind::Async, [&quick_ran](CommandContext&) -> Status {
    quick_ran.set_value();
    return {};
  });
  App app(fake, tmp.path(), std::move(table));
  int answers = 0;
  auto reply = [&](bool ok, JsonOut) { answers += ok ? 1 : 0; };
  // If the calls shared a pool of twelve threads or fewer, these would fill it and t_quick would
  // never start.
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(dispatch_command(app, "t_wait", Payload{Json::object()}, "main", reply));
  ASSERT_TRUE(dispatch_command(app, "t_quick", Payload{Json::object()}, "main", reply));
  // Nothing is pumped yet, so this shows the body running without the main thread's help. EXPECT
  // rather than ASSERT lets a failure continue to the release below, which frees the waiting
  // bodies.
  EXPECT_EQ(quick_ran.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
  release.set_value();
  // Twelve waits plus one quick call make 13. Only successful replies are counted, so a single
  // error would keep the count short.
  fake.pump_until([&] { return answers == 13; });
}
