import type { ComponentType } from 'react';

/** The drawings of one kind of pet: around the panel, in the parked sliver's place, and its face for the store. */
export interface PetArt {
  Peek: ComponentType;
  Docked: ComponentType;
  Face: ComponentType;
}
