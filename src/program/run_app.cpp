#include "program/run_app.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/app.hpp"
#include "app/dispatcher.hpp"
#include "base/large_buffer.hpp"
#include "base/log.hpp"
#include "data/update_check.hpp"
#include "platform/program_restart.hpp"
#include "program/command_line.hpp"
#include "program/page_load.hpp"
#include "program/program_commands.hpp"
#include "program/second_instance.hpp"
#include "program/setup.hpp"
#include "program/single_instance.hpp"
#include "program/startup_texts.hpp"
#include "tasks/task_events.hpp"

namespace vq {
namespace {

constexpr auto kHandOverPatience = std::chrono::seconds(5);
constexpr auto kCloseLimit = std::chrono::seconds(5);

int fail(std::string_view reason) {
  log_line(fmt::format("Velquist启动失败: {}", reason));
  return 1;
}

std::string working_directory() {
  char buf[PATH_MAX];
  return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

}  // namespace

int run_app(int argc, char** argv, const ShellFactory& make_shell) {
  share_allocator_arenas();
  std::vector<std::string> args(argv, argv + argc);
  try {
    const platform::Manifest& manifest = platform::embedded_manifest();
    if (auto text = informational_output(args, manifest)) {
      std::fputs(text->c_str(), stdout);
      std::fflush(stdout);
      return 0;
    }
    std::filesystem::path data_dir = platform_default_data_dir();

    // A restart's new process starts once the old one has let go of the guard.
    platform::wait_for_predecessor();
    // Before any window or database: a later launch hands over and ends here.
    auto claimed = claim_instance(instance_paths(data_dir), HandOver{working_directory(), args}, kHandOverPatience);
    if (!claimed) return fail(claimed.error());
    if (!claimed.value()) return 0;
    std::unique_ptr<InstanceGuard> guard = std::move(claimed).value();

    auto made = make_shell(manifest, data_dir);
    if (!made) return fail(made.error());
    std::unique_ptr<platform::Shell> shell = std::move(made).value();

    auto app = std::make_unique<App>(*shell, data_dir, program_commands());
    auto serving = std::make_shared<std::atomic<bool>>(true);
    auto listen = [&guard, app = app.get(), &shell = *shell, serving] {
      guard->listen([app, &shell, serving](HandOver h) {
        shell.post_to_main([app, serving, h = std::move(h)] {
          if (*serving) on_second_instance(*app, h.args, h.cwd);
        });
      });
    };

    platform::ShellHooks hooks;
    hooks.ready = [app = app.get(), &args, &listen]() -> Status {
      // The widget's first list goes before the start-up snapshot's read.
      Status s = setup_app(*app, args, kDataFolderPatience, StartupSnapshot::AfterFirstList);
      if (s) {
        // Only a set-up program takes hand-overs: a later launch meanwhile
        // waits in the socket's queue, and one after a failed start is told
        // so instead of having its files taken and dropped.
        listen();
        // The program's own start only: tests and velquist-invoke make no request.
        start_startup_update_check(*app);
        // While the widget's page loads, whose first ask is the whole list.
        app->blocking().post([app] { prepare_tasks_payload(*app); });
        return s;
      }
      log_line(fmt::format("Velquist启动失败: {}", s.error()));
      // What the shell shows the user before it ends: wholly in the
      // language its reason is written in.
      return err(fmt::format(fmt::runtime(start_text(start_language(*app), StartText::Failed)),
                             fmt::arg("reason", s.error())));
    };
    hooks.page_loaded = [app = app.get()](const std::string& label, platform::PageLoad event) {
      on_page_loaded(*app, label, event);
    };
    hooks.command = [app = app.get()](const std::string& label, const std::string& command, Json args_json,
                                      platform::ReplyFn reply) {
      if (!dispatch_command(*app, command, Payload{std::move(args_json)}, label, reply))
        reply(false, Json(command_not_found_text(command)));
    };
    int code = shell->run(std::move(hooks));
    guard->stop();
    *serving = false;
    // The loop still turns while the application goes: no tray click or
    // shortcut may reach it any more.
    shell->remove_tray();
    shell->set_hotkey_handler({});
    (void)shell->unregister_hotkeys();

    // Closing joins the worker pools; a job may still wait for the main
    // thread (a dialog, a window query), so keep serving it meanwhile.
    std::atomic<bool> closed{false};
    std::thread closer([&app, &closed] {
      app.reset();
      closed = true;
    });
    if (!shell->wind_down([&closed] { return closed.load(); }, kCloseLimit)) {
      log_line("[shell] background work did not finish in time; ending anyway");
      closer.detach();
      std::_Exit(code);
    }
    closer.join();
    return code;
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}

}  // namespace vq
