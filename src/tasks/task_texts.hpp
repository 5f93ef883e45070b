#pragma once
// The texts this level sends to the pages (tasks, folders, occurrences and attachments),
// each defined once here (base/host_text.hpp says how they are used).
#include "attachments/attachment_texts.hpp"
#include "base/host_text.hpp"

// clang-format off
#define VQ_TASK_TEXTS(X) \
  X(kCannotMoveUnderOwnChild, Whole, "不能移动到自己的子文件夹下") \
  X(kCannotMoveIntoItself, Whole, "不能移动到自身") \
  X(kTaskNotFound, Whole, "任务不存在") \
  X(kTaskTitleEmpty, Whole, "任务标题不能为空") \
  X(kFolderWithSubfoldersCannotMove, Whole, "含有子文件夹的文件夹不能移动到其他文件夹下") \
  X(kSubfolderCannotChangeList, Whole, "子文件夹不能跨清单移动") \
  X(kSubfolderListMismatch, Whole, "子文件夹必须与父文件夹属于同一清单") \
  X(kFetchJobFailed, Head, "抓取线程失败") \
  X(kFolderNotFound, Whole, "文件夹不存在") \
  X(kFolderListMismatch, Whole, "文件夹与任务所属清单不匹配") \
  X(kFolderCreateFailed, Whole, "文件夹创建失败") \
  X(kFolderNameEmpty, Whole, "文件夹名称不能为空") \
  X(kFolderNameTooLong, Whole, "文件夹名称过长") \
  X(kInvalidDate, Whole, "日期无效，应为 YYYY-MM-DD") \
  X(kInvalidTime, Whole, "时间无效，应为 HH:MM") \
  X(kTimeFormatHhMm, Whole, "时间格式应为 HH:MM") \
  X(kFolderDepthLimit, Whole, "最多支持 2 层文件夹，不能在二级文件夹下再建子文件夹") \
  X(kInvalidList, Whole, "清单无效") \
  X(kTargetFolderNotFound, Whole, "目标文件夹不存在") \
  X(kInvalidTargetDate, Whole, "目标日期无效") \
  X(kInvalidEndDate, Whole, "结束日期无效，应为 YYYY-MM-DD") \
  X(kTaskNotRecurring, Whole, "该任务不是循环任务") \
  X(kAttachmentJobFailed, Head, "附件线程失败")
// clang-format on

namespace vq::texts {
VQ_DEFINE_HOST_TEXTS(kTaskTexts, VQ_TASK_TEXTS)
}  // namespace vq::texts
