// velquist-invoke: runs commands through the program's own setup and
// dispatcher on a headless platform.
//   velquist-invoke COMMAND [JSON-ARGS]     one call
//   velquist-invoke                         JSON lines {"cmd":..,"args":..} on stdin
//   velquist-invoke --commands              the contract with the pages: commands with their
//                                           arguments and replies, events, records (JSON)
// Each emitted event prints as {"event":..,"payload":..} before the call's
// reply {"ok":true,"value":..} or {"ok":false,"error":".."}.
// For scripts and tests, from the environment:
//   VELQUIST_INVOKE_DIALOG=PATH      every file dialog answers PATH (else cancelled)
//   VELQUIST_TEST_FETCH_PORT=PORT    link fetches may reach 127.0.0.1 on PORT
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/app.hpp"
#include "app/dispatcher.hpp"
#include "base/http_fetch.hpp"
#include "platform/fake/fake_platform.hpp"
#include "program/contract.hpp"
#include "program/program_commands.hpp"
#include "program/setup.hpp"

using namespace vq;

namespace {

Json run_call(App& app, platform::FakePlatform& fake, const std::string& cmd, Payload payload) {
  bool done = false;
  Json reply;
  auto on_reply = [&](bool ok, JsonOut value) {
    reply = Json::object();
    reply["ok"] = ok;
    reply[ok ? "value" : "error"] = to_tree(value);
    done = true;
  };
  if (!dispatch_command(app, cmd, std::move(payload), "main", on_reply)) {
    reply = Json::object();
    reply["ok"] = false;
    reply["error"] = command_not_found_text(cmd);
    done = true;
  }
  fake.pump_until([&] { return done; });
  for (auto& e : fake.take_events()) {
    Json line = Json::object();
    line["event"] = e.event;
    if (!e.target.empty()) line["target"] = e.target;
    line["payload"] = e.payload;
    std::cout << to_compact(line) << '\n';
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

Json error_reply(const std::string& text) {
  Json r = Json::object();
  r["ok"] = false;
  r["error"] = text;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    platform::FakePlatform fake;
    apply_test_environment(fake);
    App app(fake, platform_default_data_dir(), program_commands());
    if (argc >= 2 && std::string(argv[1]) == "--commands") {
      std::cout << to_pretty(describe_contract(app.commands())) << std::endl;
      return 0;
    }
    if (auto s = setup_app(app); !s) {
      std::cerr << "Velquist启动失败: " << s.error() << std::endl;
      return 1;
    }
    if (argc >= 2) {
      Payload payload{Json::object()};
      if (argc >= 3) {
        auto parsed = parse_json(argv[2]);
        if (!parsed) {
          std::cout << to_compact(error_reply(parsed.error())) << std::endl;
          return 1;
        }
        payload.json = std::move(parsed).value();
      }
      Json reply = run_call(app, fake, argv[1], std::move(payload));
      std::cout << to_compact(reply) << std::endl;
      return reply["ok"].get<bool>() ? 0 : 1;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      auto parsed = parse_json(line);
      Json reply;
      if (!parsed || !parsed->is_object() || !parsed->contains("cmd") || !(*parsed)["cmd"].is_string()) {
        reply = error_reply(parsed ? "expected {\"cmd\":...,\"args\":...}" : parsed.error());
      } else {
        Payload payload{parsed->value("args", Json::object())};
        reply = run_call(app, fake, (*parsed)["cmd"].get<std::string>(), std::move(payload));
      }
      std::cout << to_compact(reply) << std::endl;
    }
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "Velquist启动失败: " << e.what() << std::endl;
    return 1;
  }
}
