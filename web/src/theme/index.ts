// Themes and skins: base palettes (theme.css), the skin catalogue, and the
// functions that put a theme on the document.
export type {
  BaseTheme,
  DecorMargins,
  PetKind,
  PetPalette,
  ResolvedTheme,
  Skin,
  SkinDecor,
  ThemeSetting,
} from './types';
export {
  SKINS,
  SKIN_SERIES,
  CLASSIC_SERIES,
  SKIN_VARIABLES,
  findSkin,
  skinIdOf,
  petDecorOf,
  seriesOf,
  skinsOfSeries,
} from './catalogue';
export { applySkin, applyPetDecor, petColourProperties, PET_DECOR_PROPERTIES } from './applySkin';
export {
  NO_DECOR_MARGINS,
  decorMarginsOf,
  isDarkLook,
  resolveTheme,
  systemPrefersDark,
  subscribeSystemDark,
  applyThemeSetting,
} from './resolve';
export { useSystemDark, useAppliedTheme, type AppliedThemeOptions } from './useTheme';
