import type { BaseTheme } from '../types';

// Shared pieces of the skin records: the variables every skin sets follow
// fixed rules from a handful of colours.

export const CARD_ALPHA = 'calc(var(--widget-alpha) * 0.92 + 0.05)';

/** The overdue ground that goes with each overdue colour in use. */
const OVERDUE_GROUND: Readonly<Record<string, string>> = {
  '#d9820f': 'rgba(217, 130, 15, 0.12)',
  '#f0a232': 'rgba(240, 162, 50, 0.15)',
  '#eda23a': 'rgba(237, 162, 58, 0.15)',
  '#cf4f1f': 'rgba(207, 79, 31, 0.12)',
};

/** "#rrggbb" → "r, g, b". */
export function hexToRgb(hex: string): string {
  const value = Number.parseInt(hex.slice(1), 16);
  return `${(value >> 16) & 255}, ${(value >> 8) & 255}, ${value & 255}`;
}

export interface SkinLook {
  base: BaseTheme;
  accent: string;
  /** "r, g, b" of the glass. */
  glass: string;
  cardSolid: string;
  text: string;
  text2: string;
  /** "r, g, b" of the cards. */
  card: string;
  border: string;
  hover: string;
  done: string;
  shadow: string;
  overdue: string;
  danger: string;
}

/** The fifteen variables that every skin sets. */
export function coreVars(look: SkinLook): Record<string, string> {
  const overdueBg = OVERDUE_GROUND[look.overdue];
  if (!overdueBg) throw new Error(`no overdue ground for ${look.overdue}`);
  return {
    '--accent': look.accent,
    '--accent-weak': `rgba(${hexToRgb(look.accent)}, ${look.base === 'dark' ? 0.15 : 0.1})`,
    '--skin-glass-rgb': look.glass,
    '--card': `rgba(${look.card}, ${CARD_ALPHA})`,
    '--card-solid': look.cardSolid,
    '--text': look.text,
    '--text2': look.text2,
    '--border': look.border,
    '--hover': look.hover,
    '--done': look.done,
    '--overdue': look.overdue,
    '--overdue-bg': overdueBg,
    '--danger': look.danger,
    '--shadow': look.shadow,
    '--dot': look.accent,
  };
}

/** List and priority colours of the scenery skins (the classic and pet skins keep the palette's). */
export function listVars(look: SkinLook, personal: string, other: string): Record<string, string> {
  const dark = look.base === 'dark';
  return {
    '--cat-work': look.accent,
    '--cat-personal': personal,
    '--cat-other': other,
    '--prio-1': dark ? '#f0a232' : '#d98a06',
    '--prio-2': dark ? look.danger : '#e5484d',
  };
}

/** Shorthand for the shadow every skin draws with. */
export function shadow(rgba: string): string {
  return `0 10px 34px ${rgba}`;
}
