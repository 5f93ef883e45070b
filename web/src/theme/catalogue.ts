import { CLASSIC_SKINS } from './skins/classic';
import { FILM_SERIES, FILM_SKINS } from './skins/film';
import { NATURE_SERIES, NATURE_SKINS } from './skins/nature';
import { PET_SERIES, PET_SKINS } from './skins/pets';
import { PHOTO_SERIES, PHOTO_SKINS } from './skins/photo';
import type { Skin, SkinDecor } from './types';

export const CLASSIC_SERIES = '经典配色';

/** Series in store order; each is a tab of the skin store. */
export const SKIN_SERIES: readonly string[] = [CLASSIC_SERIES, NATURE_SERIES, FILM_SERIES, PHOTO_SERIES, PET_SERIES];

/** Every skin, in store order. */
export const SKINS: readonly Skin[] = [...CLASSIC_SKINS, ...NATURE_SKINS, ...FILM_SKINS, ...PHOTO_SKINS, ...PET_SKINS];

const BY_ID = new Map(SKINS.map((skin) => [skin.id, skin]));

/** Every variable that any skin sets: switching skins clears the ones the new skin leaves unset. */
export const SKIN_VARIABLES: readonly string[] = [...new Set(SKINS.flatMap((skin) => Object.keys(skin.vars)))];

export function findSkin(id: string | null | undefined): Skin | undefined {
  return id == null ? undefined : BY_ID.get(id);
}

export function skinIdOf(theme: unknown): string | undefined {
  return typeof theme === 'string' && theme.startsWith('skin:') ? theme.slice('skin:'.length) : undefined;
}

export function petDecorOf(theme: unknown): SkinDecor | undefined {
  return findSkin(skinIdOf(theme))?.decor;
}

export function seriesOf(skin: Skin): string {
  return skin.series ?? CLASSIC_SERIES;
}

export function skinsOfSeries(series: string): Skin[] {
  return SKINS.filter((skin) => seriesOf(skin) === series);
}
