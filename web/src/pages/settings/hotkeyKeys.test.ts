import { describe, expect, it } from 'vitest';
import { comboFromKeyEvent, NEEDS_MODIFIER, parseHotkeyError, UNSUPPORTED_KEY } from './hotkeyKeys';

const key = (
  code: string,
  mods: Partial<Record<'ctrlKey' | 'altKey' | 'shiftKey' | 'metaKey', boolean>> = {},
  k = '',
) => ({ code, key: k, ctrlKey: false, altKey: false, shiftKey: false, metaKey: false, ...mods }) as KeyboardEvent;

describe('recording a shortcut', () => {
  it.each([
    ['Ctrl+Shift+K', key('KeyK', { ctrlKey: true, shiftKey: true }), { kind: 'combo', combo: 'ctrl+shift+k' }],
    ['F8 alone', key('F8'), { kind: 'combo', combo: 'f8' }],
    ['Alt+ArrowUp', key('ArrowUp', { altKey: true }), { kind: 'combo', combo: 'alt+up' }],
    ['Ctrl+Numpad5', key('Numpad5', { ctrlKey: true }), { kind: 'combo', combo: 'ctrl+num5' }],
    ['Win+Digit1', key('Digit1', { metaKey: true }), { kind: 'combo', combo: 'super+1' }],
    ['Shift+K', key('KeyK', { shiftKey: true }), { kind: 'refuse', reason: NEEDS_MODIFIER }],
    ['Alt alone', key('AltLeft', { altKey: true }), { kind: 'ignore' }],
    ['unnamed key', key('IntlRo', { ctrlKey: true }), { kind: 'refuse', reason: UNSUPPORTED_KEY }],
    ['Ctrl+Escape', key('Escape', { ctrlKey: true }, 'Escape'), { kind: 'ignore' }],
  ])('%s', (_, event, expected) => {
    expect(comboFromKeyEvent(event)).toEqual(expected);
  });
});

describe('host refusals', () => {
  const t = (text: string, vars?: Record<string, string>) =>
    text.replace(/\{(\w+)\}/g, (_, name: string) => vars?.[name] ?? '');
  it.each([
    ['hotkey_error/dup/alt+q/唤起 / 收起挂件', 'Alt+Q 已被「唤起 / 收起挂件」使用，请换一个组合'],
    ['hotkey_error/occupied/ctrl+f1', 'Ctrl+F1 已被其他软件占用，请换一个组合'],
    ['hotkey_error/bad/ctrl+', '无法识别的快捷键「Ctrl」，请换一个组合'],
    ['something else', 'something else'],
  ])('%s', (text, expected) => {
    expect(parseHotkeyError(text, t)).toBe(expected);
  });
});
