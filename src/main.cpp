// The program: the GTK shell showing the embedded pages.
#include "platform/bundle_data.hpp"
#include "platform/gtk/gtk_shell.hpp"
#include "program/run_app.hpp"

int main(int argc, char** argv) {
  return vq::run_app(argc, argv, [](const vq::platform::Manifest& manifest, const std::filesystem::path& data_dir) {
    return vq::platform::gtk::create_gtk_shell(manifest, data_dir, vq::platform::embedded_bundle_files());
  });
}
