import { formatCombo } from '../main/formatCombo';

// Keyboard event codes to the host's key names; any other code has none.
const NAMED: Record<string, string> = {
  Space: 'space',
  Tab: 'tab',
  Enter: 'enter',
  Backspace: 'backspace',
  Delete: 'delete',
  Insert: 'insert',
  Home: 'home',
  End: 'end',
  PageUp: 'pageup',
  PageDown: 'pagedown',
  ArrowUp: 'up',
  ArrowDown: 'down',
  ArrowLeft: 'left',
  ArrowRight: 'right',
  Minus: 'minus',
  Equal: 'equal',
  Comma: 'comma',
  Period: 'period',
  Slash: 'slash',
  Backslash: 'backslash',
  Semicolon: 'semicolon',
  Quote: 'quote',
  Backquote: 'backquote',
  BracketLeft: 'bracketleft',
  BracketRight: 'bracketright',
  PrintScreen: 'printscreen',
};

export function keyNameFromCode(code: string): string | null {
  let m = /^Key([A-Z])$/.exec(code);
  if (m) return m[1].toLowerCase();
  m = /^Digit([0-9])$/.exec(code);
  if (m) return m[1];
  m = /^Numpad([0-9])$/.exec(code);
  if (m) return `num${m[1]}`;
  m = /^F([1-9]|1[0-9]|2[0-4])$/.exec(code);
  if (m) return `f${m[1]}`;
  return NAMED[code] ?? null;
}

const MODIFIER_CODES = new Set([
  'ControlLeft',
  'ControlRight',
  'ShiftLeft',
  'ShiftRight',
  'AltLeft',
  'AltRight',
  'MetaLeft',
  'MetaRight',
]);

export const UNSUPPORTED_KEY = '该按键不支持作为快捷键';
export const NEEDS_MODIFIER = '需包含 Ctrl / Alt / Win 修饰键（或单独使用 F 功能键）';

export type ComboResult = { kind: 'ignore' } | { kind: 'refuse'; reason: string } | { kind: 'combo'; combo: string };

type KeyLike = Pick<KeyboardEvent, 'code' | 'key' | 'ctrlKey' | 'altKey' | 'shiftKey' | 'metaKey'>;

/** What one key press while recording means. */
export function comboFromKeyEvent(e: KeyLike): ComboResult {
  if (MODIFIER_CODES.has(e.code)) return { kind: 'ignore' };
  const name = keyNameFromCode(e.code);
  if (name === null) return e.key === 'Escape' ? { kind: 'ignore' } : { kind: 'refuse', reason: UNSUPPORTED_KEY };
  const mods = [
    e.ctrlKey ? 'ctrl' : '',
    e.altKey ? 'alt' : '',
    e.shiftKey ? 'shift' : '',
    e.metaKey ? 'super' : '',
  ].filter(Boolean);
  const strong = e.ctrlKey || e.altKey || e.metaKey;
  if (!strong && !/^f\d{1,2}$/.test(name)) return { kind: 'refuse', reason: NEEDS_MODIFIER };
  return { kind: 'combo', combo: [...mods, name].join('+') };
}

/** The host's refusal of a shortcut as the user reads it. */
export function parseHotkeyError(text: string, translate: (key: string, vars?: Record<string, string>) => string) {
  const m = /^hotkey_error\/(dup|occupied|bad)\/([^/]*)(?:\/(.*))?$/s.exec(text);
  if (!m) return translate(text);
  const combo = formatCombo(m[2]);
  if (m[1] === 'dup')
    return translate('{combo} 已被「{action}」使用，请换一个组合', { combo, action: translate(m[3] ?? '') });
  if (m[1] === 'occupied') return translate('{combo} 已被其他软件占用，请换一个组合', { combo });
  return translate('无法识别的快捷键「{combo}」，请换一个组合', { combo });
}
