#pragma once
// One list of a record's fields, in the order of its JSON forms, drives its
// SQL columns and row reading (record_sql.hpp), its JSON tree writer and
// reader (record_json.hpp) and its JSON text writer (json_text_writer.hpp).
// A record declares the list once, beside the record:
//
//   template <>
//   struct RecordFields<Folder> {
//     static constexpr std::string_view name = "Folder";   // reader errors, page types
//     static constexpr std::string_view table = "folders";  // records kept in a table
//     static constexpr auto fields = std::make_tuple(
//         field("id", &Folder::id, kRequired | kKey | kAutoKey),
//         field("name", &Folder::name, kRequired), ...);
//   };
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace vq {

enum FieldFlag : unsigned {
  kRequired = 1u << 0,     // JSON object form: the key must be present
  kTrailing = 1u << 1,     // JSON array form: may be left out at the end
  kKey = 1u << 2,          // primary key column: matched, never updated
  kAutoKey = 1u << 3,      // given by the database: never inserted
  kInsertOnly = 1u << 4,   // written when the row is made, not by its update
  kNullDefault = 1u << 5,  // JSON object form: null leaves the default
};

// The column form of a member by its type (record_sql.hpp); a field may name
// its own, e.g. a list kept as comma-joined text, or have none.
struct DefaultColumn {};
// JSON only (a list of other records).
struct NoColumn {};

template <class R, class T, class Column>
struct Field {
  std::string_view name;  // from a literal, so name.data() ends in NUL
  T R::*member;
  unsigned flags;

  using record_type = R;
  using value_type = T;
  using column = Column;

  static constexpr bool is_column = !std::is_same_v<Column, NoColumn>;

  constexpr bool has(unsigned flag) const { return (flags & flag) != 0; }
};

template <class Column = DefaultColumn, class R, class T>
constexpr Field<R, T, Column> field(std::string_view name, T R::*member, unsigned flags = 0) {
  return {name, member, flags};
}

// Specialised once per record.
template <class R>
struct RecordFields;

template <class R>
concept FieldRecord = requires {
  RecordFields<R>::fields;
};

template <FieldRecord R>
inline constexpr std::size_t field_count = std::tuple_size_v<std::remove_cvref_t<decltype(RecordFields<R>::fields)>>;

// fn(index, field) for each field in order, index as a compile-time constant.
template <FieldRecord R, class F>
constexpr void for_each_field(F&& fn) {
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (fn(std::integral_constant<std::size_t, I>{}, std::get<I>(RecordFields<R>::fields)), ...);
  }
  (std::make_index_sequence<field_count<R>>{});
}

// The same, stopping at the first call that answers false; false then.
template <FieldRecord R, class F>
constexpr bool for_each_field_while(F&& fn) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return (fn(std::integral_constant<std::size_t, I>{}, std::get<I>(RecordFields<R>::fields)) && ...);
  }
  (std::make_index_sequence<field_count<R>>{});
}

// How many members an aggregate has: the most values it can be brace-initialised
// with. A record whose field list names fewer than its members has one the
// list forgets; `static_assert(lists_every_member<R>)` makes that a build error.
namespace detail {
struct AnyValue {
  template <class T>
  operator T() const;  // only ever named in an unevaluated context
};
template <class T, std::size_t... I>
constexpr bool brace_initialisable(std::index_sequence<I...>) {
  return requires { T{(static_cast<void>(I), AnyValue{})...}; };
}
}  // namespace detail

template <class T, std::size_t N = 0>
constexpr std::size_t member_count() {
  if constexpr (detail::brace_initialisable<T>(std::make_index_sequence<N + 1>{}))
    return member_count<T, N + 1>();
  else
    return N;
}

template <FieldRecord R>
inline constexpr bool lists_every_member = member_count<R>() == field_count<R>;

}  // namespace vq
