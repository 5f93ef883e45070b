#pragma once
// The one web context all views share, and the two schemes it serves: our
// pages from the embedded bundle and attachment files from the asset scope.
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/asset_scope.hpp"
#include "platform/bundle.hpp"
#include "platform/gtk/gtk_common.hpp"
#include "platform/manifest.hpp"
#include "platform/parcels.hpp"

namespace vq::platform::gtk {

class PageServer {
 public:
  PageServer(const Manifest& manifest, std::span<const BundleFile> pages, const AssetScope& assets,
             const std::filesystem::path& storage_dir, const std::filesystem::path& cache_dir,
             const std::vector<std::string>& languages);
  ~PageServer();
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;

  WebKitWebContext* context() const { return context_; }
  // Messages too large for a script call, each fetched once by the page of
  // the view it was sent to (keyed by that WebKitWebView).
  ParcelStore& parcels() { return parcels_; }

 private:
  static void serve_page(WebKitURISchemeRequest* request, gpointer self);
  static void serve_asset(WebKitURISchemeRequest* request, gpointer self);

  const Manifest& manifest_;
  std::span<const BundleFile> pages_;
  const AssetScope& assets_;
  WebKitWebContext* context_ = nullptr;
  ParcelStore parcels_;
};

}  // namespace vq::platform::gtk
