import { SKIN_VARIABLES, findSkin, skinIdOf } from './catalogue';
import type { PetPalette, ResolvedTheme, SkinDecor } from './types';

const MARGIN_PROPERTIES = ['--decor-mt', '--decor-mr', '--decor-mb', '--decor-ml'] as const;
const PALETTE_KEYS: readonly (keyof PetPalette)[] = [
  'fur',
  'shade',
  'inner',
  'line',
  'patch',
  'patch2',
  'muzzle',
  'tuft',
  'blush',
];

/** The thirteen properties a pet decoration writes on the root. */
export const PET_DECOR_PROPERTIES: readonly string[] = [
  ...MARGIN_PROPERTIES,
  ...PALETTE_KEYS.map((key) => `--pet-${key}`),
];

/** The nine `--pet-*` colour properties of a palette. */
export function petColourProperties(palette: PetPalette): Record<string, string> {
  return Object.fromEntries(PALETTE_KEYS.map((key) => [`--pet-${key}`, palette[key]]));
}

/** Puts a resolved theme ("light", "dark" or "skin:<id>") and the widget opacity on the document. */
export function applySkin(theme: ResolvedTheme, opacity: number, root: HTMLElement = document.documentElement): void {
  root.style.setProperty('--widget-alpha', String(opacity));
  const skin = findSkin(skinIdOf(theme));
  if (skin) {
    root.setAttribute('data-skin', skin.id);
    root.setAttribute('data-theme', skin.base);
  } else {
    root.removeAttribute('data-skin');
    // An unknown skin and an unresolved "system" both show light.
    root.setAttribute('data-theme', theme === 'dark' ? 'dark' : 'light');
  }
  // No variable of the previous skin may survive the switch.
  for (const name of SKIN_VARIABLES) {
    const value = skin?.vars[name];
    if (value === undefined) root.style.removeProperty(name);
    else root.style.setProperty(name, value);
  }
  applyPetDecor(skin?.decor, root);
}

/** Writes or clears the pet decoration state that the pet layer and the panel margins read. */
export function applyPetDecor(decor: SkinDecor | null | undefined, root: HTMLElement = document.documentElement): void {
  if (!decor) {
    root.removeAttribute('data-pet');
    root.removeAttribute('data-pet-kind');
    for (const name of PET_DECOR_PROPERTIES) root.style.removeProperty(name);
    return;
  }
  root.setAttribute('data-pet', '1');
  root.setAttribute('data-pet-kind', decor.kind);
  MARGIN_PROPERTIES.forEach((name, i) => root.style.setProperty(name, `${decor.margins[i]}px`));
  for (const [name, value] of Object.entries(petColourProperties(decor.palette))) root.style.setProperty(name, value);
}
