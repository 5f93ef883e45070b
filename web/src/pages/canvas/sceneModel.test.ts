import { describe, expect, it, vi, afterEach } from 'vitest';
import { buildSceneDocument, readScene, sceneSignature, type SceneElement } from './sceneDocument';
import { SceneAutosave, type SaveStatus } from './sceneAutosave';
import { isSafeEmbed } from './embeds';
import { fitLabel, fileCardColour, looksLikeImageName, mimeFromName, shrinkPlan, encodedMime } from './cardModel';

const el = (id: string, versionNonce: number, extra: Partial<SceneElement> = {}): SceneElement => ({
  id,
  type: 'rectangle',
  versionNonce,
  ...extra,
});

describe('stored scene', () => {
  it.each([
    ['', false],
    ['{}', false],
    ['{"elements": [', true],
    ['[1,2]', true],
  ])('reads %j as an empty white board (unreadable: %s)', (text, unreadable) => {
    const scene = readScene(text);
    expect(scene).toMatchObject({ elements: [], background: 'white', unreadable });
  });

  it('keeps dot and grid backgrounds and opens anything else white', () => {
    const doc = (background: unknown) => JSON.stringify({ elements: [], whiteboard: { background } });
    expect(readScene(doc('dot')).background).toBe('dot');
    expect(readScene(doc('grid')).background).toBe('grid');
    expect(readScene(doc('sepia')).background).toBe('white');
  });

  it('writes only live elements and the files their images still use', () => {
    const file = (n: number) => ({ dataURL: `data:image/png;base64,${n}`, mimeType: 'image/png', created: n });
    const elements = [
      el('a', 1, { type: 'image', fileId: 'f1' }),
      el('b', 2, { type: 'image', fileId: 'f2', isDeleted: true }),
    ];
    const text = buildSceneDocument(elements, { gridSize: null, gridStep: undefined }, 'grid', {
      f1: file(1),
      f2: file(2),
      f3: file(3),
    });
    const doc = JSON.parse(text) as {
      appState: unknown;
      elements: SceneElement[];
      whiteboard: { files: Record<string, unknown> };
    };
    expect(doc).toMatchObject({ type: 'excalidraw', version: 1, source: 'lumbrook' });
    expect(doc.appState).toEqual({ viewBackgroundColor: 'transparent', gridSize: null, gridStep: 5 });
    expect(doc.elements.map((e) => e.id)).toEqual(['a']);
    expect(Object.keys(doc.whiteboard.files)).toEqual(['f1']);
    const back = readScene(text);
    expect(back.background).toBe('grid');
    expect(back.files.f1.dataURL).toBe('data:image/png;base64,1');
  });

  it('signs elements by version, ignoring deleted ones, with grid and background', () => {
    const base = sceneSignature([el('a', 7)], { gridSize: null, gridStep: 5 }, 'white');
    expect(
      sceneSignature([el('a', 7), el('x', 9, { isDeleted: true })], { gridSize: null, gridStep: 5 }, 'white'),
    ).toBe(base);
    expect(sceneSignature([el('a', 8)], { gridSize: null, gridStep: 5 }, 'white')).not.toBe(base);
    expect(sceneSignature([el('a', 7)], { gridSize: 20, gridStep: 5 }, 'white')).not.toBe(base);
    expect(sceneSignature([el('a', 7)], { gridSize: null, gridStep: 5 }, 'dot')).not.toBe(base);
    // djb2 over the nonces, unsigned: 5381 * 33 + 7
    expect(base).toBe(`${5381 * 33 + 7}||5|white`);
  });
});

describe('autosave', () => {
  afterEach(() => vi.useRealTimers());

  function fixture(write: (json: string) => Promise<unknown> = () => Promise.resolve({ ok: true })) {
    vi.useFakeTimers();
    const board = { signature: 's0' as string | null, text: 'doc' };
    const statuses: SaveStatus[] = [];
    const writes: string[] = [];
    const autosave = new SceneAutosave({
      signature: () => board.signature,
      build: () => board.text,
      write: (json) => {
        writes.push(json);
        return write(json);
      },
      onStatus: (status) => statuses.push(status),
    });
    autosave.markReady();
    const change = (signature: string) => {
      board.signature = signature;
      autosave.changed();
    };
    return { board, autosave, statuses, writes, change };
  }

  it('writes once 800 ms after the last change, and nothing for a change back or a change before ready', async () => {
    const { autosave, writes, change, statuses } = fixture();
    change('s1');
    await vi.advanceTimersByTimeAsync(500);
    change('s2');
    await vi.advanceTimersByTimeAsync(799);
    expect(writes).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(writes).toHaveLength(1);
    expect(statuses.at(-1)).toBe('saved');
    change('s2');
    await vi.advanceTimersByTimeAsync(3000);
    expect(writes).toHaveLength(1);
    expect(await autosave.saveNow()).toEqual({ ok: true });
    expect(writes).toHaveLength(1);
  });

  it('forces a write every 2.5 s while changes keep coming', async () => {
    const { writes, change } = fixture();
    const times: number[] = [];
    for (let t = 0; t < 10_000; t += 100) {
      change(`s${t + 1}`);
      await vi.advanceTimersByTimeAsync(100);
      if (writes.length > times.length) times.push(t + 100);
    }
    // The first write 2.5 s after the first change; later ones at most 2.5 s after the next change.
    expect(times[0]).toBe(2500);
    expect(times.length).toBeGreaterThanOrEqual(3);
    for (let i = 1; i < times.length; i++) expect(times[i] - times[i - 1]).toBeLessThanOrEqual(2600);
  });

  it('waits for a running write and saves again once when the board moved on', async () => {
    let release: (() => void) | undefined;
    const { autosave, writes, change, board } = fixture(
      () => new Promise<unknown>((resolve) => (release = () => resolve('r'))),
    );
    change('s1');
    const first = autosave.saveNow();
    board.signature = 's2';
    const second = autosave.saveNow();
    expect(writes).toHaveLength(1);
    release?.();
    await first;
    await vi.advanceTimersByTimeAsync(0);
    expect(writes).toHaveLength(2);
    release?.();
    await second;
  });

  it('reports a failed write as error and retries on the next save', async () => {
    let fail = true;
    const { autosave, statuses, writes, change } = fixture(() =>
      fail ? Promise.reject(new Error('too large')) : Promise.resolve('ok'),
    );
    change('s1');
    await vi.advanceTimersByTimeAsync(800);
    expect(statuses.at(-1)).toBe('error');
    fail = false;
    await expect(autosave.saveNow()).resolves.toBe('ok');
    expect(writes).toHaveLength(2);
    expect(statuses.at(-1)).toBe('saved');
  });

  it('stops saving once removed', async () => {
    const { autosave, writes, change } = fixture();
    change('s1');
    autosave.remove();
    await vi.advanceTimersByTimeAsync(5000);
    await autosave.saveNow();
    expect(writes).toHaveLength(0);
  });
});

describe('card rules', () => {
  it.each([
    ['2024年第三季度经营分析报告最终版.pptx', 9, 2, '2024年第三季度经\n营分析报告最终版…'],
    ['notes.txt', 9, 2, 'notes.txt'],
    ['', 9, 2, ''],
  ])('fits %j', (name, budget, lines, expected) => {
    expect(fitLabel(name, budget, lines)).toBe(expected);
  });

  it('maps names to image types and card colours', () => {
    expect(mimeFromName('Photo.JPG')).toBe('image/jpeg');
    expect(mimeFromName('icon.cur')).toBe('image/x-icon');
    expect(mimeFromName('README')).toBe('image/png');
    expect(looksLikeImageName('README')).toBe(true);
    expect(looksLikeImageName('a.svg')).toBe(true);
    expect(looksLikeImageName('a.txt')).toBe(false);
    expect(fileCardColour('PDF')).toBe('#E5484D');
    expect(fileCardColour('')).toBe('#64748B');
    expect(fileCardColour('xyz')).toBe('#64748B');
  });

  it('shrinks only past 2048 px or 1.5 M characters', () => {
    expect(shrinkPlan(4000, 3000, 10)).toEqual({ width: 2048, height: 1536 });
    expect(shrinkPlan(100, 100, 20_000)).toBeNull();
    expect(shrinkPlan(1000, 500, 1_500_001)).toEqual({ width: 1000, height: 500 });
  });

  it('reads the type the encoder really produced', () => {
    expect(encodedMime('data:image/png;base64,AAA')).toBe('image/png');
    expect(encodedMime('data:,')).toBe('');
  });
});

describe('embeds', () => {
  it.each([
    ['https://example.com/page', true],
    ['http://example.com/page', false],
    ['javascript:alert(1)', false],
    ['file:///etc/passwd', false],
    ['not a url', false],
  ])('%s may be embedded: %s', (link, allowed) => {
    expect(isSafeEmbed(link)).toBe(allowed);
  });
});
