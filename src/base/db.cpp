/*
 * Ties SQLite handles to C++ lifetimes and turns failed calls into results carrying SQLite's
 * message. A caller opens a connection, prepares a statement, binds its parameters, then steps
 * through rows and reads columns. One-off statements belong to their handle, while cached ones
 * belong to the connection and are only lent out. A failed bind is remembered and surfaces at the
 * next step.
 */
#include "base/db.hpp"

#include <sqlite3.h>

#include <cerrno>

#include "base/sqlite_memory.hpp"

namespace vq {

Statement::Statement(Statement&& o) noexcept
    : stmt_(o.stmt_), db_(o.db_), cached_(o.cached_), bind_failed_(o.bind_failed_) {
  o.stmt_ = nullptr;
}

Statement& Statement::operator=(Statement&& o) noexcept {
  if (this != &o) {
    release();
    stmt_ = o.stmt_;
    db_ = o.db_;
    cached_ = o.cached_;
    bind_failed_ = o.bind_failed_;
    o.stmt_ = nullptr;
  }
  return *this;
}

Statement::~Statement() { release(); }

// A cached statement stays compiled in its connection's map, so it is only rewound and stripped of
// its parameters; otherwise the next borrower would inherit old values and a half-read result. An
// uncached one is destroyed.
void Statement::release() {
  if (!stmt_) return;
  if (cached_) {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  } else {
    sqlite3_finalize(stmt_);
  }
  stmt_ = nullptr;
}

// A failure is only noted, so calls can be chained; step() then refuses to run. SQLITE_TRANSIENT
// makes SQLite copy the bytes, so the caller's text may go away right after.
Statement& Statement::bind(int i, std::string_view t) {
  if (sqlite3_bind_text(stmt_, i, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT) != SQLITE_OK)
    bind_failed_ = true;
  return *this;
}
Statement& Statement::bind(int i, std::int64_t v) {
  if (sqlite3_bind_int64(stmt_, i, v) != SQLITE_OK) bind_failed_ = true;
  return *this;
}
Statement& Statement::bind(int i, double v) {
  if (sqlite3_bind_double(stmt_, i, v) != SQLITE_OK) bind_failed_ = true;
  return *this;
}
Statement& Statement::bind(int i, std::nullptr_t) {
  if (sqlite3_bind_null(stmt_, i) != SQLITE_OK) bind_failed_ = true;
  return *this;
}

Result<bool> Statement::step() {
  if (bind_failed_) return err(sqlite3_errmsg(db_));
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  return err(sqlite3_errmsg(db_));
}

Status Statement::run() {
  for (;;) {
    auto r = step();
    if (!r) return r.take_error();
    if (!r.value()) return {};
  }
}

bool Statement::is_null(int c) const { return sqlite3_column_type(stmt_, c) == SQLITE_NULL; }
bool Statement::is_text(int c) const { return sqlite3_column_type(stmt_, c) == SQLITE_TEXT; }
bool Statement::is_integer(int c) const { return sqlite3_column_type(stmt_, c) == SQLITE_INTEGER; }

std::string Statement::text(int c) const {
  // The text is fetched before its size: the first call may convert the value to UTF-8, and the
  // count must be of that form. NULL gives an empty string.
  auto p = sqlite3_column_text(stmt_, c);
  int n = sqlite3_column_bytes(stmt_, c);
  return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

std::optional<std::string> Statement::opt_text(int c) const {
  if (is_null(c)) return std::nullopt;
  return text(c);
}

std::int64_t Statement::integer(int c) const { return sqlite3_column_int64(stmt_, c); }

std::optional<std::int64_t> Statement::opt_integer(int c) const {
  if (is_null(c)) return std::nullopt;
  return integer(c);
}

double Statement::real(int c) const { return sqlite3_column_double(stmt_, c); }

Result<Database> Database::open(const std::filesystem::path& file) {
  map_large_sqlite_blocks();
  sqlite3* raw = nullptr;
  // No mutex of SQLite's own: the one connection is used only under the
  // database lock, and a locked call per column read doubled a task list's cost.
  int rc =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands back a connection even when opening fails. It owns the message, which
    // is therefore copied before the close.
    std::string msg = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    if (raw) sqlite3_close(raw);
    return err(msg);
  }
  sqlite3_busy_timeout(raw, static_cast<int>(kBusyTimeout.count()));
  Database db;
  db.db_ = raw;
  return db;
}

// Statements point at the sqlite3 connection, not at this object, so those already handed out
// survive a move.
Database::Database(Database&& o) noexcept : db_(o.db_), cache_(std::move(o.cache_)) { o.db_ = nullptr; }

Database& Database::operator=(Database&& o) noexcept {
  if (this != &o) {
    close();
    db_ = o.db_;
    cache_ = std::move(o.cache_);
    o.db_ = nullptr;
  }
  return *this;
}

Database::~Database() { close(); }

// Cached statements are finalized here, so handles from prepare_cached must be gone by now. One
// from prepare may still be alive: sqlite3_close_v2 puts off the real close until it is finalized.
void Database::close() {
  for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
  cache_.clear();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

Result<Statement> Database::prepare(std::string_view sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK)
    return err(sqlite3_errmsg(db_));
  return Statement(stmt, db_, false);
}

// Handles for the same SQL share one compiled statement with its parameters and position, so only
// one may be in use at a time: letting go of either resets both. A text that fails to compile is
// not kept.
Result<Statement> Database::prepare_cached(const std::string& sql) {
  auto it = cache_.find(sql);
  if (it == cache_.end()) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK)
      return err(sqlite3_errmsg(db_));
    it = cache_.emplace(sql, stmt).first;
  }
  return Statement(it->second, db_, true);
}

Result<std::size_t> Database::count_rows(std::string_view table) {
  auto st = prepare_cached("SELECT COUNT(*) FROM " + std::string(table));
  if (!st) return st.take_error();
  auto row = st->step();
  if (!row) return row.take_error();
  return row.value() ? static_cast<std::size_t>(st->integer(0)) : 0;
}

Status Database::exec(std::string_view sql) {
  std::string text(sql);
  char* msg = nullptr;
  if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
    std::string e = msg ? msg : sqlite3_errmsg(db_);
    sqlite3_free(msg);
    return err(e);
  }
  return {};
}

Result<std::vector<std::string>> Database::quick_check() {
  auto st = prepare("PRAGMA quick_check");
  if (!st) return st.take_error();
  std::vector<std::string> problems;
  for (;;) {
    auto row = st->step();
    if (!row) {
      // The check may stop on damage it has already begun to list.
      if (problems.empty()) return row.take_error();
      problems.push_back(row.error());
      break;
    }
    if (!row.value()) break;
    std::string line = st->text(0);
    if (line != "ok") problems.push_back(std::move(line));
  }
  return problems;
}

Database::Fault Database::last_fault() const {
  // The low byte is the primary code: SQLITE_READONLY_DBMOVED is 1032, and 1032 & 0xff is 8,
  // SQLITE_READONLY. Ask before another call on the connection replaces the error.
  int code = sqlite3_extended_errcode(db_) & 0xff;
  int system = sqlite3_system_errno(db_);
  if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) return Fault::Damaged;
  if (code == SQLITE_FULL || system == ENOSPC || system == EDQUOT) return Fault::DiskFull;
  if (code == SQLITE_READONLY || system == EROFS) return Fault::CannotWrite;
  return Fault::CannotOpen;
}

void Database::leave_file_as_found() { sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }

std::int64_t Database::changes() const { return sqlite3_changes64(db_); }
std::int64_t Database::last_insert_rowid() const { return sqlite3_last_insert_rowid(db_); }
bool Database::in_transaction() const { return sqlite3_get_autocommit(db_) == 0; }
std::string Database::errmsg() const { return sqlite3_errmsg(db_); }

// The guard keeps a pointer to db, which must neither move nor go away before it.
Result<Transaction> Transaction::begin(Database& db, std::string_view sql) {
  auto s = db.exec(sql);
  if (!s) return s.take_error();
  return Transaction(db);
}

Transaction::~Transaction() {
  if (db_) (void)db_->exec("ROLLBACK");
}

Status Transaction::commit() {
  // Cleared first so the destructor does not roll back as well; a guard can thus be committed only
  // once. A failed COMMIT can leave the transaction open, hence the explicit ROLLBACK, while the
  // caller still gets the COMMIT's error.
  Database* db = db_;
  db_ = nullptr;
  auto s = db->exec("COMMIT");
  if (!s) (void)db->exec("ROLLBACK");
  return s;
}

}  // namespace vq
