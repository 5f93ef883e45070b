// Autosave of one board: a write about 800 ms after the last change, at most
// 2500 ms after the first unsaved one, one write in flight at a time.

export type SaveStatus = 'dirty' | 'saving' | 'saved' | 'error';

export const SAVE_DEBOUNCE_MS = 800;
export const FORCED_SAVE_MS = 2500;

export interface AutosaveBoard {
  /** The current signature, or null while the board is not ready. */
  signature(): string | null;
  /** The document text for the board as it is now. */
  build(): string;
  /** Stores the text; rejects on failure. */
  write(json: string): Promise<unknown>;
  /** Runs once before the first write; a rejection stops that write (used to set an unreadable scene aside). */
  beforeFirstWrite?: () => Promise<void>;
  onStatus(status: SaveStatus, lastWrite: Date | null): void;
}

export class SceneAutosave {
  private savedSignature: string | null = null;
  private seenSignature: string | null = null;
  private lastReply: unknown = undefined;
  private lastWrite: Date | null = null;
  private debounce: ReturnType<typeof setTimeout> | null = null;
  private forced: ReturnType<typeof setTimeout> | null = null;
  private running: Promise<unknown> | null = null;
  private removed = false;
  private preparedFirstWrite = false;

  constructor(private readonly board: AutosaveBoard) {}

  /** Takes the board as it is now as stored; until then no change counts as unsaved. */
  markReady(): void {
    this.savedSignature = this.board.signature();
    this.seenSignature = this.savedSignature;
  }

  get known(): boolean {
    return this.savedSignature !== null;
  }

  /** A change reported by the board: schedules a save when the board now differs from what was stored. */
  changed(): void {
    if (this.removed || this.savedSignature === null) return;
    const signature = this.board.signature();
    // The board reports redraws too; only a board that moved on since the last report schedules.
    if (signature === null || signature === this.seenSignature) return;
    this.seenSignature = signature;
    if (signature !== this.savedSignature) this.schedule();
  }

  schedule(): void {
    if (this.removed) return;
    if (this.debounce) clearTimeout(this.debounce);
    this.debounce = setTimeout(() => this.fire(), SAVE_DEBOUNCE_MS);
    this.setStatus('dirty');
    if (!this.forced) this.forced = setTimeout(() => this.fire(), FORCED_SAVE_MS);
  }

  async saveNow(): Promise<unknown> {
    for (;;) {
      this.clearTimers();
      if (this.removed) return this.lastReply;
      const signature = this.board.signature();
      if (signature === null) return this.lastReply;
      if (this.running) {
        await this.running.catch(() => undefined);
        continue;
      }
      if (signature === this.savedSignature) {
        this.setStatus('saved');
        return this.lastReply;
      }
      const write = this.write(signature);
      this.running = write;
      try {
        return await write;
      } finally {
        if (this.running === write) this.running = null;
      }
    }
  }

  /** Stops timers and further saves; a write already running finishes. */
  remove(): void {
    this.removed = true;
    this.clearTimers();
  }

  private async write(signature: string): Promise<unknown> {
    this.setStatus('saving');
    try {
      if (!this.preparedFirstWrite && this.board.beforeFirstWrite) await this.board.beforeFirstWrite();
      this.preparedFirstWrite = true;
      const reply = await this.board.write(this.board.build());
      this.savedSignature = signature;
      this.lastReply = reply;
      this.lastWrite = new Date();
      this.setStatus('saved');
      if (!this.removed && this.board.signature() !== signature) {
        if (this.debounce) clearTimeout(this.debounce);
        this.debounce = setTimeout(() => this.fire(), SAVE_DEBOUNCE_MS);
      }
      return reply;
    } catch (error) {
      this.setStatus('error');
      throw error;
    }
  }

  private fire(): void {
    this.saveNow().catch(() => this.setStatus('error'));
  }

  private clearTimers(): void {
    if (this.debounce) clearTimeout(this.debounce);
    if (this.forced) clearTimeout(this.forced);
    this.debounce = null;
    this.forced = null;
  }

  private setStatus(status: SaveStatus): void {
    this.board.onStatus(status, this.lastWrite);
  }
}
