/** The id of the idea card at a page position (hit tests of drops and merge drags). */
export const ideaIdAt = (x: number, y: number): string | null =>
  document.elementFromPoint(x, y)?.closest<HTMLElement>('[data-idea-id]')?.dataset.ideaId ?? null;
