// A stored shortcut ("alt+q") as the user reads it ("Alt+Q").
const NAMES: Record<string, string> = {
  ctrl: 'Ctrl',
  alt: 'Alt',
  shift: 'Shift',
  super: 'Win',
  meta: 'Win',
  win: 'Win',
  cmd: 'Win',
  space: 'Space',
  esc: 'Esc',
  enter: 'Enter',
  tab: 'Tab',
  backspace: 'Backspace',
  up: '↑',
  down: '↓',
  left: '←',
  right: '→',
};

export function formatCombo(combo: unknown): string {
  if (typeof combo !== 'string') return '';
  return combo
    .split('+')
    .filter((part) => part !== '')
    .map((part) => NAMES[part.toLowerCase()] ?? part.charAt(0).toUpperCase() + part.slice(1))
    .join('+');
}
