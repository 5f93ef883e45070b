#pragma once
// The texts this level sends to the pages (what task and idea attachments share),
// each defined once here (base/host_text.hpp says how they are used).
#include "base/host_text.hpp"

// clang-format off
#define VQ_ATTACHMENT_TEXTS(X) \
  X(kUnsupportedExtension, Whole, "不支持的文件扩展名") \
  X(kImageArchiveFailed, Head, "图片存档失败") \
  X(kImageDecodeFailed, Head, "图片数据解码失败") \
  X(kFileMissing, Head, "文件不存在") \
  X(kFileWriteFailed, Head, "文件写入失败") \
  X(kFileDataEmpty, Whole, "文件数据为空") \
  X(kFileTooLargeToAdd, Whole, "文件超过 32MB，无法添加") \
  X(kFolderImportUnsupported, Head, "暂不支持文件夹导入") \
  X(kNoFilesToAdd, Whole, "没有可添加的文件") \
  X(kAttachmentNotFound, Whole, "附件不存在") \
  X(kAttachmentNameEmpty, Whole, "附件名不能为空") \
  X(kTooManyAttachments, Whole, "附件总数超过上限 50")
// clang-format on

namespace vq::texts {
VQ_DEFINE_HOST_TEXTS(kAttachmentTexts, VQ_ATTACHMENT_TEXTS)
}  // namespace vq::texts
