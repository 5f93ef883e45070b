#pragma once
// The texts this level sends to the pages (opening paths, the notes, the file picker and save targets),
// each defined once here (base/host_text.hpp says how they are used).
#include "base/host_text.hpp"

// clang-format off
#define VQ_SHELL_TEXTS(X) \
  X(kProgramFilesRefused, Whole, "为安全起见，不能打开程序或启动器文件") \
  X(kOnlyLinksOrPaths, Whole, "仅支持网页链接或本地路径") \
  X(kOnlyFilesOrFolders, Whole, "仅能打开普通文件或文件夹") \
  X(kTooManyNotes, Whole, "便签最多同时开 5 个，请先关闭部分便签") \
  X(kNoteEntryWriteFailed, Format, "便签条目 {} 写入失败") \
  X(kDialogJobFailed, Head, "对话框线程失败") \
  X(kFileGoneOrMoved, Whole, "文件不存在或已被移动") \
  X(kFileOrFolderMissing, Whole, "文件或文件夹不存在") \
  X(kInvalidFilePath, Whole, "无效的文件路径") \
  X(kInvalidFileLink, Whole, "无效的文件链接") \
  X(kInvalidTarget, Whole, "无效的目标") \
  X(kInvalidLink, Whole, "无效的链接") \
  X(kSystemCannotOpen, Head, "系统无法打开该目标") \
  X(kSaveInsideDataFolder, Whole, "不能保存到数据文件夹内，以免覆盖程序自己的文件，请另选位置")
// clang-format on

namespace vq::texts {
VQ_DEFINE_HOST_TEXTS(kShellTexts, VQ_SHELL_TEXTS)
}  // namespace vq::texts
