#pragma once
// Ideas in the table `inspiration`, each with its attachments. Functions that
// take the connection expect the caller to hold the database lock; those
// that take the App take it themselves and emit after releasing it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.hpp"
#include "base/db.hpp"
#include "inspiration/idea_records.hpp"

namespace vq {

// Columns "id, title, content, tags, created_at, updated_at"; no attachments.
Result<Idea> map_idea_row(const Statement& row);

// Applies the title and text rules; no tags, no attachments, no event.
Result<Idea> insert_idea(Database& db, const std::string& id, std::string_view title, std::string_view content);
// The idea with its attachments; every failure is "灵感不存在".
Result<Idea> get_idea(Database& db, std::string_view id);
// Title, text and tags (none clears them) by their rules, a new
// `updated_at`; "灵感不存在". Emits the store event on success.
Result<Idea> update_idea(App& app, std::string_view id, std::string_view title, std::string_view content,
                         const std::optional<std::vector<std::string>>& tags);
// The row, then its attachments and archive folder; "灵感不存在". Emits the
// store event on success.
Status delete_idea(App& app, std::string_view id);

// Newest first, each with all its attachments; with a query that is not
// blank, only the ideas whose title, text, or an attachment's name or
// address contains it literally. Never fails: what cannot be read is left out.
std::vector<Idea> list_ideas(Database& db, const std::optional<std::string>& query);
// The same list as compact JSON text, byte for byte the records' text; the
// whole library is written as its rows are read.
JsonText list_ideas_text(Database& db, const std::optional<std::string>& query);

// "inspiration:store:changed" {"kind": kind} to every window.
void emit_store_changed(App& app, std::string_view kind);

}  // namespace vq
