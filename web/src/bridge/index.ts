// The page's one bridge to the host. Importing this module installs the
// host's entry point, so the page entry imports it before anything else.
import { createChannel } from './channel';
import { windowTransport, installHostReceiver } from './hostTransport';
import { createLumbrook, type Lumbrook } from './lumbrook';
import { createInspirationApi } from './inspirationApi';
import { createOwnWindow } from './ownWindow';
import { createIdeaWindowLink } from './ideaWindowLink';
import { emitTo as emitToChannel } from './emitTo';

declare global {
  interface Window {
    lumbrook?: Lumbrook;
  }
}

export const channel = createChannel(windowTransport(window));
installHostReceiver(window, channel);

export const invoke = channel.invoke;
export const listen = channel.listen;
export const onEvent = channel.onEvent;
export const ownLabel = channel.label;
export const emitTo = (target: string, event: string, payload: unknown) =>
  emitToChannel(channel, target, event, payload);

export const lumbrook = createLumbrook(channel);
export const inspirationApi = createInspirationApi(channel);
export const ownWindow = createOwnWindow(channel);
export const ideaWindowLink = createIdeaWindowLink(channel);

window.lumbrook = lumbrook;

export { errorToText, NO_HOST_ERROR } from './channel';
export type { Unlisten, HostEvent, JsonObject } from './channel';
export type { Lumbrook } from './lumbrook';
export type { InspirationApi } from './inspirationApi';
export type {
  AppSettings,
  Attachment,
  Folder,
  Idea,
  ReminderToast,
  Task,
  TaskAttachment,
  TaskException,
} from './contract.gen';
export { HOST_INTERFACE_TEXTS, HOST_TEXTS, SETTINGS_DEFAULTS } from './contract.gen';
export type { FolderInput, OccurrenceInput, TaskInput, TaskPatch } from './hostTypes';
export type { DataDirInfo, FoldersPayload, TasksPayload } from './commands';
export { HostEvents, InspirationEvents, OwnWindowEvents } from './eventNames';
export { IDEA_LIBRARY_LABEL } from './ideaWindowLink';
export { ASSET_URL_PREFIX, assetUrl, resolveAssetPath, convertFileSrc, type AssetKind } from './assets';
export { getDataFolderPath, loadDataFolderPath, setDataFolderPath } from './dataFolder';
export * from './pageNotifications';
export { startFileDragRelay, NOTE_DROP_ATTRIBUTE } from './fileDragRelay';
