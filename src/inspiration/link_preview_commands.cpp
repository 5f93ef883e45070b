#include "inspiration/link_preview_commands.hpp"

#include <fmt/format.h>

#include "app/app.hpp"
#include "attachments/attachment_helpers.hpp"
#include "base/ids.hpp"
#include "base/log.hpp"
#include "base/page_title.hpp"
#include "inspiration/idea_attachments.hpp"
#include "inspiration/idea_texts.hpp"
#include "inspiration/link_preview.hpp"
#include "tasks/task_texts.hpp"

namespace vq {
namespace {

constexpr std::string_view kNoAttachment = texts::kAttachmentNotFound;
constexpr std::string_view kNotALink = texts::kPreviewOnlyForLinks;

// The row as it stands, refused unless it is a link.
Result<Attachment> read_link(Database& db, std::string_view id) {
  auto a = get_idea_attachment(db, id);
  if (a && a->kind != "link") return err(std::string(kNotALink));
  return a;
}

}  // namespace

Result<std::optional<std::string>> store_link_preview(App& app, std::string_view attachment_id) {
  if (!is_uuid_text(attachment_id)) return err(std::string(kNoAttachment));
  auto first = app.state().with_db([&](Database& db) { return get_idea_attachment(db, attachment_id); });
  if (!first) return first.take_error();
  // Nothing to fetch (an image or file attachment has no address): no preview.
  if (!first->url) return std::optional<std::string>{};
  if (first->kind != "link") return err(std::string(kNotALink));
  // The idea's folder is named by its id: only the store's own id form.
  if (!is_uuid_text(first->idea_id)) return err(std::string(kNoAttachment));

  auto image = fetch_preview_image(*first->url);
  if (!image) {
    // No preview is no failure of the command: the reason goes to the log.
    log_line(fmt::format("[link-preview] none for {}: {}", attachment_id, image.error()));
    return std::optional<std::string>{};
  }
  auto dir = app.data_dir().inspiration_dir();
  if (!dir) return dir.take_error();
  auto stored = write_idea_asset(dir.value(), first->idea_id, image->ext, image->bytes);
  if (!stored) return stored.take_error();
  if (auto synced = sync_owner_archive(dir.value(), first->idea_id); !synced) {
    remove_archived_copy(dir.value(), stored.value());
    return err(fmt::format("{}: {}", texts::kFileWriteFailed, synced.error()));
  }

  std::optional<std::string> former;
  auto recorded = app.state().with_db([&](Database& db) -> Status {
    // Read again: the attachment may have gone while the image downloaded.
    auto again = read_link(db, attachment_id);
    if (!again) return again.take_error();
    VQ_TRY(set_idea_attachment_paths(db, attachment_id, again->source_path, stored.value()));
    former = again->local_path;
    return {};
  });
  if (!recorded) {
    remove_archived_copy(dir.value(), stored.value());
    return recorded.take_error();
  }
  // The former preview, only inside the archive, never the new file.
  if (former && *former != stored.value()) remove_archived_copy(dir.value(), *former);
  return std::optional<std::string>{stored.value()};
}

void register_link_preview_commands(CommandTable& table) {
  table.add("inspiration_fetch_link_title", CommandKind::Async, arg_of<arg::Text>("url"),
            [](CommandContext& ctx, std::string url) {
              return ctx.app.blocking().run_and_wait<std::string>([&] { return fetch_link_title(url); },
                                                                  texts::kFetchJobFailed);
            });

  table.add("attachment_fetch_link_image", CommandKind::Async, arg_of<arg::Text>("attachmentId"),
            [](CommandContext& ctx, std::string id) {
              auto& app = ctx.app;
              return app.blocking().run_and_wait<std::optional<std::string>>(
                  [&] { return store_link_preview(app, id); }, texts::kFetchJobFailed);
            });
}

}  // namespace vq
