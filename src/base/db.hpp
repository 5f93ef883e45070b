#pragma once
// A thin RAII layer over the SQLite C API: one connection, prepared statements
// with numbered parameters, and a transaction guard that rolls back unless
// committed. Error texts are SQLite's own messages.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/result.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace vq {

class Database;

// How long a statement waits for another process's lock (a helper run beside
// the program, a hand-over) before it gives up with "database is locked".
inline constexpr std::chrono::milliseconds kBusyTimeout{5000};

class Statement {
 public:
  Statement() = default;
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  // Parameters are 1-based, as "?1" in the SQL.
  Statement& bind(int index, std::string_view text);
  Statement& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
  Statement& bind(int index, const std::string& text) { return bind(index, std::string_view(text)); }
  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
  Statement& bind(int index, bool value) { return bind(index, static_cast<std::int64_t>(value ? 1 : 0)); }
  Statement& bind(int index, double value);
  Statement& bind(int index, std::nullptr_t);
  template <class T>
  Statement& bind(int index, const std::optional<T>& value) {
    return value ? bind(index, *value) : bind(index, nullptr);
  }

  // Next row: true when a row is ready, false when done.
  Result<bool> step();
  // Runs to completion (for statements without rows).
  Status run();

  bool is_null(int col) const;
  std::string text(int col) const;
  std::optional<std::string> opt_text(int col) const;
  std::int64_t integer(int col) const;
  std::optional<std::int64_t> opt_integer(int col) const;
  double real(int col) const;
  // Column holds text (not null, not a blob or number).
  bool is_text(int col) const;
  // Column holds an integer (not a float, text, blob or null).
  bool is_integer(int col) const;

 private:
  friend class Database;
  Statement(sqlite3_stmt* stmt, sqlite3* db, bool cached) : stmt_(stmt), db_(db), cached_(cached) {}
  void release();
  sqlite3_stmt* stmt_ = nullptr;
  sqlite3* db_ = nullptr;
  bool cached_ = false;
  bool bind_failed_ = false;
};

class Database {
 public:
  // Read-write, created when missing, with the busy timeout set.
  static Result<Database> open(const std::filesystem::path& file);
  Database() = default;
  Database(Database&& other) noexcept;
  Database& operator=(Database&& other) noexcept;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database();

  Result<Statement> prepare(std::string_view sql);
  // A statement kept prepared for reuse; reset when the handle goes away.
  Result<Statement> prepare_cached(const std::string& sql);
  // Runs one or more statements separated by ";", stopping at the first error.
  Status exec(std::string_view sql);
  // The rows of a table of ours (`table` is a name in the code, never input).
  Result<std::size_t> count_rows(std::string_view table);

  // What "PRAGMA quick_check" finds: empty for a sound file. An error when
  // the check cannot even run (a damaged schema, not a database at all).
  Result<std::vector<std::string>> quick_check();
  // Why the last call on this connection failed, as far as the start-up
  // tells it apart: the file itself is damaged, or it is sound and could not
  // be opened, written or grown.
  enum class Fault { Damaged, CannotOpen, CannotWrite, DiskFull };
  Fault last_fault() const;
  // Closing will not fold the write-ahead log back into the file: a file
  // that failed its check is left exactly as it was found.
  void leave_file_as_found();

  std::int64_t changes() const;
  std::int64_t last_insert_rowid() const;
  bool in_transaction() const;
  std::string errmsg() const;
  sqlite3* raw() const { return db_; }

 private:
  void close();
  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> cache_;
};

// BEGIN on construction; ROLLBACK on destruction unless commit() succeeded.
// IMMEDIATE by default: the write lock is taken (waiting out another
// process's) before anything is read, so a write after a read can never meet
// a newer file and fail at once with "database is locked".
class Transaction {
 public:
  static Result<Transaction> begin(Database& db, std::string_view sql = "BEGIN IMMEDIATE");
  Transaction(Transaction&& other) noexcept : db_(other.db_) { other.db_ = nullptr; }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();
  // COMMIT; on failure the transaction is rolled back and the error returned.
  Status commit();

 private:
  explicit Transaction(Database& db) : db_(&db) {}
  Database* db_;
};

}  // namespace vq
