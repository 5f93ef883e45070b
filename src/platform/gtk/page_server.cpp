#include "platform/gtk/page_server.hpp"

#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "base/files.hpp"
#include "base/large_buffer.hpp"
#include "base/log.hpp"
#include "platform/mime.hpp"
#include "platform/page_channel.hpp"
#include "platform/parcel_deflate.hpp"

namespace vq::platform::gtk {
namespace {

void respond(WebKitURISchemeRequest* request, guint status, std::string_view mime, GInputStream* body, gint64 length,
             std::initializer_list<std::pair<const char*, std::string_view>> headers) {
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(body, length);
  webkit_uri_scheme_response_set_status(response, status, nullptr);
  webkit_uri_scheme_response_set_content_type(response, std::string(mime).c_str());
  SoupMessageHeaders* h = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // With headers of our own the view reads the type from them.
  soup_message_headers_set_content_type(h, std::string(mime).c_str(), nullptr);
  soup_message_headers_append(h, "X-Content-Type-Options", "nosniff");
  soup_message_headers_append(h, "Cache-Control", "no-store");
  for (const auto& [name, value] : headers) soup_message_headers_append(h, name, std::string(value).c_str());
  webkit_uri_scheme_response_set_http_headers(response, h);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

void respond_text(WebKitURISchemeRequest* request, guint status, std::string_view text, std::string_view csp) {
  GBytes* bytes = g_bytes_new(text.data(), text.size());
  GInputStream* body = g_memory_input_stream_new_from_bytes(bytes);
  respond(request, status, "text/plain", body, static_cast<gint64>(text.size()), {{"Content-Security-Policy", csp}});
  g_object_unref(body);
  g_bytes_unref(bytes);
}

// What WebKit made of a parcel on its way to the page (the pieces it read,
// its messages to the web process) is freed in many pieces a while after the
// parcel itself, and the allocator would keep that memory: it is given back
// a few times once the sending is over, as on a busy machine the sending can
// outlast the first.
void release_freed_memory_soon() {
  static int rounds_left = 0;  // main thread only
  constexpr int kRounds = 4;
  constexpr guint kEverySeconds = 1;
  if (std::exchange(rounds_left, kRounds) > 0) return;  // the running rounds start over
  g_timeout_add_seconds(
      kEverySeconds,
      [](gpointer) -> gboolean {
        release_freed_memory();
        return --rounds_left > 0 ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
      },
      nullptr);
}

// Owns `text` until WebKit has read it, then frees it and gives the memory back.
GBytes* bytes_freed_when_read(std::string text) {
  auto* held = new std::string(std::move(text));
  return g_bytes_new_with_free_func(
      held->data(), held->size(),
      [](gpointer p) {
        delete static_cast<std::string*>(p);
        release_freed_memory_soon();
      },
      held);
}

// A parcel on its way: compressed off the main thread, then served.
struct Deflating {
  WebKitURISchemeRequest* request;  // a reference of its own
  ParcelStore::Text text;
  std::string csp;
  std::vector<std::string> stretches;
};

void deflate_in_thread(GTask* task, gpointer, gpointer data, GCancellable*) {
  auto* job = static_cast<Deflating*>(data);
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  job->stretches = deflate_json_in_stretches(*job->text, threads);
  // The text is not needed any more, nor what the compressors held in this
  // thread's and the helpers' memory.
  job->text.reset();
  release_freed_memory();
  g_task_return_boolean(task, TRUE);
}

// Served from the compressed stretches, each freed once WebKit has read it.
void serve_deflated(GObject*, GAsyncResult*, gpointer data) {
  std::unique_ptr<Deflating> job(static_cast<Deflating*>(data));
  release_freed_memory_soon();
  if (job->stretches.empty()) {
    log_line("[pages] a parcel could not be compressed");
    respond_text(job->request, 500, "not compressed", job->csp);
  } else {
    GInputStream* body = g_memory_input_stream_new();
    gint64 length = 0;
    // The page cuts the body into its streams by these lengths.
    std::string lengths;
    for (auto& stretch : job->stretches) {
      length += static_cast<gint64>(stretch.size());
      lengths += (lengths.empty() ? "" : ",") + std::to_string(stretch.size());
      GBytes* bytes = bytes_freed_when_read(std::move(stretch));
      g_memory_input_stream_add_bytes(G_MEMORY_INPUT_STREAM(body), bytes);
      g_bytes_unref(bytes);
    }
    respond(job->request, 200, "application/octet-stream", body, length,
            {{"Content-Security-Policy", job->csp}, {"Velquist-Stretches", lengths}});
    g_object_unref(body);
  }
  g_object_unref(job->request);
}

void serve_parcel(WebKitURISchemeRequest* request, ParcelStore::Text text, std::string_view csp) {
  g_object_ref(request);
  auto* job = new Deflating{request, std::move(text), std::string(csp), {}};
  GTask* task = g_task_new(nullptr, nullptr, serve_deflated, job);
  g_task_set_task_data(task, job, nullptr);
  g_task_run_in_thread(task, deflate_in_thread);
  g_object_unref(task);
}

std::string request_uri(WebKitURISchemeRequest* request) {
  const gchar* uri = webkit_uri_scheme_request_get_uri(request);
  return uri ? uri : "";
}

}  // namespace

PageServer::PageServer(const Manifest& manifest, std::span<const BundleFile> pages, const AssetScope& assets,
                       const std::filesystem::path& storage_dir, const std::filesystem::path& cache_dir,
                       const std::vector<std::string>& languages)
    : manifest_(manifest), pages_(pages), assets_(assets) {
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new("base-data-directory", storage_dir.c_str(),
                                                                   "base-cache-directory", cache_dir.c_str(), nullptr);
  context_ = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  // A widget, not a browser: keep as little cached as a single document needs.
  webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  if (!languages.empty()) {
    std::vector<const gchar*> list;
    for (const auto& l : languages) list.push_back(l.c_str());
    list.push_back(nullptr);
    webkit_web_context_set_preferred_languages(context_, list.data());
  }

  std::string app_scheme(kAppScheme);
  std::string asset_scheme(kAssetScheme);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_);
  // Secure: pages get clipboard and crypto. CORS-enabled: module scripts load
  // in CORS mode from our own origin.
  webkit_security_manager_register_uri_scheme_as_secure(security, app_scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, app_scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_secure(security, asset_scheme.c_str());
  webkit_web_context_register_uri_scheme(context_, app_scheme.c_str(), serve_page, this, nullptr);
  if (manifest_.asset_protocol)
    webkit_web_context_register_uri_scheme(context_, asset_scheme.c_str(), serve_asset, this, nullptr);
}

PageServer::~PageServer() { g_object_unref(context_); }

void PageServer::serve_page(WebKitURISchemeRequest* request, gpointer self) {
  auto* s = static_cast<PageServer*>(self);
  std::string uri = request_uri(request);
  if (!is_app_origin_uri(uri)) {
    respond_text(request, 404, "not found", s->manifest_.csp);
    return;
  }
  std::string path = webkit_uri_scheme_request_get_path(request);
  if (path.starts_with(kParcelPath)) {
    // Only the view the parcel was sent to gets it.
    auto text = s->parcels_.take(webkit_uri_scheme_request_get_web_view(request), path);
    if (!text) {
      log_line("[pages] refused an unknown parcel or one sent to another window");
      respond_text(request, 404, "not found", s->manifest_.csp);
      return;
    }
    serve_parcel(request, std::move(text), s->manifest_.csp);
    return;
  }
  if (path.empty() || path == "/") path = "/index.html";
  auto decoded = percent_decode(path);
  const BundleFile* file = decoded ? find_bundle_file(s->pages_, decoded.value()) : nullptr;
  if (!file) {
    respond_text(request, 404, "not found", s->manifest_.csp);
    return;
  }
  auto bytes = bundle_file_bytes(*file);
  if (!bytes) {
    log_line(fmt::format("[pages] {}", bytes.error()));
    respond_text(request, 500, "damaged", s->manifest_.csp);
    return;
  }
  // A page's files are unpacked for each load and freed once WebKit has read
  // them: the allocator is asked to give that memory back as for a parcel.
  GBytes* gbytes = bytes_freed_when_read(std::move(bytes).value());
  GInputStream* body = g_memory_input_stream_new_from_bytes(gbytes);
  respond(request, 200, file->mime, body, static_cast<gint64>(file->size),
          {{"Content-Security-Policy", s->manifest_.csp}});
  g_object_unref(body);
  g_bytes_unref(gbytes);
}

void PageServer::serve_asset(WebKitURISchemeRequest* request, gpointer self) {
  auto* s = static_cast<PageServer*>(self);
  std::string uri = request_uri(request);
  std::string prefix = std::string(kAssetScheme) + "://localhost/";
  auto requested = uri.starts_with(prefix) ? asset_path_from_url_path(webkit_uri_scheme_request_get_path(request))
                                           : Result<std::filesystem::path>(err("not found"));
  auto file = requested ? s->assets_.resolve(requested.value()) : Result<std::filesystem::path>(requested.take_error());
  if (!file) {
    bool refused = file.error() == "outside the asset scope";
    log_line(fmt::format("[asset] {} {}", refused ? "refused" : file.error(),
                         requested ? path_text(requested.value()) : uri));
    respond_text(request, refused ? 403 : 404, file.error(), s->manifest_.asset_csp);
    return;
  }
  GFile* gfile = g_file_new_for_path(file->c_str());
  GError* error = nullptr;
  GFileInputStream* stream = g_file_read(gfile, nullptr, &error);
  g_object_unref(gfile);
  struct stat st {};
  if (!stream || ::stat(file->c_str(), &st) != 0) {
    log_line(fmt::format("[asset] unreadable {}: {}", path_text(*file), error ? error->message : "stat failed"));
    if (error) g_error_free(error);
    if (stream) g_object_unref(stream);
    respond_text(request, 404, "not found", s->manifest_.asset_csp);
    return;
  }
  std::string origin(kAppOrigin);
  respond(request, 200, mime_type_for(file->filename().native()), G_INPUT_STREAM(stream),
          static_cast<gint64>(st.st_size),
          {{"Content-Security-Policy", s->manifest_.asset_csp}, {"Access-Control-Allow-Origin", origin}});
  g_object_unref(stream);
}

}  // namespace vq::platform::gtk
