/*
 * Lists the user-facing texts as rows of name, kind and wording, which one macro call at the end
 * turns into definitions. The kind tells how a caller completes the text. A Whole text is returned
 * as it stands, as kSameDataFolder is. A Head is usually followed by ": " and a cause, so
 * kCopyDataFailed goes through "{}: {}" with the error of the failed copy. A Format row carries
 * one "{}" of its own, to be filled in by the caller.
 */
#pragma once
// The texts this level sends to the pages (backups, snapshots and the data-folder move),
// each defined once here (base/host_text.hpp says how they are used).
#include "base/host_text.hpp"

// clang-format off
#define VQ_DATA_TEXTS(X) \
  X(kTableReadIncomplete, Format, "{} 数据读取不完整") \
  X(kBoardsRestoreFailed, Format, "任务已导入，但灵感库恢复失败：{}（可重新导入一次）") \
  X(kCanvasesTooLargeToImport, Whole, "所有画布内容合计超过 128MB 上限，未导入") \
  X(kCreateFolderFailed, Head, "创建目录失败") \
  X(kUnsafeBackupPath, Head, "备份包含不安全的路径") \
  X(kBackupHasSymlink, Head, "备份包含符号链接") \
  X(kArchiveDamaged, Head, "备份包已损坏") \
  X(kTooManyBackupEntries, Whole, "备份包条目过多") \
  X(kBackupLacksDocument, Whole, "备份包缺少 backup.json") \
  X(kBackupTooLargeUnpacked, Whole, "备份包解压后超过大小上限") \
  X(kBackupIncomplete, Whole, "备份文件数据不完整") \
  X(kBackupFormatInvalid, Whole, "备份文件格式不正确") \
  X(kBackupDocumentTooLarge, Whole, "备份文档超过 256MB 上限") \
  X(kBackupSharedIds, Head, "备份中不同的记录使用了同一 id") \
  X(kBackupLacksFile, Head, "备份包缺少附件文件，未导入") \
  X(kBackupDocumentTooComplex, Whole, "备份文档结构过于复杂，超出可读取的内存上限") \
  X(kBackupJobFailed, Head, "备份线程失败") \
  X(kCopyDataFailed, Head, "复制数据失败") \
  X(kCopyDatabaseFailed, Head, "复制数据库失败") \
  X(kCopyAttachmentFailed, Head, "复制附件失败") \
  X(kSafetySnapshotFailed, Head, "导入前的安全快照写入失败，未导入") \
  X(kImportRefused, Head, "导入失败，原数据未改动") \
  X(kImportUnfinished, Head, "导入未完成，将在下次启动时继续") \
  X(kCanvasReadFailed, Format, "画布 {} 读取失败") \
  X(kWalFlushFailed, Head, "数据库 WAL 落盘失败，已中止迁移（原目录数据不受影响）") \
  X(kDatabaseBusy, Whole, "数据库正被占用，无法完成 WAL 落盘，已中止迁移，请关闭其他窗口后重试") \
  X(kSameDataFolder, Whole, "新目录与当前目录相同") \
  X(kInvalidFolderPath, Whole, "无效的路径") \
  X(kBoardsExportFailed, Head, "灵感库读取失败，未导出") \
  X(kFolderNotWritable, Head, "目录不可写") \
  X(kTargetNotEmpty, Whole, "目标文件夹不是空文件夹，请另选空文件夹") \
  X(kNestedDataFolder, Whole, "目标文件夹不能位于当前数据文件夹之内，也不能包含当前数据文件夹") \
  X(kTargetHasDatabase, Whole, "目标文件夹已存在 data.db，为避免覆盖请另选空文件夹") \
  X(kMoveJobFailed, Head, "迁移线程失败") \
  X(kRestartFailed, Head, "重启失败") \
  X(kDataFolderBusy, Whole, "另一个进程正在使用数据文件夹，等待后仍未让出，未执行此操作；请关闭其他 Velquist 进程后重试") \
  X(kLockFileUnusable, Whole, "数据文件夹中的 data-folder.lock 无法用作锁文件（是文件夹、失效的链接或无法读写），未执行此操作；请移走该路径上的内容后重启 Velquist") \
  X(kLockFileGone, Whole, "数据文件夹中的 data-folder.lock 在程序运行时被删除或替换，未执行此操作；请重启 Velquist 后重试") \
  X(kDataFolderNotHeld, Whole, "无法锁定数据文件夹本身，未执行此操作；请确认该文件夹可读后重启 Velquist") \
  X(kDataFolderCannotLock, Whole, "数据文件夹所在的文件系统无法加锁，并非有其他进程占用，未执行此操作；请把数据文件夹移到本地磁盘，或为该网络文件系统启用锁服务")
// clang-format on

namespace vq::texts {
// Callers use the row names directly, as in texts::kDatabaseBusy, so a renamed row must be renamed
// at each use. In the list above, every row but the last needs its trailing backslash, or the
// macro ends early.
VQ_DEFINE_HOST_TEXTS(kDataTexts, VQ_DATA_TEXTS)
}  // namespace vq::texts
