/** The `theme` setting: "system", "light", "dark" or "skin:" followed by a skin id. */
export type ThemeSetting = string;

/** A theme after "system" has been settled: "light", "dark" or "skin:<id>". */
export type ResolvedTheme = string;

export type BaseTheme = 'light' | 'dark';

export type PetKind = 'giraffe' | 'cat' | 'whale' | 'panda' | 'rabbit' | 'penguin';

export interface PetPalette {
  fur: string;
  shade: string;
  inner: string;
  line: string;
  patch: string;
  patch2: string;
  muzzle: string;
  tuft: string;
  blush: string;
}

/** Top, right, bottom, left, in CSS pixels. */
export type DecorMargins = readonly [number, number, number, number];

export interface SkinDecor {
  kind: PetKind;
  margins: DecorMargins;
  palette: PetPalette;
}

export interface Skin {
  id: string;
  /** Chinese; shown through translate. */
  name: string;
  desc: string;
  base: BaseTheme;
  /** Chinese series name; absent for the classic series. */
  series?: string;
  /** A CSS `background` for the skin's card in the store. */
  preview: string;
  /** CSS custom property name → value. */
  vars: Readonly<Record<string, string>>;
  decor?: SkinDecor;
}
