/*
 * Gathers into one JSON value what the host offers its pages. Commands come from the table passed
 * in; events, shell operations, texts and default settings come from tables and functions of the
 * program itself, so a new row in one of those appears here without an edit. Records and text
 * levels are listed by hand: a new record type needs its own line in `describe_contract`, and a
 * new text table its own `add` call in `describe_texts`.
 */
#include "program/contract.hpp"

#include "app/event_names.hpp"
#include "attachments/attachment_texts.hpp"
#include "base/base_texts.hpp"
#include "base/ts_type.hpp"
#include "data/data_texts.hpp"
#include "desktop/desktop_texts.hpp"
#include "desktop/global_shortcuts.hpp"
#include "inspiration/board_records.hpp"
#include "inspiration/canvas_records.hpp"
#include "inspiration/idea_records.hpp"
#include "inspiration/idea_texts.hpp"
#include "platform/shell_ops.hpp"
#include "settings/settings_record.hpp"
#include "shell/shell_texts.hpp"
#include "shell/ui_language.hpp"
#include "tasks/task_records.hpp"
#include "tasks/task_texts.hpp"

namespace vq {
namespace {

// The switch has no default label, so a compiler that checks enum switches can point out an
// enumerator without a case; the last return covers values outside the enum.
std::string_view source_name(events::EventSource source) {
  switch (source) {
    case events::EventSource::Host:
      return "host";
    case events::EventSource::Page:
      return "page";
    case events::EventSource::Window:
      return "window";
  }
  return "host";
}

// Gives one {"key","type"} object per field of R, in the order `for_each_field` visits them.
template <FieldRecord R>
Json describe_record() {
  Json fields = Json::array();
  // The lambda is generic because each field descriptor has its own type; the field's C++ type is
  // read from the descriptor's `value_type` and turned into a TypeScript one, so no record object
  // is needed.
  for_each_field<R>([&](auto, const auto& f) {
    using T = typename std::remove_cvref_t<decltype(f)>::value_type;
    fields.push_back(Json{{"key", f.name}, {"type", ts_type<T>()}});
  });
  return fields;
}

std::string_view kind_name(HostTextKind kind) {
  switch (kind) {
    case HostTextKind::Whole:
      return "whole";
    case HostTextKind::Head:
      return "head";
    case HostTextKind::Format:
      return "format";
  }
  // Reached only by a value outside the enum, which then reads as "whole".
  return "whole";
}

// Every text a command or event may send to a page, level by level.
Json describe_texts() {
  Json out = Json::array();
  // `table` is a template parameter, so the text tables need not share one type; their rows must
  // convert to HostText.
  auto add = [&](std::string_view level, const auto& table) {
    for (const HostText& t : table)
      out.push_back(Json{{"name", t.name}, {"level", level}, {"kind", kind_name(t.kind)}, {"text", t.text}});
  };
  add("base", texts::kBaseTexts);
  add("attachments", texts::kAttachmentTexts);
  add("tasks", texts::kTaskTexts);
  add("shell", texts::kShellTexts);
  add("inspiration", texts::kIdeaTexts);
  add("data", texts::kDataTexts);
  add("desktop", texts::kDesktopTexts);
  return out;
}

// The host's own interface table (tray, window titles, file choosers): the
// pages hold some of the same texts, which must read the same in both.
Json describe_interface_texts() {
  Json out = Json::array();
  for (const UiTextRow& row : ui_text_rows()) {
    Json item{{"zh", row.chinese}};
    // Languages and translations are paired by index: `others[i]` is filed under
    // `kUiTextLanguages[i]`. The two must keep the same order, or texts end up under the wrong
    // language.
    for (std::size_t i = 0; i < kUiTextLanguages.size(); ++i) item[std::string(kUiTextLanguages[i])] = row.others[i];
    out.push_back(std::move(item));
  }
  return out;
}

}  // namespace

Json describe_contract(const CommandTable& table) {
  Json commands = Json::array();
  for (const auto& name : table.names()) {
    // Dereferenced without a check, so every name from `names()` must be one that `find` knows.
    const CommandDef& def = *table.find(name);
    Json args = Json::array();
    // An array, not an object keyed by name, so the arguments keep the order of `def.args`.
    for (const auto& a : def.args) args.push_back(Json{{"key", a.key}, {"type", a.type}, {"optional", a.optional}});
    commands.push_back(Json{{"name", def.name},
                            {"async", def.kind == CommandKind::Async},
                            {"args", std::move(args)},
                            {"reply", def.reply}});
  }
  Json events = Json::array();
  for (const auto& e : events::kAllEvents) events.push_back(Json{{"name", e.name}, {"from", source_name(e.source)}});
  // Each key is typed beside its record type and nothing ties the two together, so a renamed type
  // needs its string changed as well.
  Json records = Json::object();
  records["Task"] = describe_record<Task>();
  records["TaskAttachment"] = describe_record<TaskAttachment>();
  records["TaskException"] = describe_record<TaskException>();
  records["Folder"] = describe_record<Folder>();
  records["ReminderToast"] = describe_record<ReminderToast>();
  records["Idea"] = describe_record<Idea>();
  records["Attachment"] = describe_record<Attachment>();
  records["LinkInput"] = describe_record<LinkInput>();
  records["TaskLinkMaterial"] = describe_record<TaskLinkMaterial>();
  records["HotkeyConflict"] = describe_record<HotkeyConflict>();
  records["ProjectCanvas"] = describe_record<ProjectCanvas>();
  records["CanvasSummary"] = describe_record<CanvasSummary>();
  records["Inspiration"] = describe_record<Inspiration>();
  records["Viewport"] = describe_record<Viewport>();
  records["Block"] = describe_record<Block>();
  records["BlockPatch"] = describe_record<BlockPatch>();
  records["AppSettings"] = describe_record<AppSettings>();
  records["NoteWin"] = describe_record<NoteWin>();
  // The defaults are serialised from `default_settings()`, so the result does not depend on what a
  // user has saved.
  return Json{{"commands", std::move(commands)},
              {"events", std::move(events)},
              {"shell_ops", platform::shell_op_names()},
              {"records", std::move(records)},
              {"settings_defaults", settings_to_json_value(default_settings())},
              {"texts", describe_texts()},
              {"interface_texts", describe_interface_texts()}};
}

}  // namespace vq
