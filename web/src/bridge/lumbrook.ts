import type { Channel, JsonObject, Unlisten } from './channel';
import { commandCaller } from './commands';
import { HostEvents, OwnWindowEvents } from './eventNames';
import type { AppSettings } from './contract.gen';
import type { FolderInput, OccurrenceInput, TaskInput, TaskPatch } from './hostTypes';

/** The command facade of the task side, installed as window.lumbrook. Arguments and replies are typed from the host's contract. */
export function createLumbrook(channel: Pick<Channel, 'invoke' | 'onEvent'>) {
  const call = commandCaller(channel);
  const on = <T>(event: string, callback: (payload: T) => void): Unlisten =>
    channel.onEvent<T>(event, ({ payload }) => callback(payload));

  return {
    listTasks: () => call('list_tasks'),
    createTask: (input: TaskInput) => call('create_task', { input }),
    updateTask: (id: string, patch: TaskPatch) => call('update_task', { id, patch }),
    deleteTask: (id: string) => call('delete_task', { id }),
    toggleTask: (id: string, completed: boolean) => call('toggle_task', { id, completed }),
    snoozeTask: (id: string, minutes?: number | null) => call('snooze_task', { id, minutes: minutes ?? null }),
    moveTaskDate: (id: string, date: string | null) => call('move_task_date', { id, date }),
    moveTaskSpan: (id: string, start: string, end: string) => call('move_task_span', { id, start, end }),
    toggleOccurrence: (id: string, date: string, completed: boolean) =>
      call('toggle_occurrence', { id, date, completed }),
    skipOccurrence: (id: string, date: string) => call('skip_occurrence', { id, date }),
    moveOccurrence: (id: string, from: string, to: string) => call('move_occurrence', { id, from, to }),
    updateOccurrence: (id: string, date: string, fields: OccurrenceInput) =>
      call('update_occurrence', { id, date, fields }),
    snoozeOccurrence: (id: string, date: string, minutes: number | null) =>
      call('snooze_occurrence', { id, date, minutes }),

    taskAttachmentList: (taskId: string) => call('task_attachment_list', { taskId }),
    taskAttachmentAddFiles: (taskId: string, paths: string[]) => call('task_attachment_add_files', { taskId, paths }),
    taskAttachmentAddBlob: (taskId: string, name: string, ext: string, dataBase64: string) =>
      call('task_attachment_add_blob', { taskId, name, ext, dataBase64 }),
    taskAttachmentAddLink: (taskId: string, url: string, title?: string | null) =>
      call('task_attachment_add_link', { taskId, url, title: title ?? null }),
    taskAttachmentDelete: (attachmentId: string) => call('task_attachment_delete', { attachmentId }),
    taskAttachmentUpdateName: (attachmentId: string, name: string) =>
      call('task_attachment_update_name', { attachmentId, name }),
    taskAttachmentFetchTitle: (attachmentId: string, url: string) =>
      call('task_attachment_fetch_title', { attachmentId, url }),
    createTaskFromIdea: (input: TaskInput, ideaId: string) => call('create_task_from_idea', { input, ideaId }),
    pickFiles: () => call('pick_files'),

    listFolders: () => call('list_folders'),
    createFolder: (input: FolderInput) => call('create_folder', { input }),
    renameFolder: (id: number, name: string) => call('rename_folder', { id, name }),
    deleteFolder: (id: number, taskAction: string) => call('delete_folder', { id, taskAction }),
    moveFolder: (id: number, newParentId?: number | null, newCategory?: string | null) =>
      call('move_folder', { id, newParentId: newParentId ?? null, newCategory: newCategory ?? null }),
    setTaskFolder: (id: string, folderId?: number | null) =>
      call('set_task_folder', { id, folderId: folderId ?? null }),

    getSettings: () => call('get_settings'),
    updateSettings: (patch: Partial<AppSettings>) => call('update_settings', { patch }),
    getDataInfo: () => call('get_data_info'),
    pickDataDir: () => call('pick_data_dir'),
    changeDataDir: (path: string | null) => call('change_data_dir', { path }),
    openSkinStore: () => call('open_skin_store'),
    updateCheck: () => call('update_check'),
    buildChannel: () => call('build_channel'),
    setBackdrop: (dark: boolean) => call('set_backdrop', { dark }),
    hotkeySuspend: (suspend: boolean) => call('hotkey_suspend', { suspend }),
    hotkeyConflicts: () => call('hotkey_conflicts'),

    noteClose: (label: string) => call('note_close', { label }),
    noteOpen: (scope: string | null, anchor: string | null) => call('note_open', { scope, anchor }),
    notePatch: (label: string, patch: JsonObject) => call('note_patch', { label, patch }),
    noteDrag: (label: string) => call('note_drag', { label }),

    setMode: (mode: string) => call('set_mode', { mode }),
    getMode: () => call('get_mode'),
    revealWindow: () => call('reveal_window'),
    getReminderToasts: () => call('get_reminder_toasts'),
    reminderToastClear: () => call('reminder_toast_clear'),
    reminderToastDismiss: (id: string, dueDate: string | null, dueTime: string | null) =>
      call('reminder_toast_dismiss', { id, dueDate, dueTime }),
    reminderToastResize: (height: number) => call('reminder_toast_resize', { height }),
    openTaskDetail: (taskId: string) => call('open_task_detail', { taskId }),
    exportBackup: () => call('backup_export'),
    importBackup: () => call('backup_import'),
    openBackupDir: () => call('open_backup_dir'),
    openPath: (raw: string) => call('open_path', { raw }),

    dragSettled: (x: number, y: number) => call('win_drag_settled', { x, y }),
    rowsShown: () => call('widget_rows_shown'),
    undockWidget: () => call('win_undock'),
    setHover: (inside: boolean) => call('win_set_hover', { inside }),
    setModalOpen: (open: boolean) => call('win_modal_open', { open }),
    hoverExpand: () => call('win_hover_expand'),
    startDrag: () => call('win_start_drag'),
    toggleMaximize: () => call('win_toggle_maximize'),
    isMaximized: () => call('win_is_maximized'),
    minimizeWindow: () => call('win_minimize'),
    togglePin: () => call('win_toggle_pin'),
    exitApp: () => call('app_exit'),
    canvasFlushAck: () => call('canvas_flush_ack'),
    getDockHidden: () => call('get_dock_state'),

    onWindowResized: (callback: () => void): Unlisten => on(OwnWindowEvents.resized, () => callback()),
    onDockChanged: (callback: (hidden: boolean) => void): Unlisten =>
      on<{ hidden?: unknown } | null>(HostEvents.winDock, (payload) => callback(payload?.hidden === true)),
    onTasksUpdated: (callback: (payload: unknown) => void): Unlisten => on(HostEvents.tasksUpdated, callback),
    onFoldersUpdated: (callback: (payload: unknown) => void): Unlisten => on(HostEvents.foldersUpdated, callback),
    onModeChanged: (callback: (payload: unknown) => void): Unlisten => on(HostEvents.modeChanged, callback),
    onCommand: (callback: (payload: unknown) => void): Unlisten => on(HostEvents.command, callback),
    onReminderToast: (callback: (payload: unknown) => void): Unlisten => on(HostEvents.reminderToast, callback),
    onSettingsChanged: (callback: (payload: unknown) => void): Unlisten => on(HostEvents.settingsChanged, callback),
    onUpdateAvailable: (callback: (payload: unknown) => void): Unlisten => on(HostEvents.updateAvailable, callback),
  };
}

export type Lumbrook = ReturnType<typeof createLumbrook>;
