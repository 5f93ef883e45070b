// velquist-invoke: runs commands through the program's own setup and
// dispatcher on a headless platform.
//   velquist-invoke [--whole-lists] COMMAND [JSON-ARGS]   one call
//   velquist-invoke [--whole-lists]                       JSON lines {"cmd":..,"args":..} on stdin
//   velquist-invoke --commands              the contract with the pages: commands with their
//                                           arguments and replies, events, records (JSON)
// Each emitted event prints as {"event":..,"payload":..} before the call's
// reply {"ok":true,"value":..} or {"ok":false,"error":".."}, with the fields
// the pages' message carries beside them. A "tasks:updated" has a "version";
// with a "base" it holds only what changed since the line (or list_tasks
// reply) of that version, as the pages are sent it, so a run's output grows
// with its changes. --whole-lists prints every one whole.
// For scripts and tests, from the environment:
//   VELQUIST_INVOKE_DIALOG=PATH      every file dialog answers PATH (else cancelled)
//   VELQUIST_TEST_FETCH_PORT=PORT    link fetches may reach 127.0.0.1 on PORT
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/app.hpp"
#include "app/dispatcher.hpp"
#include "base/http_fetch.hpp"
#include "platform/fake/fake_platform.hpp"
#include "program/contract.hpp"
#include "program/program_commands.hpp"
#include "program/setup.hpp"

using namespace vq;

namespace {

struct Reply {
  bool ok = false;
  JsonOut value;
};

// The line's head, then the value as written and the fields beside it.
void print_line(std::string_view head, const JsonOut& value) {
  std::cout << head;
  if (const auto* text = std::get_if<JsonText>(&value))
    std::cout << text->compact << text->beside;
  else
    std::cout << to_compact(std::get<Json>(value));
  std::cout << "}\n";
}

void print_reply(const Reply& reply) {
  print_line(reply.ok ? R"({"ok":true,"value":)" : R"({"ok":false,"error":)", reply.value);
  std::cout.flush();
}

Reply run_call(App& app, platform::FakePlatform& fake, const std::string& cmd, Payload payload) {
  bool done = false;
  Reply reply;
  auto on_reply = [&](bool ok, JsonOut value) {
    reply = {ok, std::move(value)};
    done = true;
  };
  if (!dispatch_command(app, cmd, std::move(payload), "main", on_reply)) {
    reply = {false, Json(command_not_found_text(cmd))};
    done = true;
  }
  fake.pump_until([&] { return done; });
  for (const auto& e : fake.take_sent_events()) {
    std::string head = R"({"event":)" + to_compact(Json(e.event));
    if (!e.target.empty()) head += R"(,"target":)" + to_compact(Json(e.target));
    print_line(head + R"(,"payload":)", e.payload);
  }
  return reply;
}

// Answers for what a user would do in the headless runs of scripts and tests.
void apply_test_environment(platform::FakePlatform& fake) {
  if (const char* answer = std::getenv("VELQUIST_INVOKE_DIALOG"); answer && *answer)
    fake.set_default_dialog_answer(std::vector<std::filesystem::path>{answer});
  if (const char* port = std::getenv("VELQUIST_TEST_FETCH_PORT"); port && *port)
    set_private_fetch_port(static_cast<std::uint16_t>(std::strtoul(port, nullptr, 10)));
}

Reply error_reply(const std::string& text) { return {false, Json(text)}; }

}  // namespace

int main(int argc, char** argv) {
  try {
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool whole_lists = !args.empty() && args.front() == "--whole-lists";
    if (whole_lists) args.erase(args.begin());
    platform::FakePlatform fake;
    // A script reads the lines in order, as a page takes the events.
    fake.set_keeps_payloads(!whole_lists);
    apply_test_environment(fake);
    App app(fake, platform_default_data_dir(), program_commands());
    if (!args.empty() && args.front() == "--commands") {
      std::cout << to_pretty(describe_contract(app.commands())) << std::endl;
      return 0;
    }
    if (auto s = setup_app(app); !s) {
      std::cerr << "Velquist启动失败: " << s.error() << std::endl;
      return 1;
    }
    if (!args.empty()) {
      Payload payload{Json::object()};
      if (args.size() >= 2) {
        auto parsed = parse_json(args[1]);
        if (!parsed) {
          print_reply(error_reply(parsed.error()));
          return 1;
        }
        payload.json = std::move(parsed).value();
      }
      Reply reply = run_call(app, fake, args[0], std::move(payload));
      print_reply(reply);
      return reply.ok ? 0 : 1;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      auto parsed = parse_json(line);
      if (!parsed || !parsed->is_object() || !parsed->contains("cmd") || !(*parsed)["cmd"].is_string()) {
        print_reply(error_reply(parsed ? "expected {\"cmd\":...,\"args\":...}" : parsed.error()));
        continue;
      }
      Payload payload{parsed->value("args", Json::object())};
      print_reply(run_call(app, fake, (*parsed)["cmd"].get<std::string>(), std::move(payload)));
    }
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "Velquist启动失败: " << e.what() << std::endl;
    return 1;
  }
}
