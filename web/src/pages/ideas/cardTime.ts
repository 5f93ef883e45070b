const two = (n: number) => String(n).padStart(2, '0');

/** A stored time as MM-DD HH:MM in local time, never broken between date and time; empty when it cannot be read. */
export function cardTime(text: string): string {
  const time = new Date(text);
  if (Number.isNaN(time.getTime())) return '';
  return `${two(time.getMonth() + 1)}-${two(time.getDate())}\u00a0${two(time.getHours())}:${two(time.getMinutes())}`;
}
