#pragma once
// A record's row in its table, from its one field list (record_fields.hpp):
// the column lists of its statements, reading a result row and binding its
// values. Columns are read by position in the field list's order and bound
// as "?n", n the 1-based position among the columns, whatever the table's
// column order after migrations.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/db.hpp"
#include "base/record_fields.hpp"
#include "base/row_reader.hpp"

namespace vq {

// How a member type sits in a column. A custom column has the same two
// functions: read(RowReader&, column, name) and to_sql(value) giving
// something Statement::bind takes.
template <class T>
struct SqlColumn;

template <>
struct SqlColumn<std::string> {
  static std::string read(RowReader& r, int col, const char* name) { return r.text(col, name); }
  static const std::string& to_sql(const std::string& v) { return v; }
};
template <>
struct SqlColumn<std::optional<std::string>> {
  static std::optional<std::string> read(RowReader& r, int col, const char* name) { return r.opt_text(col, name); }
  static const std::optional<std::string>& to_sql(const std::optional<std::string>& v) { return v; }
};
template <>
struct SqlColumn<std::int64_t> {
  static std::int64_t read(RowReader& r, int col, const char* name) { return r.integer(col, name); }
  static std::int64_t to_sql(std::int64_t v) { return v; }
};
template <>
struct SqlColumn<std::optional<std::int64_t>> {
  static std::optional<std::int64_t> read(RowReader& r, int col, const char* name) { return r.opt_integer(col, name); }
  static const std::optional<std::int64_t>& to_sql(const std::optional<std::int64_t>& v) { return v; }
};
// Stored as an integer; anything but 0 reads as true.
template <>
struct SqlColumn<bool> {
  static bool read(RowReader& r, int col, const char* name) { return r.flag(col, name); }
  static bool to_sql(bool v) { return v; }
};
template <>
struct SqlColumn<std::optional<bool>> {
  static std::optional<bool> read(RowReader& r, int col, const char* name) { return r.opt_flag(col, name); }
  static const std::optional<bool>& to_sql(const std::optional<bool>& v) { return v; }
};

template <class F>
using column_of = std::conditional_t<std::is_same_v<typename F::column, DefaultColumn>,
                                     SqlColumn<typename F::value_type>, typename F::column>;

namespace record_sql {

enum class Use { Select, Insert, Update, Upsert };

// "a, b, c" / "?1, ?2, ?3" / "a = ?1, b = ?2" over the columns `keep` takes.
template <FieldRecord R, class Keep, class Part>
std::string join(Keep keep, Part part, std::string_view separator = ", ") {
  std::string out;
  int column = 0;
  for_each_field<R>([&](auto, const auto& f) {
    if constexpr (std::remove_cvref_t<decltype(f)>::is_column) {
      ++column;
      if (!keep(f)) return;
      if (!out.empty()) out += separator;
      out += part(f, column);
    }
  });
  return out;
}

inline std::string name_of(const auto& f, int) { return std::string(f.name); }
inline std::string param_of(const auto&, int column) { return "?" + std::to_string(column); }
inline std::string assign_of(const auto& f, int column) {
  return std::string(f.name) + " = ?" + std::to_string(column);
}

inline bool any(const auto&) { return true; }
inline bool inserted(const auto& f) { return !f.has(kAutoKey); }
inline bool key(const auto& f) { return f.has(kKey); }
inline bool updated(const auto& f) { return !f.has(kKey) && !f.has(kInsertOnly); }
inline bool set_on_conflict(const auto& f) { return !f.has(kKey); }

inline bool binds(Use use, const auto& f) {
  switch (use) {
    case Use::Select:
      return false;
    case Use::Insert:
      return inserted(f);
    case Use::Update:
      return key(f) || updated(f);
    case Use::Upsert:
      return true;
  }
  return false;
}

}  // namespace record_sql

// "id, title, ...": the columns in field order.
template <FieldRecord R>
const std::string& column_list() {
  static const std::string list = record_sql::join<R>([](const auto& f) { return record_sql::any(f); },
                                                      [](const auto& f, int c) { return record_sql::name_of(f, c); });
  return list;
}

// "SELECT <columns> FROM <table> <tail>".
template <FieldRecord R>
std::string select_sql(std::string_view tail) {
  std::string sql = "SELECT " + column_list<R>() + " FROM " + std::string(RecordFields<R>::table);
  if (!tail.empty()) sql += " " + std::string(tail);
  return sql;
}

// "INSERT INTO <table> (<columns>) VALUES (?1, ...)", database-given keys left out.
template <FieldRecord R>
const std::string& insert_sql() {
  using namespace record_sql;
  static const std::string sql =
      "INSERT INTO " + std::string(RecordFields<R>::table) + " (" +
      join<R>([](const auto& f) { return inserted(f); }, [](const auto& f, int c) { return name_of(f, c); }) +
      ") VALUES (" +
      join<R>([](const auto& f) { return inserted(f); }, [](const auto& f, int c) { return param_of(f, c); }) + ")";
  return sql;
}

// "UPDATE <table> SET <column> = ?n, ... WHERE <key> = ?k": every column but
// the keys and those written only when the row is made.
template <FieldRecord R>
const std::string& update_sql() {
  using namespace record_sql;
  static const std::string sql =
      "UPDATE " + std::string(RecordFields<R>::table) + " SET " +
      join<R>([](const auto& f) { return updated(f); }, [](const auto& f, int c) { return assign_of(f, c); }) +
      " WHERE " +
      join<R>([](const auto& f) { return key(f); }, [](const auto& f, int c) { return assign_of(f, c); }, " AND ");
  return sql;
}

// The insert, or on a key already there the update of every other column.
template <FieldRecord R>
const std::string& upsert_sql() {
  using namespace record_sql;
  static const std::string sql =
      "INSERT INTO " + std::string(RecordFields<R>::table) + " (" +
      join<R>([](const auto& f) { return any(f); }, [](const auto& f, int c) { return name_of(f, c); }) + ") VALUES (" +
      join<R>([](const auto& f) { return any(f); }, [](const auto& f, int c) { return param_of(f, c); }) +
      ") ON CONFLICT(" +
      join<R>([](const auto& f) { return key(f); }, [](const auto& f, int c) { return name_of(f, c); }) +
      ") DO UPDATE SET " +
      join<R>([](const auto& f) { return set_on_conflict(f); }, [](const auto& f, int c) { return assign_of(f, c); });
  return sql;
}

// A row of a statement made with select_sql<R>. A column of an unexpected
// type fails the whole row ("Invalid column type ... name: priority").
// Flattened: a listing reads every row through here, and the compiler would
// otherwise call out for each text it moves into the record.
template <FieldRecord R>
[[gnu::flatten]] Result<R> read_row(const Statement& row) {
  RowReader reader(row);
  R record;
  int column = 0;
  for_each_field<R>([&](auto, const auto& f) {
    using F = std::remove_cvref_t<decltype(f)>;
    if constexpr (F::is_column) record.*(f.member) = column_of<F>::read(reader, column++, f.name.data());
  });
  VQ_TRY(reader.status());
  return record;
}

// Binds the values the statement of `use` names (insert_sql, update_sql or
// upsert_sql), each at its column's position.
template <FieldRecord R>
Statement& bind_row(Statement& st, const R& record, record_sql::Use use) {
  int column = 0;
  for_each_field<R>([&](auto, const auto& f) {
    using F = std::remove_cvref_t<decltype(f)>;
    if constexpr (F::is_column) {
      ++column;
      if (record_sql::binds(use, f)) st.bind(column, column_of<F>::to_sql(record.*(f.member)));
    }
  });
  return st;
}

// Prepares (cached) and runs the statement of `use` for one record.
template <FieldRecord R>
Status write_row(Database& db, const R& record, record_sql::Use use) {
  const std::string& sql = use == record_sql::Use::Insert   ? insert_sql<R>()
                           : use == record_sql::Use::Update ? update_sql<R>()
                                                            : upsert_sql<R>();
  auto st = db.prepare_cached(sql);
  if (!st) return st.take_error();
  return bind_row(*st, record, use).run();
}

}  // namespace vq
