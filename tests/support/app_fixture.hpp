#pragma once
// A running application on a temporary data folder with the headless
// platform: call commands by name as a page would and inspect the events.
// Its background threads have finished before the test begins.
//
//   test::AppFixture app;
//   auto r = app.call("create_task", {{"input", {{"title", "a"}}}});
//   ASSERT_TRUE(r.ok) << r.error();
//   auto events = app.take_events();
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.hpp"
#include "app/dispatcher.hpp"
#include "platform/fake/fake_platform.hpp"
#include "program/program_commands.hpp"
#include "program/setup.hpp"
#include "support/temp_dir.hpp"

namespace vq::test {

// An id of the store's form that names nothing.
inline constexpr const char* kUnknownId = "00000000-0000-4000-8000-000000000000";

struct CallResult {
  bool ok = false;
  Json value;  // the reply, or the error text as a JSON string
  std::string error() const { return !ok && value.is_string() ? value.get<std::string>() : std::string(); }
};

class AppFixture {
 public:
  AppFixture() : AppFixture([](platform::FakePlatform&) {}) {}
  // `before_setup` prepares the platform as the desktop would be at start
  // (no tray host, a shortcut held by another program).
  explicit AppFixture(const std::function<void(platform::FakePlatform&)>& before_setup) {
    auto home = dir_.path() / "home";
    auto xdg = dir_.path() / "xdg";
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(xdg);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    before_setup(*platform_);
    start();
  }
  ~AppFixture() { app_.reset(); }

  // Ends the program and starts it again on the same data folder, with a
  // fresh platform (no windows but "main") prepared by `before_setup`.
  void restart(const std::function<void(platform::FakePlatform&)>& before_setup = [](platform::FakePlatform&) {}) {
    app_.reset();
    platform_ = std::make_unique<platform::FakePlatform>();
    before_setup(*platform_);
    start();
  }
  AppFixture(const AppFixture&) = delete;
  AppFixture& operator=(const AppFixture&) = delete;

  // Runs one call to its answer (async calls included).
  CallResult call(std::string_view name, const Json& args = Json::object()) {
    return call_payload(name, Payload{args});
  }
  // As if the page had sent a raw byte payload.
  // As if the page of window `window` had sent it.
  CallResult call_from(std::string_view window, std::string_view name, const Json& args = Json::object()) {
    return call_payload(name, Payload{args}, window);
  }

  CallResult call_payload(std::string_view name, Payload payload, std::string_view window = "main") {
    CallResult result;
    bool done = false;
    auto reply = [&](bool ok, JsonOut value) {
      result.ok = ok;
      result.value = to_tree(value);
      done = true;
    };
    if (!dispatch_command(*app_, name, std::move(payload), std::string(window), reply)) {
      return CallResult{false, Json(command_not_found_text(name))};
    }
    platform_->pump_until([&] { return done; });
    return result;
  }

  std::vector<platform::RecordedEvent> take_events() { return platform_->take_events(); }
  // Names of the events emitted since the last take, in order.
  std::vector<std::string> take_event_names() {
    std::vector<std::string> names;
    for (const auto& e : take_events()) names.push_back(e.event);
    return names;
  }

  App& app() { return *app_; }
  platform::FakePlatform& platform() { return *platform_; }
  std::filesystem::path data_dir() { return app_->data_dir().current(); }

  // Runs `fn(Database&)` under the database lock.
  template <class F>
  decltype(auto) with_db(F&& fn) {
    return app_->state().with_db(std::forward<F>(fn));
  }
  // Runs SQL that needs no result; throws on failure so a broken fixture
  // cannot pass silently.
  void exec(const std::string& sql) {
    auto s = with_db([&](Database& db) { return db.exec(sql); });
    if (!s) throw std::runtime_error(sql + ": " + s.error());
  }
  // The first column of the first row as text ("<null>", "<none>").
  std::string scalar(const std::string& sql) {
    return with_db([&](Database& db) -> std::string {
      auto st = db.prepare(sql);
      if (!st) throw std::runtime_error(sql + ": " + st.error());
      auto row = st->step();
      if (!row || !row.value()) return "<none>";
      return st->is_null(0) ? "<null>" : st->text(0);
    });
  }

 private:
  void start() {
    app_ = std::make_unique<App>(*platform_, platform_default_data_dir(), program_commands());
    if (auto s = setup_app(*app_); !s) throw std::runtime_error("setup failed: " + s.error());
    // A test sees only its own writes: the start-up snapshot has been taken
    // and no ticker scans with the real clock. Tests of the clock call
    // run_tick themselves.
    app_->state().background.stop_and_join();
  }

  TempDir dir_;
  std::unique_ptr<platform::FakePlatform> platform_ = std::make_unique<platform::FakePlatform>();
  std::unique_ptr<App> app_;
};

}  // namespace vq::test
