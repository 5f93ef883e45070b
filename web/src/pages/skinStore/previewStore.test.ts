import { afterEach, describe, expect, it } from 'vitest';
import { loadLanguageTables, setLanguage } from '../../i18n/translate';
import { previewStoreValue, previewTasks } from './previewStore';

describe('the preview store', () => {
  const store = previewStoreValue('2026-05-12', 0.8);

  it("lists today's tasks by the real rule: the overdue one first, then by time, untimed last", () => {
    const ids = store.todayAll.map((task) => task.id);
    expect(ids[0]).toBe('pv-1');
    expect(ids.filter((id) => ['pv-3', 'pv-4', 'pv-7'].includes(id))).toEqual(['pv-3', 'pv-4', 'pv-7']);
    expect([...ids].sort()).toEqual(['pv-1', 'pv-2', 'pv-3', 'pv-4', 'pv-5', 'pv-7']);
    expect(store.todayTasks).toEqual(store.todayAll);
  });

  it('previews the first three dated tasks after today, pv-3 as the only reminder, at the user opacity', () => {
    expect(store.upcoming.map((task) => task.id)).toEqual(['pv-8', 'pv-9', 'pv-10']);
    expect(store.upcomingMore).toBe(0);
    expect(store.pendingReminders.map((task) => task.id)).toEqual(['pv-3']);
    expect(store.settings).toMatchObject({ theme: 'light', opacity: 0.8, locked: true, detail_pinned: true });
    expect(store.loaded && !store.dockHidden && store.mode === 'focus').toBe(true);
  });

  it('acts without changing anything', async () => {
    const made = await store.actions.create({ title: '新任务', due_date: '2026-05-20' });
    expect(made).toMatchObject({ id: 'pv-1', title: '新任务', due_date: '2026-05-20' });
    expect(await store.actions.deleteFolder(3, 'delete')).toBe(0);
    expect(store.tasks).toHaveLength(10);
  });

  afterEach(() => setLanguage('zh'));

  it('titles its made-up tasks in the shown language', async () => {
    await loadLanguageTables();
    setLanguage('de');
    const titles = previewTasks('2026-05-12').map((task) => task.title);
    expect(titles).toContain('Zahnarzt-Kontrolltermin');
    expect(titles.filter((title) => /[\u4e00-\u9fff]/.test(title))).toEqual([]);
  });
});
