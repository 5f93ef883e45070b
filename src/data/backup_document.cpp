/*
 * Turns a BackupFile into JSON text and back, with one name table giving the member positions for
 * reading. Reading parses the text under a memory budget, picks the object or array form, and
 * sends each value through read_member, which fills the matching field or returns the first error.
 * Writing emits the members in the same order through a pretty-printing stream, taking large lists
 * from record sources when the caller supplies them. Validation is a separate call after reading,
 * since a document can parse and still be unacceptable.
 */
#include "data/backup_document.hpp"

#include <fmt/format.h>

#include <array>
#include <limits>

#include "base/json_read.hpp"
#include "base/pretty_json_stream.hpp"
#include "data/data_texts.hpp"
#include "tasks/task_records_read.hpp"

namespace vq {
namespace {

// Member names in table order; the array form holds the values in this order.
constexpr std::array<const char*, 12> kMembers{"version",  "app",      "exported_at",  "tasks",
                                               "folders",  "settings", "inspirations", "ideas",
                                               "canvases", "assets",   "exceptions",   "orphaned_assets"};
// Counts from the front of kMembers, so version, app, exported_at and tasks must stay its first
// four names.
constexpr size_t kRequiredMembers = 4;

Json assets_json(const std::vector<BackupAsset>& assets) {
  Json a = Json::array();
  for (const auto& asset : assets) a.push_back(Json{{"id", asset.id}, {"entry", asset.entry}});
  return a;
}

Result<std::int32_t> read_version(const Json& v) {
  auto n = as_integer(v);
  if (!n) {
    // A number too large for as_integer but held as unsigned is reported with its value, not as a
    // wrong type.
    if (v.is_number_unsigned())
      return err(fmt::format("invalid value: integer `{}`, expected i32", v.get<std::uint64_t>()));
    return err(invalid_type(v, "i32"));
  }
  // Checked before the cast, which would otherwise change the number: 2147483648 is refused here.
  if (n.value() < std::numeric_limits<std::int32_t>::min() || n.value() > std::numeric_limits<std::int32_t>::max())
    return err(fmt::format("invalid value: integer `{}`, expected i32", n.value()));
  return static_cast<std::int32_t>(n.value());
}

// Takes an object by member name or a two-element array by position: ["a", "b"] gives id "a" and
// entry "b".
Result<BackupAsset> read_asset(const Json& v) {
  BackupAsset a;
  if (v.is_object()) {
    FieldReader r(v);
    r.required("id", as_text, a.id).required("entry", as_text, a.entry);
    VQ_TRY(r.status());
    return a;
  }
  if (v.is_array()) {
    if (v.size() != 2)
      return err(fmt::format("invalid length {}, expected struct BackupAsset with 2 elements", v.size()));
    auto id = as_text(v[0]);
    if (!id) return id.take_error();
    auto entry = as_text(v[1]);
    if (!entry) return entry.take_error();
    return BackupAsset{std::move(id).value(), std::move(entry).value()};
  }
  return err(invalid_type(v, "struct BackupAsset"));
}

Result<std::vector<BackupAsset>> read_assets(const Json& v) { return as_sequence(v, read_asset); }

// An idea-library list: a sequence of records, kept as read (moved out of
// the tree, which is dropped once read: a copy would double it).
Result<std::optional<Json>> read_record_list(Json& v) {
  // Null reads as an absent list, while [] stays a present, empty one; an import treats the two
  // differently.
  if (v.is_null()) return std::optional<Json>{};
  if (!v.is_array()) return err(invalid_type(v, "a sequence"));
  // Only the outer shape of each item is checked here; its fields are left to whoever reads the
  // list later.
  for (const auto& item : v)
    if (!item.is_object() && !item.is_array()) return err(invalid_type(item, "a record"));
  return std::optional<Json>{std::move(v)};
}

// Reads member `index` of the table from its value.
Status read_member(size_t index, Json& v, BackupFile& doc) {
  // Assigns only on success, so a failed read leaves the field as it was.
  auto take = [](auto r, auto& out) -> Status {
    if (!r) return r.take_error();
    out = std::move(r).value();
    return {};
  };
  // The case numbers are positions in kMembers; reordering the table without them would put values
  // in the wrong fields.
  switch (index) {
    case 0:
      return take(read_version(v), doc.version);
    case 1:
      return take(as_text(v), doc.app);
    case 2:
      return take(as_text(v), doc.exported_at);
    case 3:
      return take(deserialize_task(v), doc.tasks);
    case 4:
      return take(deserialize_folder(v), doc.folders);
    case 5:
      // The writer puts null for absent settings, so null has to read back as none.
      if (v.is_null()) return {};
      return take(settings_from_json(v), doc.settings);
    case 6:
      return take(read_record_list(v), doc.inspirations);
    case 7:
      return take(read_record_list(v), doc.ideas);
    case 8:
      return take(read_record_list(v), doc.canvases);
    case 9:
      return take(read_assets(v), doc.assets);
    case 10:
      if (v.is_null()) return {};
      return take(deserialize_task_exception(v), doc.exceptions);
    case 11:
      if (v.is_null()) return {};
      return take(as_text(v), doc.orphaned_assets);
  }
  // An index without a case is accepted and its value dropped, so a name added to the table needs
  // a case here too.
  return {};
}

Result<BackupFile> read_object(Json& obj) {
  for (size_t i = 0; i < kRequiredMembers; ++i)
    if (!obj.contains(kMembers[i])) return err(fmt::format("missing field `{}`", kMembers[i]));
  BackupFile doc;
  // Walks the table, not the object: unknown members are passed over, and errors come in table
  // order whatever the order in the text.
  for (size_t i = 0; i < kMembers.size(); ++i) {
    auto it = obj.find(kMembers[i]);
    if (it != obj.end()) VQ_TRY(read_member(i, *it, doc));
  }
  return doc;
}

Result<BackupFile> read_array(Json& arr) {
  if (arr.size() < kRequiredMembers)
    return err(
        fmt::format("invalid length {}, expected struct BackupFile with {} elements", arr.size(), kMembers.size()));
  if (arr.size() > kMembers.size())
    return err(fmt::format("invalid length {}, expected fewer elements in array", arr.size()));
  BackupFile doc;
  // Position alone picks the field, so five values end with folders, and a later member can be
  // given only with all those before it.
  for (size_t i = 0; i < arr.size(); ++i) VQ_TRY(read_member(i, arr[i], doc));
  return doc;
}

// Records written straight to text, without a tree of the list.
template <class R>
RecordSource records_of(const std::vector<R>& records) {
  // Holds a reference to the list, which must outlive the returned source. Write failures are kept
  // by record_source, so nothing is checked in the loop.
  return record_source<R>([&records](const auto& each) -> Status {
    for (const auto& record : records) each(record);
    return {};
  });
}

}  // namespace

Status write_backup_document(const BackupFile& doc, const StreamedLists& streamed, const PieceSink& put) {
  PrettyJsonStream out(put);
  // Members as compact text, laid out by the stream: `first` opens the object.
  auto key = [&](std::string_view name, bool first = false) {
    // Every key but the first brings its own comma, so an optional member can be left out without
    // leaving a stray one.
    return out.put(fmt::format("{}\"{}\":", first ? "{" : ",", name));
  };
  auto member = [&](std::string_view name, const Json& value) -> Status {
    VQ_TRY(key(name));
    return out.put(to_compact(value));
  };
  auto list = [&](std::string_view name, const RecordSource& records) -> Status {
    VQ_TRY(key(name));
    VQ_TRY(out.put("["));
    bool first = true;
    auto each = [&](std::string_view record) -> Status {
      // The comma goes before each record after the first, so a source with no records gives [].
      if (!first) VQ_TRY(out.put(","));
      first = false;
      return out.put(record);
    };
    VQ_TRY(records(each));
    return out.put("]");
  };
  // An exception while writing becomes an error result; pieces already handed to `put` stay with
  // the receiver, which must discard them.
  try {
    VQ_TRY(key("version", true));
    VQ_TRY(out.put(std::to_string(doc.version)));
    VQ_TRY(member("app", doc.app));
    VQ_TRY(member("exported_at", doc.exported_at));
    VQ_TRY(list("tasks", streamed.tasks ? streamed.tasks : records_of(doc.tasks)));
    VQ_TRY(list("folders", records_of(doc.folders)));
    VQ_TRY(member("settings", doc.settings ? settings_to_json_value(*doc.settings) : Json(nullptr)));
    // Tests presence, not size: an empty list is still written, because leaving it out would
    // change what an import does.
    if (doc.inspirations) VQ_TRY(member("inspirations", *doc.inspirations));
    if (doc.ideas) VQ_TRY(member("ideas", *doc.ideas));
    if (streamed.canvases)
      VQ_TRY(list("canvases", streamed.canvases));
    else if (doc.canvases)
      VQ_TRY(member("canvases", *doc.canvases));
    if (!doc.assets.empty()) VQ_TRY(member("assets", assets_json(doc.assets)));
    if (streamed.exceptions)
      VQ_TRY(list("exceptions", streamed.exceptions));
    else if (doc.exceptions)
      VQ_TRY(list("exceptions", records_of(*doc.exceptions)));
    if (doc.orphaned_assets) VQ_TRY(member("orphaned_assets", *doc.orphaned_assets));
    VQ_TRY(out.put("}"));
  } catch (const std::exception& e) {
    return err(e.what());
  }
  // The document counts as written only if finishing the stream succeeds too.
  return out.finish();
}

Result<std::string> write_backup_json(const BackupFile& doc) {
  std::string text;
  // With no streamed lists given, every list comes from `doc`.
  VQ_TRY(write_backup_document(doc, {}, [&](std::string_view piece) -> Status {
    text.append(piece);
    return {};
  }));
  return text;
}

Result<BackupFile> read_backup_file(std::string_view text, const DocumentReadBudget& budget) {
  // With the default budget, a 50 MB text allows a tree of 2 × 50 + 100 = 200 MB.
  auto parsed = parse_json(text, budget.tree_bytes(text.size()));
  if (!parsed) {
    // Gets a text of its own, which the import compares against to tell this case from a malformed
    // bare JSON file.
    if (parsed.error() == kJsonOverBudget) return err(texts::kBackupDocumentTooComplex);
    return parsed.take_error();
  }
  Json& v = parsed.value();
  if (v.is_object()) return read_object(v);
  if (v.is_array()) return read_array(v);
  return err(invalid_type(v, "struct BackupFile"));
}

Status validate_backup(const BackupFile& doc) {
  // Reading accepts any 32-bit version, so 0 or 4 gets this far and is refused here, while 1 to 3
  // pass.
  if (doc.app != kBackupApp || doc.version < 1 || doc.version > kExportVersion) return err(texts::kBackupFormatInvalid);
  for (const auto& t : doc.tasks)
    if (t.id.empty() || t.title.empty()) return err(texts::kBackupIncomplete);
  return {};
}

}  // namespace vq
