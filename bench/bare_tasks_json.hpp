/*
 * Builds the whole reply as one string, walking three SQLite queries and appending JSON text as
 * the rows arrive. Attachments are read first, into a map from task id to a half-built array,
 * because each task object has to take in its own list while the tasks are being written;
 * exceptions follow as a second array. The column tables pair a key and a kind with each selected
 * column by position, so a table and its SELECT must change together. A statement that fails to
 * prepare ends the process.
 */
#pragma once
// The baseline for list_tasks: a bare loop over the same three queries that
// writes the same JSON into one buffer sized ahead, with nothing kept for a
// later read, no records and no checks beyond what the text needs. The bench
// holds its bytes to the command's reply, so the two do the same work.
#include <sqlite3.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/large_buffer.hpp"

namespace vq::bench {

// How a column is written: its key, then its value in the reply's form.
enum class Col { Text, NullableText, Bool, NullableBool, Int, NullableInt, TimesList, DaysList };

// The key is copied between quotes without escaping, so it must hold no quote, backslash or
// control character.
struct Column {
  const char* key;
  Col kind;
};

// Copies stretches of ordinary bytes in one append and breaks off only at a byte that needs
// escaping; run marks where the uncopied stretch starts. For ab"c the quote at index 2 flushes ab,
// sets run to 3 and goes out escaped, and the append after the loop adds c.
inline void bare_escaped(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t run = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative without this cast, fall
    // below 0x20 and be escaped as control characters instead of copied through.
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(s.data() + run, i - run);
    run = i + 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        // Only the remaining bytes below 0x20 get here, so two hex digits after the zeros are
        // enough: 0x1f writes the digits 1 and f.
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
  }
  out.append(s.data() + run, s.size() - run);
  out += '"';
}

// "a,b" as ["a","b"] or [a,b].
inline void bare_list(std::string& out, std::string_view s, bool quoted) {
  out += '[';
  while (!s.empty()) {
    const auto comma = s.find(',');
    // With no comma left, find gives npos and substr takes the whole rest. An empty text skips the
    // loop and yields [].
    const auto piece = s.substr(0, comma);
    if (quoted)
      bare_escaped(out, piece);
    else
      out.append(piece);
    // This has to come before remove_prefix: npos + 1 wraps to 0, which would remove nothing and
    // repeat the last piece without end.
    if (comma == std::string_view::npos) break;
    out += ',';
    s.remove_prefix(comma + 1);
  }
  out += ']';
}

inline void bare_value(std::string& out, sqlite3_stmt* st, int c, Col kind) {
  // The type is read before the text, since SQLite leaves sqlite3_column_type undefined once the
  // value has been converted.
  const bool null = sqlite3_column_type(st, c) == SQLITE_NULL;
  const auto text = [&] {
    // The text is fetched before the byte count, so the count is that of the UTF-8 form. A NULL
    // gives a null pointer and a count of 0, hence the empty string.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
    return std::string_view(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(st, c)));
  };
  // Text is the one kind that turns NULL into an empty string; the others write null, including
  // Bool, Int and the two lists.
  if (null && kind != Col::Text) {
    out += "null";
    return;
  }
  switch (kind) {
    case Col::Text:
    case Col::NullableText:
      bare_escaped(out, text());
      break;
    case Col::Bool:
    case Col::NullableBool:
      out += sqlite3_column_int64(st, c) ? "true" : "false";
      break;
    case Col::Int:
    case Col::NullableInt:
      out.append(text());
      break;
    case Col::TimesList:
      bare_list(out, text(), true);
      break;
    case Col::DaysList:
      bare_list(out, text(), false);
      break;
  }
}

// One row as an object of `columns` (from column `from` on).
template <std::size_t N>
void bare_object(std::string& out, sqlite3_stmt* st, const Column (&columns)[N], int from = 0) {
  // The closing brace is left to the caller, so that bare_tasks_json can add the attachments key
  // to a task first.
  out += '{';
  for (std::size_t c = 0; c < N; ++c) {
    if (c) out += ',';
    out += '"';
    out += columns[c].key;
    out += "\":";
    bare_value(out, st, from + static_cast<int>(c), columns[c].kind);
  }
}

// The caller owns the returned statement and has to finalize it.
inline sqlite3_stmt* bare_prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) std::abort();
  return st;
}

// {"tasks":[...],"exceptions":[...]} as list_tasks answers it.
inline std::string bare_tasks_json(sqlite3* db, std::size_t tasks) {
  static constexpr Column kAttachment[] = {{"id", Col::Text},
                                           {"task_id", Col::Text},
                                           {"kind", Col::Text},
                                           {"name", Col::Text},
                                           {"source_path", Col::NullableText},
                                           {"local_path", Col::NullableText},
                                           {"url", Col::NullableText},
                                           {"position", Col::Int},
                                           {"created_at", Col::Text}};
  static constexpr Column kTask[] = {{"id", Col::Text},
                                     {"title", Col::Text},
                                     {"due_date", Col::NullableText},
                                     {"end_date", Col::NullableText},
                                     {"due_time", Col::NullableText},
                                     {"note", Col::Text},
                                     {"is_completed", Col::Bool},
                                     {"remind_enabled", Col::Bool},
                                     {"notified_at", Col::NullableText},
                                     {"snooze_until", Col::NullableText},
                                     {"repeat_type", Col::NullableText},
                                     {"repeat_weekdays", Col::DaysList},
                                     {"repeat_monthday", Col::NullableInt},
                                     {"remind_times", Col::TimesList},
                                     {"priority", Col::Int},
                                     {"category", Col::Text},
                                     {"folder_id", Col::NullableInt},
                                     {"created_at", Col::Text},
                                     {"completed_at", Col::NullableText}};
  static constexpr Column kException[] = {{"task_id", Col::Text},
                                          {"date", Col::Text},
                                          {"is_done", Col::Bool},
                                          {"is_skipped", Col::Bool},
                                          {"title", Col::NullableText},
                                          {"due_time", Col::NullableText},
                                          {"note", Col::NullableText},
                                          {"priority", Col::NullableInt},
                                          {"category", Col::NullableText},
                                          {"remind_enabled", Col::NullableBool},
                                          {"moved_to", Col::NullableText},
                                          {"notified_at", Col::NullableText},
                                          {"snooze_until", Col::NullableText}};
  std::string out;
  // The count only sizes the buffer and does not limit the rows: 1,000 tasks ask for 640,000
  // bytes.
  reserve_large(out, tasks * 640);
  // Each task's attachments as one array text, by task id.
  std::unordered_map<std::string, std::string> attachments;
  sqlite3_stmt* st = bare_prepare(db,
                                  "SELECT id, task_id, kind, name, source_path, local_path, url, position, created_at "
                                  "FROM task_attachment ORDER BY position ASC, rowid ASC");
  std::string one;
  while (sqlite3_step(st) == SQLITE_ROW) {
    one.clear();
    bare_object(one, st, kAttachment);
    one += '}';
    // Column 1 is task_id. A new map entry is an empty string, so a task's first attachment writes
    // [ and later ones a comma; the closing ] is added when the task copies the list out. The
    // query's order by position carries over into each list.
    std::string& list = attachments[reinterpret_cast<const char*>(sqlite3_column_text(st, 1))];
    list += list.empty() ? '[' : ',';
    list += one;
  }
  sqlite3_finalize(st);
  out += "{\"tasks\":[";
  st = bare_prepare(db,
                    "SELECT id, title, due_date, end_date, due_time, note, is_completed, remind_enabled, notified_at, "
                    "snooze_until, repeat_type, repeat_weekdays, repeat_monthday, remind_times, priority, category, "
                    "folder_id, created_at, completed_at FROM tasks ORDER BY created_at ASC, id ASC");
  bool first = true;
  while (sqlite3_step(st) == SQLITE_ROW) {
    if (!first) out += ',';
    first = false;
    bare_object(out, st, kTask);
    out += ",\"attachments\":";
    // Column 0 is the task's id. A list whose id matches no task row is not written.
    auto it = attachments.find(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    if (it == attachments.end()) {
      out += "[]";
    } else {
      out += it->second;
      out += ']';
    }
    out += '}';
  }
  sqlite3_finalize(st);
  out += "],\"exceptions\":[";
  st = bare_prepare(db,
                    "SELECT task_id, date, is_done, is_skipped, title, due_time, note, priority, category, "
                    "remind_enabled, moved_to, notified_at, snooze_until FROM task_exceptions ORDER BY date ASC");
  // Without this reset the second array would start with a comma whenever there had been tasks.
  first = true;
  while (sqlite3_step(st) == SQLITE_ROW) {
    if (!first) out += ',';
    first = false;
    bare_object(out, st, kException);
    out += '}';
  }
  sqlite3_finalize(st);
  out += "]}";
  return out;
}

}  // namespace vq::bench
