#pragma once
// The name table of the dispatcher. Each command is declared once: its name,
// kind, argument readers in order and body.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/args.hpp"
#include "base/ts_type.hpp"

namespace vq {

class App;

enum class CommandKind { Sync, Async };

// What a body may use besides its arguments: the application and the label of
// the window whose page called.
struct CommandContext {
  App& app;
  std::string window;
};

// How the pages see one argument: its key, the TypeScript type of its value
// and whether it may be left out (or null).
struct ArgInfo {
  std::string key;
  std::string type;
  bool optional = false;
};

struct CommandDef {
  std::string name;
  CommandKind kind;
  // In the order they are read.
  std::vector<ArgInfo> args;
  // The TypeScript type of the reply; "unknown" when the body answers JSON
  // it does not describe.
  std::string reply;
  // Reads the arguments in order and runs the body; the first failing reader's
  // text, or the body's, is the error.
  std::function<Result<JsonOut>(CommandContext&, const Payload&)> run;
};

template <class K>
constexpr ArgDecl<K> arg_of(std::string_view key) {
  return ArgDecl<K>{key};
}

namespace detail {

template <class T>
inline constexpr bool is_optional_reply = false;
template <class T>
inline constexpr bool is_optional_reply<std::optional<T>> = true;

template <class T>
JsonOut to_reply(T&& value) {
  using V = std::remove_cvref_t<T>;
  if constexpr (is_optional_reply<V>) {
    if (!value) return JsonOut(Json(nullptr));
    return to_reply(*std::forward<T>(value));
  } else if constexpr (std::is_same_v<V, Json> || std::is_same_v<V, JsonText>) {
    return JsonOut(std::forward<T>(value));
  } else if constexpr (std::is_base_of_v<JsonText, V>) {
    // Text already written that names its type (`record_name`).
    JsonText text = std::forward<T>(value);
    return JsonOut(std::move(text));
  } else {
    Json j = std::forward<T>(value);
    return JsonOut(std::move(j));
  }
}

// The TypeScript type of what a body of return type R answers.
template <class R>
std::string reply_type() {
  if constexpr (std::is_same_v<R, Status>)
    return "null";
  else
    return ts_type<std::remove_cvref_t<decltype(std::declval<R>().value())>>();
}

template <class R>
Result<JsonOut> reply_of(R&& result) {
  using V = std::remove_cvref_t<R>;
  if constexpr (std::is_same_v<V, Status>) {
    if (!result) return result.take_error();
    return JsonOut(Json(nullptr));
  } else {
    if (!result) return result.take_error();
    return to_reply(std::forward<R>(result).value());
  }
}

}  // namespace detail

class CommandTable {
 public:
  // add("update_task", CommandKind::Sync, arg_of<arg::Id>("id"), arg_of<arg::Record<TaskPatch>>("patch"),
  //     [](CommandContext& ctx, std::string id, TaskPatch patch) -> Result<Task> { ... });
  template <class... Rest>
  void add(std::string_view name, CommandKind kind, Rest&&... rest) {
    auto all = std::forward_as_tuple(std::forward<Rest>(rest)...);
    constexpr size_t n = sizeof...(Rest) - 1;
    add_impl(name, kind, std::get<n>(all), all, std::make_index_sequence<n>{});
  }

  const CommandDef* find(std::string_view name) const;
  std::vector<std::string> names() const;
  const std::unordered_map<std::string, CommandDef>& all() const { return commands_; }

 private:
  template <class Body, class Tuple, size_t... I>
  void add_impl(std::string_view name, CommandKind kind, Body& body, Tuple& all, std::index_sequence<I...>) {
    auto decls = std::make_tuple(std::get<I>(all)...);
    std::vector<ArgInfo> args{arg_info(std::get<I>(decls))...};
    using Reply = std::invoke_result_t<Body&, CommandContext&,
                                       typename kind_of<std::tuple_element_t<I, decltype(decls)>>::type::type...>;
    std::string command(name);
    auto run = [command, decls, body](CommandContext& ctx, const Payload& payload) -> Result<JsonOut> {
      return invoke_with(command, decls, body, ctx, payload, std::index_sequence<I...>{});
    };
    insert(CommandDef{command, kind, std::move(args), detail::reply_type<Reply>(), std::move(run)});
  }

  template <class Decls, class Body, size_t... I>
  static Result<JsonOut> invoke_with(const std::string& command, const Decls& decls, const Body& body,
                                     CommandContext& ctx, const Payload& payload, std::index_sequence<I...>) {
    std::tuple<std::optional<typename kind_of<std::tuple_element_t<I, Decls>>::type::type>...> values;
    std::string error;
    // Left to right, stopping at the first failure.
    bool ok = (read_into(command, std::get<I>(decls), payload, std::get<I>(values), error) && ...);
    if (!ok) return err(error);
    return detail::reply_of(body(ctx, std::move(*std::get<I>(values))...));
  }

  template <class K>
  static ArgInfo arg_info(const ArgDecl<K>& decl) {
    return ArgInfo{std::string(decl.key), ts_type<arg::value_of<K>>(), K::optional};
  }

  template <class S>
  struct kind_of;
  template <class K>
  struct kind_of<ArgDecl<K>> {
    using type = K;
  };

  template <class K, class Out>
  static bool read_into(const std::string& command, const ArgDecl<K>& arg_decl, const Payload& payload, Out& out,
                        std::string& error) {
    auto r = read_arg<K>(command, arg_decl.key, payload);
    if (!r) {
      error = r.error();
      return false;
    }
    out = std::move(r).value();
    return true;
  }

  void insert(CommandDef def);
  std::unordered_map<std::string, CommandDef> commands_;
};

}  // namespace vq
