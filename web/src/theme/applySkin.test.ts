import { afterEach, describe, expect, it } from 'vitest';
import { applyPetDecor, applySkin, PET_DECOR_PROPERTIES } from './applySkin';
import { SKIN_VARIABLES, findSkin } from './catalogue';

const root = document.documentElement;
const prop = (name: string) => root.style.getPropertyValue(name);
const skinVarsLeft = () => SKIN_VARIABLES.filter((name) => prop(name) !== '');

afterEach(() => {
  root.removeAttribute('style');
  for (const attr of ['data-theme', 'data-skin', 'data-pet', 'data-pet-kind']) root.removeAttribute(attr);
});

describe('applySkin', () => {
  it.each([
    // theme, data-theme, data-skin
    ['light', 'light', null],
    ['dark', 'dark', null],
    ['system', 'light', null], // unresolved "system" shows light
    ['skin:not-a-skin', 'light', null],
    ['skin:obsidian', 'dark', 'obsidian'],
    ['skin:nature-snowymount', 'light', 'nature-snowymount'],
    ['skin:photo-starry', 'dark', 'photo-starry'],
  ])('%s → data-theme %s, data-skin %s', (theme, dataTheme, dataSkin) => {
    applySkin(theme, 0.6);
    expect(root.getAttribute('data-theme')).toBe(dataTheme);
    expect(root.getAttribute('data-skin')).toBe(dataSkin);
    if (dataSkin === null) expect(skinVarsLeft()).toEqual([]);
  });

  it('writes the opacity as --widget-alpha', () => {
    applySkin('light', 0.35);
    expect(prop('--widget-alpha')).toBe('0.35');
  });

  it('sets exactly the variables of the skin', () => {
    applySkin('skin:nature-lavender', 1);
    const skin = findSkin('nature-lavender')!;
    expect(skinVarsLeft().sort()).toEqual(Object.keys(skin.vars).sort());
    expect(prop('--accent')).toBe('#8a6fc8');
    expect(prop('--skin-scene')).toContain('radial-gradient');
  });

  it('leaves no variable of a nature skin behind a classic one', () => {
    applySkin('skin:nature-snowymount', 0.6);
    applySkin('skin:sakura', 0.6);
    for (const name of ['--skin-scene', '--cat-work', '--cat-personal', '--prio-1']) expect(prop(name)).toBe('');
    expect(prop('--accent')).toBe('#d9567f');
  });

  it('drops every skin variable and the photo glass when switching to dark', () => {
    applySkin('skin:photo-lake', 0.6);
    expect(prop('--scene-alpha')).toBe('calc(0.45 + var(--widget-alpha) * 0.55)');
    expect(prop('--skin-scene')).toContain('/skins/lake-mirror.jpg');
    applySkin('dark', 0.6);
    expect(skinVarsLeft()).toEqual([]);
    expect(root.hasAttribute('data-skin')).toBe(false);
  });

  it('puts the pet decoration on for a pet skin and clears it on any other theme', () => {
    applySkin('skin:pet-whale', 0.6);
    expect(root.getAttribute('data-pet')).toBe('1');
    expect(root.getAttribute('data-pet-kind')).toBe('whale');
    expect([prop('--decor-mt'), prop('--decor-mr'), prop('--decor-mb'), prop('--decor-ml')]).toEqual([
      '114px',
      '96px',
      '28px',
      '96px',
    ]);
    expect(prop('--pet-fur')).toBe('#5fb0ee');
    expect(prop('--pet-blush')).toBe('#f8a9b8');
    expect(prop('--skin-scene-size')).toBe('auto, 300px 300px, auto');

    applySkin('skin:cloud', 0.6);
    expect(root.hasAttribute('data-pet')).toBe(false);
    expect(root.hasAttribute('data-pet-kind')).toBe(false);
    expect(PET_DECOR_PROPERTIES.filter((name) => prop(name) !== '')).toEqual([]);
    expect(prop('--skin-scene-size')).toBe('');
  });
});

describe('applyPetDecor', () => {
  it('writes thirteen properties and clears them with none', () => {
    applyPetDecor(findSkin('pet-panda')!.decor);
    expect(PET_DECOR_PROPERTIES).toHaveLength(13);
    expect(PET_DECOR_PROPERTIES.every((name) => prop(name) !== '')).toBe(true);
    expect(prop('--pet-patch2')).toBe('#9ad06a');
    applyPetDecor(undefined);
    expect(PET_DECOR_PROPERTIES.filter((name) => prop(name) !== '')).toEqual([]);
    expect(root.hasAttribute('data-pet')).toBe(false);
  });
});
