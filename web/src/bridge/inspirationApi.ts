import type { Channel, JsonObject, Unlisten } from './channel';
import { commandCaller } from './commands';
import { HostEvents, InspirationEvents } from './eventNames';

export type { LinkInput } from './commands';

/** A link as the pages gather it; a missing title is sent as null. */
export interface LinkDraft {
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

/** The command facade of the idea library, quick capture and canvas pages. Arguments and replies are typed from the host's contract. */
export function createInspirationApi(channel: Pick<Channel, 'invoke' | 'onEvent'>) {
  const call = commandCaller(channel);
  const on = (event: string, callback: (payload: unknown) => void): Unlisten =>
    channel.onEvent(event, ({ payload }) => callback(payload));

  return {
    ideaCreate: (title: string | null, content: string) => call('idea_create', { title, content }),
    ideaList: (query: string | null) => call('idea_list', { query }),
    ideaGet: (id: string) => call('idea_get', { id }),
    ideaUpdate: (id: string, title: string, content: string, tags: string[] | null) =>
      call('idea_update', { id, title, content, tags }),
    ideaDelete: (id: string) => call('idea_delete', { id }),
    ideaCreateComposite: (title: string, content: string, paths?: string[], urls?: LinkDraft[]) =>
      call('idea_create_composite', {
        title,
        content,
        paths: paths ?? [],
        urls: Array.isArray(urls) ? urls.map((link) => ({ url: link.url, title: link.title ?? null })) : [],
      }),
    attachmentAddFiles: (ideaId: string, paths: string[]) => call('attachment_add_files', { ideaId, paths }),
    attachmentAddBlob: (ideaId: string, name: string, ext: string, dataBase64: string) =>
      call('attachment_add_blob', { ideaId, name, ext, dataBase64 }),
    canvasAssetSave: (canvasId: string, name: string, dataBase64: string) =>
      call('canvas_asset_save', { canvasId, name, dataBase64 }),
    attachmentAddLink: (ideaId: string, url: string, title?: string | null) =>
      call('attachment_add_link', { ideaId, url, title: title ?? null }),
    attachmentDelete: (attachmentId: string) => call('attachment_delete', { attachmentId }),
    attachmentReorder: (ideaId: string, orderedIds: string[]) => call('attachment_reorder', { ideaId, orderedIds }),
    attachmentRelink: (attachmentId: string, newPath: string) => call('attachment_relink', { attachmentId, newPath }),
    attachmentUpdateName: (attachmentId: string, name: string) =>
      call('attachment_update_name', { attachmentId, name }),
    attachmentFetchLinkImage: (attachmentId: string) => call('attachment_fetch_link_image', { attachmentId }),
    ideaMerge: (targetId: string, sourceIds: string[]) => call('idea_merge', { targetId, sourceIds }),
    ideaReportSelection: (id: string | null) => call('idea_report_selection', { id }),
    revealInExplorer: (path: string) => call('reveal_in_explorer', { path }),
    pathIsDir: (path: string) => call('path_is_dir', { path }),
    ideaOpenInMain: (id: string) => call('idea_open_in_main', { id }),
    textToTask: (title: string, note: string, category: string, folder_id: number | null) =>
      call('create_task', { input: { title, note, category, folder_id } }),
    ideaToTaskFull: (title: string, note: string, category: string, folder_id: number | null, ideaId: string) =>
      call('create_task_from_idea', { input: { title, note, category, folder_id }, ideaId }),
    taskFolderList: async (): Promise<TaskFolder[]> => {
      const reply = await call('list_folders');
      const folders = Array.isArray(reply?.folders) ? reply.folders : [];
      return folders.map((folder) => ({
        ...folder,
        category: folder.category === 'work' || folder.category === 'personal' ? folder.category : 'other',
      }));
    },
    onTaskFoldersChanged: (callback: () => void): Unlisten => on(HostEvents.foldersUpdated, () => callback()),

    canvasList: () => call('canvas_list'),
    canvasGet: (id: string) => call('canvas_get', { id }),
    canvasCreate: (title: string) => call('canvas_create', { title }),
    canvasRename: (id: string, title: string) => call('canvas_rename', { id, title }),
    canvasDuplicate: (id: string) => call('canvas_duplicate', { id }),
    canvasDelete: (id: string) => call('canvas_delete', { id }),
    canvasSaveJson: (id: string, canvasJson: string) => call('canvas_save_json', { id, canvasJson }),
    canvasExportPng: (fileName: string, dataBase64: string) => call('canvas_export_png', { fileName, dataBase64 }),
    dropInstall: (label?: string | null) => call('inspiration_drop_install', { label: label ?? null }),
    onDropEvent: (callback: (payload: unknown) => void): Unlisten => on(InspirationEvents.drop, callback),
    readFileBase64: (path: string) => call('inspiration_read_file_base64', { path }),
    pickFiles: () => call('canvas_pick_files'),
    openTarget: (target: string) => call('inspiration_open_target', { target }),
    checkPaths: (paths: string[]) => call('inspiration_check_paths', { paths }),
    fetchLinkTitle: (url: string) => call('inspiration_fetch_link_title', { url }),
    quickResize: (height: number) => call('inspiration_quick_resize', { height }),
    quickCancel: () => call('inspiration_quick_cancel'),
    openMain: () => call('inspiration_open_main'),
    openCanvas: (id: string) => call('inspiration_open_canvas', { id }),
    takePendingCanvas: () => call('inspiration_take_pending_canvas'),
    togglePin: () => call('inspiration_toggle_pin'),
    pinState: () => call('inspiration_pin_state'),

    onQuickShow: (callback: () => void): Unlisten => on(InspirationEvents.quickShow, () => callback()),
    onStoreChanged: (callback: (kind: unknown) => void): Unlisten =>
      on(InspirationEvents.storeChanged, (payload) => callback(payloadField(payload, 'kind'))),
    onIdeaLocate: (callback: (id: unknown) => void): Unlisten =>
      on(InspirationEvents.ideaLocate, (payload) => callback(payloadField(payload, 'id'))),
    onCanvasOpen: (callback: (id: unknown) => void): Unlisten =>
      on(InspirationEvents.canvasOpen, (payload) => callback(payloadField(payload, 'id'))),
    onCanvasFlush: (callback: () => void): Unlisten => on(InspirationEvents.canvasFlush, () => callback()),
    onExternalAdded: (callback: (added: ExternalAdded) => void): Unlisten =>
      on(InspirationEvents.externalAdded, (payload) => {
        const count = payloadField(payload, 'count');
        callback({ count: typeof count === 'number' ? count : 0, error: payloadField(payload, 'error') });
      }),
  };
}

export type InspirationApi = ReturnType<typeof createInspirationApi>;
