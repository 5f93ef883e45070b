// The months a calendar may browse: 11 before to 11 after the current one,
// counted as year × 12 + month.

export interface MonthRange {
  /** year × 12 + month index (0-based) of the first and last browsable month. */
  first: number;
  last: number;
  lowestYear: number;
  highestYear: number;
}

export const monthIndexOf = (date: Date): number => date.getFullYear() * 12 + date.getMonth();

export function browsableRange(now: Date): MonthRange {
  const current = monthIndexOf(now);
  const first = current - 11;
  const last = current + 11;
  return { first, last, lowestYear: Math.floor(first / 12), highestYear: Math.floor(last / 12) };
}

// Fixed once, when the page loads.
export const LOADED_RANGE: MonthRange = browsableRange(new Date());
