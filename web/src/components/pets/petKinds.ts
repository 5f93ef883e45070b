import type { PetKind } from '../../theme';
import { catArt } from './CatArt';
import { giraffeArt } from './GiraffeArt';
import type { PetArt } from './petArt';
import { pandaArt } from './PandaArt';
import { penguinArt } from './PenguinArt';
import { rabbitArt } from './RabbitArt';
import { whaleArt } from './WhaleArt';

export const PET_ART: Readonly<Record<PetKind, PetArt>> = {
  giraffe: giraffeArt,
  cat: catArt,
  whale: whaleArt,
  panda: pandaArt,
  rabbit: rabbitArt,
  penguin: penguinArt,
};

/** Their parked scenes are wider than the sliver: at the right edge they turn to face the screen. */
export const MIRRORED_AT_RIGHT_EDGE: ReadonlySet<PetKind> = new Set(['whale', 'rabbit']);
