import type { Channel, Unlisten } from './channel';
import type { ShellOpName } from './contract.gen';
import { OwnWindowEvents } from './eventNames';

// Shell operations on the page's own window. The host checks `label` against
// the calling view and refuses every operation not in this list.
export const OWN_WINDOW_OPS = [
  'start_dragging',
  'close',
  'minimize',
  'toggle_maximize',
  'is_maximized',
  'scale_factor',
  'set_title',
] as const satisfies readonly WindowOpName[];
export type OwnWindowOp = (typeof OWN_WINDOW_OPS)[number];

/** The window operations the host's shell offers. */
type WindowOpName = ShellOpName extends infer Op ? (Op extends `window|${infer Name}` ? Name : never) : never;

export interface PhysicalPoint {
  x: number;
  y: number;
}

export type FileDragEvent =
  | { type: 'enter'; paths: string[]; position: PhysicalPoint }
  | { type: 'over'; position: PhysicalPoint }
  | { type: 'drop'; paths: string[]; position: PhysicalPoint }
  | { type: 'leave' };

export interface OwnWindow {
  startDragging(): Promise<void>;
  close(): Promise<void>;
  minimize(): Promise<void>;
  toggleMaximize(): Promise<void>;
  /** false when the host cannot tell. */
  isMaximized(): Promise<boolean>;
  /** 1 when the host cannot tell or answers 0. */
  scaleFactor(): Promise<number>;
  setTitle(title: string): Promise<void>;
  onResized(callback: () => void): Unlisten;
  onMoved(callback: (position: PhysicalPoint) => void): Unlisten;
  onFileDrag(callback: (event: FileDragEvent) => void): Unlisten;
}

function isPoint(value: unknown): value is PhysicalPoint {
  if (typeof value !== 'object' || value === null) return false;
  const { x, y } = value as { x?: unknown; y?: unknown };
  return typeof x === 'number' && typeof y === 'number';
}

function isFileDragEvent(value: unknown): value is FileDragEvent {
  if (typeof value !== 'object' || value === null) return false;
  const { type, paths, position } = value as { type?: unknown; paths?: unknown; position?: unknown };
  if (type === 'leave') return true;
  if (!isPoint(position)) return false;
  if (type === 'over') return true;
  return (
    (type === 'enter' || type === 'drop') && Array.isArray(paths) && paths.every((path) => typeof path === 'string')
  );
}

export function createOwnWindow(channel: Pick<Channel, 'invoke' | 'onEvent' | 'label'>): OwnWindow {
  const op = <T>(name: OwnWindowOp, extra: Record<string, unknown> = {}) =>
    channel.invoke<T>(`plugin:window|${name}`, { label: channel.label(), ...extra });
  // Window housekeeping never bothers the user with a failure.
  const quietly = (promise: Promise<unknown>) =>
    promise.then(
      () => undefined,
      () => undefined,
    );

  return {
    startDragging: () => quietly(op('start_dragging')),
    close: () => quietly(op('close')),
    minimize: () => quietly(op('minimize')),
    toggleMaximize: () => quietly(op('toggle_maximize')),
    isMaximized: () =>
      op<unknown>('is_maximized').then(
        (value) => value === true,
        () => false,
      ),
    scaleFactor: () =>
      op<unknown>('scale_factor').then(
        (value) => (typeof value === 'number' && Number.isFinite(value) && value > 0 ? value : 1),
        () => 1,
      ),
    setTitle: (title) => quietly(op('set_title', { value: title })),
    onResized: (callback) => channel.onEvent(OwnWindowEvents.resized, () => callback()),
    onMoved: (callback) => channel.onEvent<PhysicalPoint>(OwnWindowEvents.moved, ({ payload }) => callback(payload)),
    onFileDrag: (callback) =>
      channel.onEvent(OwnWindowEvents.fileDrag, ({ payload }) => {
        if (isFileDragEvent(payload)) callback(payload);
      }),
  };
}
