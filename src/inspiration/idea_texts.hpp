/*
 * Keeps the messages as one macro list and expands that list once into constants in vq::texts.
 * Each entry gives X a constant's name, a form (Whole or Head) and the text, so a new message
 * needs just one more line here. Some texts spell out limits as plain digits: the 2000 characters
 * and 20 tags of the merge messages equal kMaxIdeaContentChars and kMaxIdeaTags in idea_text.hpp.
 * Nothing ties the two together, so a changed limit has to be changed in both places.
 */
#pragma once
// The texts this level sends to the pages (ideas, canvases, the board store and link previews),
// each defined once here (base/host_text.hpp says how they are used).
#include "base/host_text.hpp"

// clang-format off
#define VQ_IDEA_TEXTS(X) \
  X(kPngEmpty, Whole, "PNG 数据为空") \
  X(kPngDecodeFailed, Head, "PNG 数据解码失败") \
  X(kPngTooLarge, Whole, "PNG 数据超过 64MB，无法导出") \
  X(kBoardStoreUnreadable, Whole, "inspirations.json 读取失败，已保护原文件不被覆盖；请检查文件权限后重启应用") \
  X(kUnsupportedImageType, Whole, "不支持的图片类型") \
  X(kCannotMergeWithItself, Whole, "不能与自身合并") \
  X(kOnlyImageFiles, Whole, "仅支持图片文件") \
  X(kPreviewOnlyForLinks, Whole, "仅链接附件可挂预览图") \
  X(kSaveJobFailed, Head, "保存线程失败") \
  X(kFileWriteError, Head, "写入文件失败") \
  X(kCreateJobFailed, Head, "创建线程失败") \
  X(kMergedTextTooLong, Whole, "合并后文本超过上限 2000 字，请先精简后再合并") \
  X(kMergedTagsTooMany, Whole, "合并后标签超过上限 20 个，请先整理标签再合并") \
  X(kMergedAttachmentsTooMany, Whole, "合并后附件总数超过上限 50") \
  X(kMergeJobFailed, Head, "合并线程失败") \
  X(kImageRequestFailed, Head, "图片请求失败") \
  X(kImageAttachmentLacksCopy, Whole, "图片附件缺少新存档") \
  X(kArchivePathBroken, Whole, "存档路径异常") \
  X(kArchiveMoveFailed, Head, "存档迁移失败") \
  X(kImportJobFailed, Head, "导入线程失败") \
  X(kExportJobFailed, Head, "导出线程失败") \
  X(kInvalidExportPath, Head, "导出路径无效") \
  X(kDropWindowMissing, Whole, "拖拽目标窗口未创建") \
  X(kNotAnImage, Whole, "文件内容不是有效图片") \
  X(kFileDecodeFailed, Head, "文件数据解码失败") \
  X(kFileTooLargeToLink, Whole, "文件超过 32MB，无法关联") \
  X(kFileTooLargeForBoard, Whole, "文件超过 32MB，无法内嵌到白板") \
  X(kNewFileMissing, Whole, "新文件不存在") \
  X(kFileNotReadable, Whole, "无权读取该文件") \
  X(kNoIdeasToMerge, Whole, "没有要合并的灵感") \
  X(kSourceNotAFile, Whole, "源不是文件") \
  X(kSourceFileMissing, Whole, "源文件不存在") \
  X(kIdeaNotFound, Whole, "灵感不存在") \
  X(kIdeaGone, Whole, "灵感不存在或已删除") \
  X(kIdeaWindowMissing, Whole, "灵感窗口未创建") \
  X(kCanvasNotFound, Whole, "画布不存在") \
  X(kSceneTooLarge, Whole, "画布内容超过 32MB 上限，保存被拒绝") \
  X(kCanvasesTooLargeToSave, Whole, "所有画布内容合计超过 128MB 上限，保存被拒绝") \
  X(kCanvasesTooLargeToCopy, Whole, "所有画布内容合计超过 128MB 上限，无法复制画布") \
  X(kBlockNotFound, Whole, "画布块不存在") \
  X(kTargetNotAFile, Whole, "目标不是文件") \
  X(kImageReadFailed, Head, "读取图片失败") \
  X(kFileReadFailed, Head, "读取文件失败") \
  X(kReadJobFailed, Head, "读取线程失败") \
  X(kRelinkJobFailed, Head, "重关联线程失败") \
  X(kAttachmentOrderMismatch, Whole, "附件顺序与当前列表不一致") \
  X(kPageHasNoPreview, Whole, "页面未提供预览图") \
  X(kInvalidPreviewAddress, Whole, "预览图地址无效") \
  X(kBadPreviewData, Whole, "预览图数据异常")
// clang-format on

namespace vq::texts {
// The names in the list become the constants that other code uses, such as texts::kIdeaNotFound in
// the idea store and texts::kIdeaWindowMissing in the pin command; renaming an entry means
// renaming its uses too.
VQ_DEFINE_HOST_TEXTS(kIdeaTexts, VQ_IDEA_TEXTS)
}  // namespace vq::texts
