/*
 * Loads the archive library at run time and fills a table of its functions, which callers reach
 * through the returned pointer. The attempt runs once, under call_once, and its outcome is kept: a
 * failed load is not tried again before the program restarts.
 */
#include "data/zip_library.hpp"

#include <dlfcn.h>
#include <fmt/format.h>

#include <mutex>
#include <optional>
#include <type_traits>

#include "base/log.hpp"

namespace vq {

const ZipLibrary* zip_library() {
  static std::once_flag once;
  static std::optional<ZipLibrary> loaded;
  std::call_once(once, [] {
    void* lib = dlopen("libzip.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      log_line(fmt::format("[backup] no archive library: {}", dlerror()));
      return;
    }
    bool complete = true;
    // The type of `fn` comes from the table member, so each symbol is cast to the signature
    // libzip's header declares. A missing one does not end the lookups, and the log names all that
    // are missing.
    auto get = [lib, &complete](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
      if (!fn) {
        log_line(fmt::format("[backup] the archive library lacks {}", name));
        complete = false;
      }
    };
    ZipLibrary z{};
    get(z.open, "zip_open");
    get(z.close, "zip_close");
    get(z.discard, "zip_discard");
    get(z.get_error, "zip_get_error");
    get(z.error_strerror, "zip_error_strerror");
    get(z.error_init_with_code, "zip_error_init_with_code");
    get(z.error_fini, "zip_error_fini");
    get(z.file_strerror, "zip_file_strerror");
    get(z.source_buffer, "zip_source_buffer");
    get(z.source_file, "zip_source_file");
    get(z.source_free, "zip_source_free");
    get(z.file_add, "zip_file_add");
    get(z.set_file_compression, "zip_set_file_compression");
    get(z.file_set_dostime, "zip_file_set_dostime");
    get(z.file_get_external_attributes, "zip_file_get_external_attributes");
    get(z.get_num_entries, "zip_get_num_entries");
    get(z.stat_init, "zip_stat_init");
    get(z.stat_index, "zip_stat_index");
    get(z.fopen_index, "zip_fopen_index");
    get(z.fread, "zip_fread");
    get(z.fclose, "zip_fclose");
    // A partial table is dropped, so a non-null result has every pointer set.
    if (complete) loaded = z;
  });
  return loaded ? &*loaded : nullptr;
}

}  // namespace vq
