import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { allRows } from '../i18n/dictionaries';
import { SKINS, SKIN_SERIES, findSkin, petDecorOf, seriesOf, skinIdOf, skinsOfSeries } from './catalogue';
import { PHOTO_FILES } from './skins/photo';

const CORE_VARS = [
  '--accent',
  '--accent-weak',
  '--skin-glass-rgb',
  '--card',
  '--card-solid',
  '--text',
  '--text2',
  '--border',
  '--hover',
  '--done',
  '--overdue',
  '--overdue-bg',
  '--danger',
  '--shadow',
  '--dot',
];
const LIST_VARS = ['--cat-work', '--cat-personal', '--cat-other', '--prio-1', '--prio-2'];

/** Evaluates a "calc(var(--widget-alpha) * a + b)" style alpha at the given opacity. */
function alphaAt(value: string, opacity: number): number {
  const calc = /calc\((.*?)\)+$/.exec(value)?.[1] ?? '';
  const expression = calc.replace(/var\(--widget-alpha\)/g, String(opacity));
  if (!/^[\d.\s*+]+$/.test(expression)) throw new Error(`unexpected formula ${value}`);
  return expression
    .split('+')
    .map((term) => term.split('*').reduce((product, factor) => product * Number(factor), 1))
    .reduce((sum, term) => sum + term, 0);
}

const alphaOf = (rgba: string) => Number(/,\s*([\d.]+)\)$/.exec(rgba)?.[1]);

describe('skin catalogue', () => {
  it('holds the five series in store order with their skins', () => {
    expect(SKIN_SERIES).toEqual(['经典配色', '自然风光系列', '胶片光影系列', '风光摄影系列', '毛绒伙伴']);
    expect(SKIN_SERIES.map((series) => skinsOfSeries(series).length)).toEqual([6, 6, 8, 6, 6]);
    // Series are contiguous in the catalogue, so tabs and cards share its order.
    expect(SKINS.map(seriesOf).filter((series, i, all) => series !== all[i - 1])).toEqual(SKIN_SERIES);
    const film = skinsOfSeries('胶片光影系列');
    expect(film.filter((skin) => skin.base === 'light')).toHaveLength(4);
    expect(new Set(SKINS.map((skin) => skin.id)).size).toBe(SKINS.length);
  });

  it('gives every skin the core variables under the shared rules', () => {
    for (const skin of SKINS) {
      const vars = skin.vars;
      expect(
        CORE_VARS.filter((name) => !(name in vars)),
        skin.id,
      ).toEqual([]);
      expect(vars['--dot'], skin.id).toBe(vars['--accent']);
      const weak = alphaOf(vars['--accent-weak']);
      if (skin.base === 'light') expect(weak >= 0.1 && weak <= 0.12, skin.id).toBe(true);
      else expect(weak >= 0.14 && weak <= 0.16, skin.id).toBe(true);
      // Opacity 1 makes the cards 0.97 opaque, 0.1 gives 0.142.
      expect(alphaAt(vars['--card'], 1), skin.id).toBeCloseTo(0.97);
      expect(alphaAt(vars['--card'], 0.1), skin.id).toBeCloseTo(0.142);
      expect(skin.preview, skin.id).not.toBe('');
    }
  });

  it('gives scenery skins a scene and list colours, and keeps them off the classic skins', () => {
    for (const skin of SKINS) {
      const scenery = ['自然风光系列', '胶片光影系列', '风光摄影系列'].includes(seriesOf(skin));
      expect(
        LIST_VARS.every((name) => name in skin.vars),
        skin.id,
      ).toBe(scenery);
      if (scenery) expect(skin.vars['--cat-work'], skin.id).toBe(skin.vars['--accent']);
      expect('--skin-scene' in skin.vars, skin.id).toBe(seriesOf(skin) !== '经典配色');
    }
  });

  it('makes each pet skin a decor, a tiled scene and a tile preview', () => {
    for (const skin of skinsOfSeries('毛绒伙伴')) {
      expect(skin.decor, skin.id).toBeDefined();
      expect(skin.vars['--skin-scene-repeat']).toBe('no-repeat, repeat, no-repeat');
      expect(skin.vars['--skin-scene']).toContain('data:image/svg+xml,');
      expect(skin.preview).toContain('120px 120px');
    }
    expect(skinsOfSeries('毛绒伙伴').map((skin) => skin.decor!.kind)).toEqual([
      'giraffe',
      'cat',
      'whale',
      'panda',
      'rabbit',
      'penguin',
    ]);
  });

  it('ships every photograph the photo skins load, as JPEG', () => {
    const publicDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'public');
    expect(PHOTO_FILES).toHaveLength(6);
    for (const file of PHOTO_FILES) {
      const bytes = readFileSync(path.join(publicDir, file));
      expect([bytes[0], bytes[1], bytes[2]], file).toEqual([0xff, 0xd8, 0xff]);
      for (const skin of skinsOfSeries('风光摄影系列').filter((s) => s.vars['--skin-scene'].includes(file))) {
        expect(skin.preview).toContain(file);
      }
    }
  });

  it('has a translation row for every name, description and series', () => {
    const rows = allRows('Linux');
    const texts = [...SKIN_SERIES, ...SKINS.flatMap((skin) => [skin.name, skin.desc])];
    expect(texts.filter((text) => !(text in rows))).toEqual([]);
  });
});

describe('catalogue lookups', () => {
  it.each([
    ['skin:cloud', 'cloud'],
    ['skin:', ''],
    ['light', undefined],
    ['system', undefined],
    [null, undefined],
  ])('skinIdOf(%s) is %s', (theme, id) => {
    expect(skinIdOf(theme)).toBe(id);
  });

  it('finds skins and pet decorations by theme', () => {
    expect(findSkin('ocean')?.base).toBe('dark');
    expect(findSkin('nope')).toBeUndefined();
    expect(petDecorOf('skin:pet-rabbit')?.margins).toEqual([106, 62, 40, 62]);
    expect(petDecorOf('skin:sunset')).toBeUndefined();
    expect(petDecorOf('skin:missing')).toBeUndefined();
  });
});
