#include "program/integrity_check.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include "base/files.hpp"
#include "base/utf8.hpp"
#include "data/daily_snapshot.hpp"

namespace vq {
namespace {

// quick_check may list thousands of problems, each possibly spanning lines;
// the first few, shortened, on one line say enough.
constexpr std::size_t kProblemsShown = 3;
constexpr std::size_t kProblemChars = 160;

std::string one_line(std::string_view text) {
  std::u32string chars = decode_utf8_lossy(text);
  bool cut = chars.size() > kProblemChars;
  if (cut) chars.resize(kProblemChars);
  for (auto& c : chars)
    if (c == U'\n' || c == U'\r') c = U' ';
  return encode_utf8(chars) + (cut ? "…" : "");
}

std::string problem_summary(const std::vector<std::string>& problems) {
  std::string out;
  for (std::size_t i = 0; i < problems.size() && i < kProblemsShown; ++i) {
    if (!out.empty()) out += "; ";
    out += one_line(problems[i]);
  }
  if (problems.size() > kProblemsShown) out += fmt::format("; …（共 {} 处）", problems.size());
  return out;
}

std::string snapshot_hint(const std::filesystem::path& backups, UiLanguage language) {
  auto newest = last_written_snapshot(backups);
  if (!newest)
    return fmt::format(fmt::runtime(start_text(language, StartText::NoSnapshot)),
                       fmt::arg("folder", path_text(backups)));
  return fmt::format(fmt::runtime(start_text(language, StartText::NewestSnapshot)),
                     fmt::arg("snapshot", path_text(*newest)), fmt::arg("folder", path_text(backups)));
}

bool has_entries(const std::filesystem::path& folder) {
  std::error_code ec;
  return std::filesystem::is_directory(folder, ec) && !std::filesystem::is_empty(folder, ec) && !ec;
}

Status refusal(StartText text, UiLanguage language, const std::filesystem::path& file,
               const std::filesystem::path& backups, std::string_view detail) {
  std::string snapshots =
      text == StartText::Damaged || text == StartText::Vanished ? snapshot_hint(backups, language) : "";
  return err(fmt::format(fmt::runtime(start_text(language, text)), fmt::arg("file", path_text(file)),
                         fmt::arg("detail", detail), fmt::arg("snapshots", snapshots)));
}

StartText text_of(Database::Fault fault) {
  switch (fault) {
    case Database::Fault::Damaged:
      return StartText::Damaged;
    case Database::Fault::CannotWrite:
      return StartText::CannotWrite;
    case Database::Fault::DiskFull:
      return StartText::DiskFull;
    case Database::Fault::CannotOpen:
      break;
  }
  return StartText::CannotOpen;
}

// SQLite reports a folder it may not write to as a file it cannot open (its
// shared-memory file cannot be made), and a read-only file as a database it
// may not write to; the file and its folder themselves say which it is.
StartText unusable_text(const Database* db, const std::filesystem::path& file) {
  auto fault = db ? db->last_fault() : Database::Fault::CannotOpen;
  std::error_code ec;
  if ((fault == Database::Fault::CannotOpen || fault == Database::Fault::CannotWrite) &&
      std::filesystem::is_regular_file(file, ec)) {
    if (::access(file.parent_path().c_str(), W_OK) != 0) return StartText::CannotWrite;
    if (::access(file.c_str(), R_OK) == 0 && ::access(file.c_str(), W_OK) != 0) return StartText::ReadOnlyFile;
  }
  return text_of(fault);
}

// Snapshots or attachment files: a data set was kept in this folder before.
bool data_left_behind(const std::filesystem::path& data_dir) {
  return !snapshots_newest_first(data_dir / "backups").empty() || has_entries(data_dir / "tasks" / "assets") ||
         has_entries(data_dir / "inspiration" / "assets");
}

}  // namespace

Status refuse_vanished_database(const std::filesystem::path& data_dir, UiLanguage language) {
  auto file = data_dir / "data.db";
  std::error_code ec;
  auto status = std::filesystem::symlink_status(file, ec);
  bool gone = !std::filesystem::exists(status) ||
              (std::filesystem::is_regular_file(status) && std::filesystem::file_size(file, ec) == 0 && !ec);
  // A log beside an empty file does not bring it back: SQLite deletes such a
  // log when it opens the file, and reads an empty database. Both are left
  // as found.
  if (!gone) return {};
  if (!data_left_behind(data_dir)) return {};  // a first start
  return refusal(StartText::Vanished, language, file, data_dir / "backups", "");
}

Status refuse_blank_database(Database& db, const std::filesystem::path& data_dir, UiLanguage language) {
  auto st = db.prepare("SELECT COUNT(*) FROM sqlite_schema");
  if (!st) return {};  // the damage check tells what is wrong
  auto row = st->step();
  if (!row || !row.value() || st->integer(0) > 0 || !data_left_behind(data_dir)) return {};
  db.leave_file_as_found();
  return refusal(StartText::Vanished, language, data_dir / "data.db", data_dir / "backups", "");
}

Status refuse_damaged_database(Database& db, const std::filesystem::path& file, const std::filesystem::path& backups,
                               UiLanguage language) {
  auto problems = db.quick_check();
  if (problems && problems->empty()) return {};
  db.leave_file_as_found();
  if (problems) return refusal(StartText::Damaged, language, file, backups, problem_summary(problems.value()));
  return refusal(unusable_text(&db, file), language, file, backups, one_line(problems.error()));
}

Status refuse_unusable_database(Database* db, const std::filesystem::path& file, const std::filesystem::path& backups,
                                UiLanguage language, std::string_view detail) {
  if (db) db->leave_file_as_found();
  return refusal(unusable_text(db, file), language, file, backups, one_line(detail));
}

}  // namespace vq
