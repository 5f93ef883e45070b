#pragma once
// A text the host sends to a page: an error or a name the page shows. Each
// level defines its own in one list (`<level>_texts.hpp`) with X(name, kind,
// text), which makes a named constant of each and the level's table that
// `velquist-invoke --commands` lists. The pages translate them by their
// dictionaries: a whole text as it is, a head by the part before the detail
// that follows it ("复制附件失败: {detail}"), a format with its "{}" filled in.
#include <string_view>

namespace vq {

enum class HostTextKind { Whole, Head, Format };

struct HostText {
  std::string_view name;
  HostTextKind kind;
  std::string_view text;
};

}  // namespace vq

#define VQ_HOST_TEXT_CONSTANT(name, kind, text) inline constexpr char name[] = text;
#define VQ_HOST_TEXT_ROW(name, kind, text) ::vq::HostText{#name, ::vq::HostTextKind::kind, text},
// A level's named constants and its table, from its list.
#define VQ_DEFINE_HOST_TEXTS(table, LIST) \
  LIST(VQ_HOST_TEXT_CONSTANT)             \
  inline constexpr ::vq::HostText table[] = {LIST(VQ_HOST_TEXT_ROW)};
