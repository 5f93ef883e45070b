#pragma once
// The texts this level sends to the pages (the fetch of a page and file names),
// each defined once here (base/host_text.hpp says how they are used).
#include "base/host_text.hpp"

// clang-format off
#define VQ_BASE_TEXTS(X) \
  X(kLocalAddressRefused, Head, "不允许访问本机或局域网地址") \
  X(kOnlyHttpLinks, Whole, "仅支持 http(s) 链接") \
  X(kInvalidPathName, Whole, "无效路径") \
  X(kRequestFailed, Head, "请求失败") \
  X(kPageReadFailed, Head, "读取页面失败") \
  X(kPageHasNoTitle, Whole, "页面未提供标题")
// clang-format on

namespace vq::texts {
VQ_DEFINE_HOST_TEXTS(kBaseTexts, VQ_BASE_TEXTS)
}  // namespace vq::texts
