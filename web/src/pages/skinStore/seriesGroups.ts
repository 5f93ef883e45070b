import { SKINS, findSkin, seriesOf, skinIdOf, type Skin } from '../../theme';

export interface SeriesGroup {
  /** The Chinese series name; the tab shows it translated. */
  name: string;
  skins: readonly Skin[];
}

/** Skins grouped by series, groups in the order their names first occur, skins in catalogue order. */
export function groupSkins(skins: readonly Skin[]): SeriesGroup[] {
  const groups = new Map<string, Skin[]>();
  for (const skin of skins) {
    const name = seriesOf(skin);
    const group = groups.get(name);
    if (group) group.push(skin);
    else groups.set(name, [skin]);
  }
  return [...groups].map(([name, members]) => ({ name, skins: members }));
}

export const SERIES_GROUPS: readonly SeriesGroup[] = groupSkins(SKINS);

/** The skin the theme setting names, when the catalogue holds it. */
export function skinInUse(theme: unknown): Skin | undefined {
  return findSkin(skinIdOf(theme));
}

/** The tab the user picked; else the group of the skin in use; else the first group. */
export function selectedGroupName(picked: string | null, theme: unknown, groups: readonly SeriesGroup[]): string {
  if (picked !== null && groups.some((group) => group.name === picked)) return picked;
  const inUse = skinInUse(theme);
  const holding = inUse && groups.find((group) => group.skins.includes(inUse));
  return (holding ?? groups[0]).name;
}
