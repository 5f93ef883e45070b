// Switching the canvas window between boards: the shown board is stored before
// the next is read, and only the newest request shows its canvas or its error.

export interface CanvasRecord {
  id: string;
  title: string;
  canvas_json: string;
}

export interface OpenerHost {
  shownId(): string | null;
  /** Stores the shown board; resolves at once when none is shown. */
  saveShown(): Promise<unknown>;
  read(id: string): Promise<CanvasRecord>;
  show(canvas: CanvasRecord): void;
  fail(kind: 'save' | 'open', error: unknown): void;
}

export function asCanvasRecord(value: unknown): CanvasRecord {
  const record = (typeof value === 'object' && value !== null ? value : {}) as Record<string, unknown>;
  if (typeof record.id !== 'string') throw new Error('canvas not found');
  return {
    ...record,
    id: record.id,
    title: typeof record.title === 'string' ? record.title : '',
    canvas_json: typeof record.canvas_json === 'string' ? record.canvas_json : '{}',
  };
}

export function createCanvasOpener(host: OpenerHost) {
  let newest = 0;
  return async function open(id: string): Promise<void> {
    const number = ++newest;
    if (id === host.shownId()) return;
    try {
      await host.saveShown();
    } catch (error) {
      // A board that could not be stored stays open with its change; switching would lose it.
      if (number === newest) host.fail('save', error);
      return;
    }
    if (number !== newest) return;
    try {
      const canvas = await host.read(id);
      if (number === newest) host.show(canvas);
    } catch (error) {
      if (number === newest) host.fail('open', error);
    }
  };
}
