/*
 * Reindents JSON character by character, keeping depth and string state in members so a piece may
 * end anywhere, even after a backslash. Text gathers in out_ until it reaches batch_; finish must
 * be called last to send the rest. Input is not validated, and white space outside strings would
 * be copied through.
 */
#include "base/pretty_json_stream.hpp"

namespace vq {

PrettyJsonStream::PrettyJsonStream(Sink sink, std::size_t batch) : sink_(std::move(sink)), batch_(batch) {
  out_.reserve(batch_ + 4096);
}

void PrettyJsonStream::indent() {
  out_ += '\n';
  out_.append(static_cast<std::size_t>(depth_) * 2, ' ');
}

Status PrettyJsonStream::flush_when_full() {
  if (out_.size() < batch_) return {};
  // The result is kept, so after a failure put and finish return it without calling the sink
  // again.
  status_ = sink_(out_);
  out_.clear();
  return status_;
}

Status PrettyJsonStream::put(std::string_view compact) {
  if (!status_) return status_;
  std::size_t i = 0;
  while (i < compact.size()) {
    if (in_string_) {
      // A string's text goes out as it is, up to its closing quote.
      std::size_t run = i;
      while (i < compact.size()) {
        char c = compact[i++];
        if (escaped_)
          escaped_ = false;
        else if (c == '\\')
          escaped_ = true;
        else if (c == '"') {
          in_string_ = false;
          break;
        }
      }
      out_.append(compact.substr(run, i - run));
      VQ_TRY(flush_when_full());
      continue;
    }
    char c = compact[i++];
    // Depth rises only when a first element follows: "[]" leaves it alone, while "[1]" puts the 1
    // on its own line, two spaces in.
    if (opened_) {
      opened_ = false;
      if (c == '}' || c == ']') {
        out_ += c;
        continue;
      }
      ++depth_;
      indent();
    }
    switch (c) {
      case '{':
      case '[':
        out_ += c;
        opened_ = true;
        break;
      case '}':
      case ']':
        --depth_;
        indent();
        out_ += c;
        break;
      case ',':
        out_ += ',';
        indent();
        break;
      case ':':
        out_.append(": ");
        break;
      case '"':
        out_ += '"';
        in_string_ = true;
        break;
      default:
        out_ += c;
    }
  }
  return flush_when_full();
}

Status PrettyJsonStream::finish() {
  if (!status_ || out_.empty()) return status_;
  status_ = sink_(out_);
  out_.clear();
  return status_;
}

}  // namespace vq
