/** Only https pages may be embedded on a board; the embedded frame never gets the host channel's token. */
export function isSafeEmbed(link: string): boolean {
  try {
    return new URL(link).protocol === 'https:';
  } catch {
    return false;
  }
}
