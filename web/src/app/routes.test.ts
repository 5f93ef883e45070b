import { describe, expect, it } from 'vitest';
import { noteLabelFromRoute, selectRoute, windowLabelOf } from './routes';

describe('route selection', () => {
  it.each([
    ['', 'MainWidget', 'main'],
    ['#/foo', 'MainWidget', 'main'],
    ['#/skin-store', 'SkinStorePage', 'skin-store'],
    ['#/reminder-toast', 'ReminderToastPage', 'reminder-toast'],
    ['#/inspiration/main', 'IdeaLibraryPage', 'inspiration-main'],
    ['#/inspiration/canvas', 'CanvasPage', 'inspiration-canvas'],
    ['#/inspiration/quick', 'QuickCapturePage', 'inspiration-quick'],
    ['#/note', 'NotePage', 'note-1'],
    ['#/note?w=note-3', 'NotePage', 'note-3'],
    ['#/notebook', 'NotePage', 'note-1'],
    ['#/inspiration', 'MainWidget', 'main'],
    ['#/skin-store?x=1', 'SkinStorePage', 'skin-store'],
  ])('%j shows %s in window %s', (hash, page, label) => {
    const route = selectRoute(hash);
    expect(route.page).toBe(page);
    expect(windowLabelOf(route, hash)).toBe(label);
  });

  it('gives the widget and the notes the shared task store', () => {
    expect(selectRoute('').withStore).toBe(true);
    expect(selectRoute('#/note').withStore).toBe(true);
    expect(selectRoute('#/inspiration/main').withStore).toBe(false);
  });
});

describe('note window label', () => {
  it.each([
    ['#/note', 'note-1'],
    ['#/note?w=note-6', 'note-1'],
    ['#/note?w=note-0', 'note-1'],
    ['#/note?w=abc', 'note-1'],
    ['#/note?w=note-33', 'note-1'],
    ['#/note?w=', 'note-1'],
    ['#/note?w=note-3', 'note-3'],
    ['#/note?x=1&w=note-5', 'note-5'],
    ['#/note?w=note-2?w=note-4', 'note-1'],
  ])('%j gives %s', (hash, label) => {
    expect(noteLabelFromRoute(hash)).toBe(label);
  });
});
