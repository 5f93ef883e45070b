#pragma once
// Compact JSON, given in pieces cut anywhere, written out in the pretty form
// to_pretty gives (two-space indent, "key": value, empty containers as {} and
// []): a document as large as the store goes to a file without a tree or its
// whole text in memory.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace vq {

class PrettyJsonStream {
 public:
  using Sink = std::function<Status(std::string_view)>;

  // The pretty text goes to `sink` about `batch` bytes at a time.
  explicit PrettyJsonStream(Sink sink, std::size_t batch = std::size_t{256} << 10);

  // The next piece of compact JSON; a sink's failure is returned and ends the
  // stream (later pieces are dropped).
  Status put(std::string_view compact);
  // What is still held goes to the sink.
  Status finish();

 private:
  void indent();
  Status flush_when_full();

  Sink sink_;
  std::size_t batch_;
  std::string out_;
  Status status_;
  int depth_ = 0;
  bool in_string_ = false;
  bool escaped_ = false;
  // A container just opened: its line break waits for what follows, since
  // an empty one stays on its line.
  bool opened_ = false;
};

}  // namespace vq
