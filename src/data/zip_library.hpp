#pragma once
// libzip, opened at the first backup archive written or read, not at start:
// it brings OpenSSL's libcrypto with it (about 1.5 MB in the program), and
// archives are made only when the user exports or imports.
#include <zip.h>

namespace vq {

struct ZipLibrary {
  decltype(&zip_open) open;
  decltype(&zip_close) close;
  decltype(&zip_discard) discard;
  decltype(&zip_get_error) get_error;
  decltype(&zip_error_strerror) error_strerror;
  decltype(&zip_error_init_with_code) error_init_with_code;
  decltype(&zip_error_fini) error_fini;
  decltype(&zip_file_strerror) file_strerror;
  decltype(&zip_source_buffer) source_buffer;
  decltype(&zip_source_file) source_file;
  decltype(&zip_source_free) source_free;
  decltype(&zip_file_add) file_add;
  decltype(&zip_set_file_compression) set_file_compression;
  decltype(&zip_file_set_dostime) file_set_dostime;
  decltype(&zip_file_get_external_attributes) file_get_external_attributes;
  decltype(&zip_get_num_entries) get_num_entries;
  decltype(&zip_stat_init) stat_init;
  decltype(&zip_stat_index) stat_index;
  decltype(&zip_fopen_index) fopen_index;
  decltype(&zip_fread) fread;
  decltype(&zip_fclose) fclose;
};

// Loaded once and kept for the life of the program; null where it cannot be
// (the reason is logged).
const ZipLibrary* zip_library();

}  // namespace vq
