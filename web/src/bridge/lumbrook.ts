import type { Channel, CommandArgs, JsonObject, Unlisten } from './channel';
import { HostEvents, OwnWindowEvents } from './eventNames';

// Records cross the channel as the host's JSON; the model layer gives them shape.
type Reply = Promise<unknown>;

/** The command facade of the task side, installed as window.lumbrook. */
export function createLumbrook(channel: Pick<Channel, 'invoke' | 'onEvent'>) {
  const call = <T = unknown>(cmd: string, args: CommandArgs = {}) => channel.invoke<T>(cmd, args);
  const on = <T>(event: string, callback: (payload: T) => void): Unlisten =>
    channel.onEvent<T>(event, ({ payload }) => callback(payload));

  return {
    listTasks: (): Reply => call('list_tasks'),
    createTask: (input: JsonObject): Reply => call('create_task', { input }),
    updateTask: (id: string, patch: JsonObject): Reply => call('update_task', { id, patch }),
    deleteTask: (id: string): Reply => call('delete_task', { id }),
    toggleTask: (id: string, completed: boolean): Reply => call('toggle_task', { id, completed }),
    snoozeTask: (id: string, minutes?: number | null): Reply => call('snooze_task', { id, minutes: minutes ?? null }),
    moveTaskDate: (id: string, date: string | null): Reply => call('move_task_date', { id, date }),
    moveTaskSpan: (id: string, start: string, end: string): Reply => call('move_task_span', { id, start, end }),
    toggleOccurrence: (id: string, date: string, completed: boolean): Reply =>
      call('toggle_occurrence', { id, date, completed }),
    skipOccurrence: (id: string, date: string): Reply => call('skip_occurrence', { id, date }),
    moveOccurrence: (id: string, from: string, to: string): Reply => call('move_occurrence', { id, from, to }),
    updateOccurrence: (id: string, date: string, fields: JsonObject): Reply =>
      call('update_occurrence', { id, date, fields }),
    snoozeOccurrence: (id: string, date: string, minutes: number | null): Reply =>
      call('snooze_occurrence', { id, date, minutes }),

    taskAttachmentList: (taskId: string): Reply => call('task_attachment_list', { taskId }),
    taskAttachmentAddFiles: (taskId: string, paths: string[]): Reply =>
      call('task_attachment_add_files', { taskId, paths }),
    taskAttachmentAddBlob: (taskId: string, name: string, ext: string, dataBase64: string): Reply =>
      call('task_attachment_add_blob', { taskId, name, ext, dataBase64 }),
    taskAttachmentAddLink: (taskId: string, url: string, title?: string | null): Reply =>
      call('task_attachment_add_link', { taskId, url, title: title ?? null }),
    taskAttachmentDelete: (attachmentId: string): Reply => call('task_attachment_delete', { attachmentId }),
    taskAttachmentUpdateName: (attachmentId: string, name: string): Reply =>
      call('task_attachment_update_name', { attachmentId, name }),
    taskAttachmentFetchTitle: (attachmentId: string, url: string): Promise<string> =>
      call('task_attachment_fetch_title', { attachmentId, url }),
    createTaskFromIdea: (input: JsonObject, ideaId: string): Reply => call('create_task_from_idea', { input, ideaId }),
    pickFiles: (): Promise<string[]> => call('pick_files'),

    listFolders: (): Reply => call('list_folders'),
    createFolder: (input: JsonObject): Reply => call('create_folder', { input }),
    renameFolder: (id: number, name: string): Reply => call('rename_folder', { id, name }),
    deleteFolder: (id: number, taskAction: string): Promise<number> => call('delete_folder', { id, taskAction }),
    moveFolder: (id: number, newParentId?: number | null, newCategory?: string | null): Reply =>
      call('move_folder', { id, newParentId: newParentId ?? null, newCategory: newCategory ?? null }),
    setTaskFolder: (id: string, folderId?: number | null): Reply =>
      call('set_task_folder', { id, folderId: folderId ?? null }),

    getSettings: (): Promise<JsonObject> => call('get_settings'),
    updateSettings: (patch: JsonObject): Promise<JsonObject> => call('update_settings', { patch }),
    getDataInfo: (): Reply => call('get_data_info'),
    pickDataDir: (): Promise<string | null> => call('pick_data_dir'),
    changeDataDir: (path: string | null): Reply => call('change_data_dir', { path }),
    openSkinStore: (): Reply => call('open_skin_store'),
    updateCheck: (): Reply => call('update_check'),
    buildChannel: (): Promise<string> => call('build_channel'),
    setBackdrop: (dark: boolean): Reply => call('set_backdrop', { dark }),
    hotkeySuspend: (suspend: boolean): Reply => call('hotkey_suspend', { suspend }),
    hotkeyConflicts: (): Promise<{ combo: string; action: string }[]> => call('hotkey_conflicts'),

    noteClose: (label: string): Reply => call('note_close', { label }),
    noteOpen: (scope: string | null, anchor: string | null): Reply => call('note_open', { scope, anchor }),
    notePatch: (label: string, patch: JsonObject): Reply => call('note_patch', { label, patch }),
    noteDrag: (label: string): Reply => call('note_drag', { label }),

    setMode: (mode: string): Reply => call('set_mode', { mode }),
    getMode: (): Promise<string> => call('get_mode'),
    revealWindow: (): Reply => call('reveal_window'),
    getReminderToasts: (): Promise<unknown[]> => call('get_reminder_toasts'),
    reminderToastClear: (): Reply => call('reminder_toast_clear'),
    reminderToastDismiss: (id: string, dueDate: string | null, dueTime: string | null): Reply =>
      call('reminder_toast_dismiss', { id, dueDate, dueTime }),
    reminderToastResize: (height: number): Reply => call('reminder_toast_resize', { height }),
    openTaskDetail: (taskId: string): Reply => call('open_task_detail', { taskId }),
    exportBackup: (): Reply => call('backup_export'),
    importBackup: (): Reply => call('backup_import'),
    openBackupDir: (): Reply => call('open_backup_dir'),
    openPath: (raw: string): Reply => call('open_path', { raw }),

    dragSettled: (x: number, y: number): Reply => call('win_drag_settled', { x, y }),
    undockWidget: (): Reply => call('win_undock'),
    setHover: (inside: boolean): Reply => call('win_set_hover', { inside }),
    setModalOpen: (open: boolean): Reply => call('win_modal_open', { open }),
    hoverExpand: (): Reply => call('win_hover_expand'),
    startDrag: (): Reply => call('win_start_drag'),
    toggleMaximize: (): Promise<boolean> => call('win_toggle_maximize'),
    isMaximized: (): Promise<boolean> => call('win_is_maximized'),
    minimizeWindow: (): Reply => call('win_minimize'),
    togglePin: (): Promise<boolean> => call('win_toggle_pin'),
    exitApp: (): Reply => call('app_exit'),
    canvasFlushAck: (): Reply => call('canvas_flush_ack'),
    getDockHidden: (): Promise<boolean> => call('get_dock_state'),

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
