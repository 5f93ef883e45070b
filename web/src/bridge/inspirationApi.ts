import type { Channel, CommandArgs, JsonObject, Unlisten } from './channel';
import { HostEvents, InspirationEvents } from './eventNames';

type Reply = Promise<unknown>;

export interface LinkInput {
  url: string;
  title?: string | null;
}

export interface TaskFolder extends JsonObject {
  category: 'work' | 'personal' | 'other';
}

export interface ExternalAdded {
  count: number;
  error: unknown;
}

function payloadField(payload: unknown, field: string): unknown {
  return typeof payload === 'object' && payload !== null ? (payload as Record<string, unknown>)[field] : undefined;
}

/** The command facade of the idea library, quick capture and canvas pages. */
export function createInspirationApi(channel: Pick<Channel, 'invoke' | 'onEvent'>) {
  const call = <T = unknown>(cmd: string, args: CommandArgs = {}) => channel.invoke<T>(cmd, args);
  const on = (event: string, callback: (payload: unknown) => void): Unlisten =>
    channel.onEvent(event, ({ payload }) => callback(payload));

  return {
    ideaCreate: (title: string | null, content: string): Reply => call('idea_create', { title, content }),
    ideaList: (query: string | null): Promise<unknown[]> => call('idea_list', { query }),
    ideaGet: (id: string): Reply => call('idea_get', { id }),
    ideaUpdate: (id: string, title: string, content: string, tags: string[] | null): Reply =>
      call('idea_update', { id, title, content, tags }),
    ideaDelete: (id: string): Reply => call('idea_delete', { id }),
    ideaCreateComposite: (title: string, content: string, paths?: string[], urls?: LinkInput[]): Reply =>
      call('idea_create_composite', { title, content, paths: paths ?? [], urls: urls ?? [] }),
    attachmentAddFiles: (ideaId: string, paths: string[]): Reply => call('attachment_add_files', { ideaId, paths }),
    attachmentAddBlob: (ideaId: string, name: string, ext: string, dataBase64: string): Reply =>
      call('attachment_add_blob', { ideaId, name, ext, dataBase64 }),
    canvasAssetSave: (canvasId: string, name: string, dataBase64: string): Promise<string> =>
      call('canvas_asset_save', { canvasId, name, dataBase64 }),
    attachmentAddLink: (ideaId: string, url: string, title?: string | null): Reply =>
      call('attachment_add_link', { ideaId, url, title: title ?? null }),
    attachmentDelete: (attachmentId: string): Reply => call('attachment_delete', { attachmentId }),
    attachmentReorder: (ideaId: string, orderedIds: string[]): Reply =>
      call('attachment_reorder', { ideaId, orderedIds }),
    attachmentRelink: (attachmentId: string, newPath: string): Reply =>
      call('attachment_relink', { attachmentId, newPath }),
    attachmentUpdateName: (attachmentId: string, name: string): Reply =>
      call('attachment_update_name', { attachmentId, name }),
    attachmentFetchLinkImage: (attachmentId: string): Promise<string | null> =>
      call('attachment_fetch_link_image', { attachmentId }),
    ideaMerge: (targetId: string, sourceIds: string[]): Reply => call('idea_merge', { targetId, sourceIds }),
    ideaReportSelection: (id: string | null): Reply => call('idea_report_selection', { id }),
    ideaExternalRoute: (): Promise<string | null> => call('idea_external_route'),
    takeExternalFiles: (): Promise<string[]> => call('inspiration_take_external_files'),
    revealInExplorer: (path: string): Reply => call('reveal_in_explorer', { path }),
    pathIsDir: (path: string): Promise<boolean> => call('path_is_dir', { path }),
    ideaOpenInMain: (id: string): Reply => call('idea_open_in_main', { id }),
    textToTask: (title: string, note: string, category: string, folder_id: number | null): Reply =>
      call('create_task', { input: { title, note, category, folder_id } }),
    ideaToTaskFull: (title: string, note: string, category: string, folder_id: number | null, ideaId: string): Reply =>
      call('create_task_from_idea', { input: { title, note, category, folder_id }, ideaId }),
    taskFolderList: async (): Promise<TaskFolder[]> => {
      const reply = await call<{ folders?: unknown } | null>('list_folders');
      const folders = Array.isArray(reply?.folders) ? (reply.folders as JsonObject[]) : [];
      return folders.map((folder) => ({
        ...folder,
        category: folder.category === 'work' || folder.category === 'personal' ? folder.category : 'other',
      }));
    },
    onTaskFoldersChanged: (callback: () => void): Unlisten => on(HostEvents.foldersUpdated, () => callback()),

    canvasList: (): Promise<unknown[]> => call('canvas_list'),
    canvasGet: (id: string): Reply => call('canvas_get', { id }),
    canvasCreate: (title: string): Reply => call('canvas_create', { title }),
    canvasRename: (id: string, title: string): Reply => call('canvas_rename', { id, title }),
    canvasDuplicate: (id: string): Reply => call('canvas_duplicate', { id }),
    canvasDelete: (id: string): Reply => call('canvas_delete', { id }),
    canvasSaveJson: (id: string, canvasJson: string): Reply => call('canvas_save_json', { id, canvasJson }),
    canvasExportPng: (fileName: string, dataBase64: string): Promise<string | null> =>
      call('canvas_export_png', { fileName, dataBase64 }),
    dropInstall: (label?: string | null): Reply => call('inspiration_drop_install', { label: label ?? null }),
    onDropEvent: (callback: (payload: unknown) => void): Unlisten => on(InspirationEvents.drop, callback),
    readFileBase64: (path: string): Promise<string> => call('inspiration_read_file_base64', { path }),
    pickFiles: (): Promise<string[]> => call('canvas_pick_files'),
    openTarget: (target: string): Reply => call('inspiration_open_target', { target }),
    checkPaths: (paths: string[]): Promise<boolean[]> => call('inspiration_check_paths', { paths }),
    fetchLinkTitle: (url: string): Promise<string> => call('inspiration_fetch_link_title', { url }),
    quickResize: (height: number): Reply => call('inspiration_quick_resize', { height }),
    quickCancel: (): Reply => call('inspiration_quick_cancel'),
    openMain: (): Reply => call('inspiration_open_main'),
    openCanvas: (id: string): Reply => call('inspiration_open_canvas', { id }),
    takePendingCanvas: (): Promise<string | null> => call('inspiration_take_pending_canvas'),
    togglePin: (): Promise<boolean> => call('inspiration_toggle_pin'),
    pinState: (): Promise<boolean> => call('inspiration_pin_state'),

    onQuickShow: (callback: () => void): Unlisten => on(InspirationEvents.quickShow, () => callback()),
    onStoreChanged: (callback: (kind: unknown) => void): Unlisten =>
      on(InspirationEvents.storeChanged, (payload) => callback(payloadField(payload, 'kind'))),
    onIdeaLocate: (callback: (id: unknown) => void): Unlisten =>
      on(InspirationEvents.ideaLocate, (payload) => callback(payloadField(payload, 'id'))),
    onCanvasOpen: (callback: (id: unknown) => void): Unlisten =>
      on(InspirationEvents.canvasOpen, (payload) => callback(payloadField(payload, 'id'))),
    onCanvasFlush: (callback: () => void): Unlisten => on(InspirationEvents.canvasFlush, () => callback()),
    onExternalFiles: (callback: () => void): Unlisten => on(InspirationEvents.externalFiles, () => callback()),
    onExternalAdded: (callback: (added: ExternalAdded) => void): Unlisten =>
      on(InspirationEvents.externalAdded, (payload) => {
        const count = payloadField(payload, 'count');
        callback({ count: typeof count === 'number' ? count : 0, error: payloadField(payload, 'error') });
      }),
  };
}

export type InspirationApi = ReturnType<typeof createInspirationApi>;
