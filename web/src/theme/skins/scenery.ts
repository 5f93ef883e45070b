import type { Skin } from '../types';
import { coreVars, listVars, type SkinLook } from './build';

// Nature and film skins: the core variables, their own list colours and a
// gradient scene behind the panel.
export interface SceneryEntry {
  id: string;
  name: string;
  desc: string;
  look: SkinLook;
  personal: string;
  other: string;
  scene: string;
  preview: string;
}

export function scenerySkin(series: string, entry: SceneryEntry): Skin {
  return {
    id: entry.id,
    name: entry.name,
    desc: entry.desc,
    base: entry.look.base,
    series,
    preview: entry.preview,
    vars: {
      ...coreVars(entry.look),
      ...listVars(entry.look, entry.personal, entry.other),
      '--skin-scene': entry.scene,
    },
  };
}
