/** The platform text the wording of the autostart switch depends on. */
export function platformText(nav: { platform?: string; userAgent?: string } = navigator): string {
  return `${nav.platform ?? ''} ${nav.userAgent ?? ''}`;
}

// Only Windows starts programs "with Windows"; every other desktop has login items.
export function startsWithWindows(platform: string): boolean {
  return /Win/.test(platform);
}
