// The program: the GTK shell showing the embedded pages.
#include "app/run_app.hpp"
#include "platform/bundle_data.hpp"
#include "platform/gtk/gtk_shell.hpp"

int main(int argc, char** argv) {
  return vq::run_app(argc, argv, [](const vq::platform::Manifest& manifest, const std::filesystem::path& data_dir) {
    return vq::platform::gtk::create_gtk_shell(manifest, data_dir, vq::platform::embedded_bundle_files());
  });
}
