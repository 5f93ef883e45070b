#pragma once
// The idea library's records, each with its one field list (see
// tasks/task_records.hpp): the order of its JSON keys and of its columns, the
// keys a reader requires and the column forms. Command replies, the store's
// statements and the backup reader all follow these lists.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/json.hpp"
#include "base/record_fields.hpp"
#include "base/row_reader.hpp"

namespace vq {

// A file, image or link of an idea; `local_path` is relative to the
// inspiration folder ("assets/<idea id>/<file>") or, in older rows, absolute.
struct Attachment {
  std::string id;
  std::string idea_id;
  std::string kind;  // "image", "file" or "link"
  std::string name;
  std::optional<std::string> source_path;
  std::optional<std::string> local_path;
  std::optional<std::string> url;
  std::int64_t position = 0;
  std::string created_at;
};

struct Idea {
  std::string id;
  std::string title;
  std::string content;
  std::vector<std::string> tags;
  std::string created_at;
  std::string updated_at;
  std::vector<Attachment> attachments;  // filled by the reading operation
};

// One link of `idea_create_composite`: {"url": ..., "title": ... or null}.
struct LinkInput {
  std::string url;
  std::optional<std::string> title;
  static Result<LinkInput> from_json(const Json& v);
};

// One link handed to the widget with `inspiration_request_task`: an object
// {"title", "url"} or an array of exactly those two strings.
struct TaskLinkMaterial {
  std::string title;
  std::string url;
  static Result<TaskLinkMaterial> from_json(const Json& v);
};

// The tag list as its column holds it: compact JSON array text.
std::string tags_to_json(const std::vector<std::string>& tags);
// Anything but a JSON array of strings reads as no tags.
std::vector<std::string> parse_tags_json(std::string_view text);

struct TagsColumn {
  static std::vector<std::string> read(RowReader& r, int col, const char* name) {
    return parse_tags_json(r.text(col, name));
  }
  static std::string to_sql(const std::vector<std::string>& tags) { return tags_to_json(tags); }
};

template <>
struct RecordFields<Attachment> {
  static constexpr std::string_view name = "Attachment";
  static constexpr std::string_view table = "inspiration_attachment";
  static constexpr std::string_view owner_column = "idea_id";
  static constexpr auto owner = &Attachment::idea_id;
  static constexpr auto fields =
      std::make_tuple(field("id", &Attachment::id, kRequired | kKey), field("idea_id", &Attachment::idea_id, kRequired),
                      field("kind", &Attachment::kind, kRequired), field("name", &Attachment::name, kRequired),
                      field("source_path", &Attachment::source_path), field("local_path", &Attachment::local_path),
                      field("url", &Attachment::url), field("position", &Attachment::position, kRequired),
                      field("created_at", &Attachment::created_at, kRequired));
};

template <>
struct RecordFields<Idea> {
  static constexpr std::string_view name = "Idea";
  static constexpr std::string_view table = "inspiration";
  static constexpr auto fields = std::make_tuple(
      field("id", &Idea::id, kRequired | kKey), field("title", &Idea::title, kRequired),
      field("content", &Idea::content, kRequired), field<TagsColumn>("tags", &Idea::tags, kRequired),
      field("created_at", &Idea::created_at, kRequired | kInsertOnly),
      field("updated_at", &Idea::updated_at, kRequired), field<NoColumn>("attachments", &Idea::attachments, kTrailing));
};

template <>
struct RecordFields<LinkInput> {
  static constexpr std::string_view name = "LinkInput";
  static constexpr auto fields =
      std::make_tuple(field("url", &LinkInput::url, kRequired), field("title", &LinkInput::title, kTrailing));
};

template <>
struct RecordFields<TaskLinkMaterial> {
  static constexpr std::string_view name = "TaskLinkMaterial";
  static constexpr auto fields = std::make_tuple(field("title", &TaskLinkMaterial::title, kRequired),
                                                 field("url", &TaskLinkMaterial::url, kRequired));
};

void to_json(Json& j, const Attachment& a);
void to_json(Json& j, Attachment&& a);
void to_json(Json& j, const Idea& idea);
void to_json(Json& j, Idea&& idea);
void to_json(Json& j, const TaskLinkMaterial& link);

// The member "ideas" of a backup document: null or absent gives none.
Result<std::vector<Idea>> read_ideas_json(const Json& v);

}  // namespace vq
