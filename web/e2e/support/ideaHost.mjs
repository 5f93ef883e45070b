// An idea page in Chromium with the fake host answering as a small idea
// library would: ideas and canvases kept in the page, changes announced with
// "inspiration:store:changed" as the host does.
import { addExtraScript } from './taskHost.mjs';

/** Runs in the page before its scripts (passed to addInitScript with the fixture). */
export function installIdeaHost(fixture) {
  const host = window.__fakeHost;
  let serial = 0;
  const stamp = (minutes) => {
    const d = new Date(2026, 11, 14, 9, 0);
    d.setMinutes(d.getMinutes() + minutes);
    const pad = (n) => String(n).padStart(2, '0');
    return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}T${pad(d.getHours())}:${pad(d.getMinutes())}:00+08:00`;
  };
  const ideas = fixture.ideas.map((idea, index) => ({
    id: `idea-${index + 1}`,
    title: '',
    content: '',
    tags: [],
    created_at: stamp(index * 7),
    updated_at: stamp(index * 7),
    ...idea,
    attachments: (idea.attachments ?? []).map((attachment, position) => ({
      id: `att-${index + 1}-${position}`,
      idea_id: `idea-${index + 1}`,
      name: '',
      source_path: null,
      local_path: null,
      url: null,
      position,
      created_at: stamp(index * 7),
      ...attachment,
    })),
  }));
  const canvases = (fixture.canvases ?? []).map((canvas, index) => ({
    id: `canvas-${index + 1}`,
    created_at: stamp(index * 11 + 3),
    updated_at: stamp(index * 11 + 30),
    ...canvas,
  }));
  const changed = () => setTimeout(() => host.emit('inspiration:store:changed', { kind: 'idea' }), 5);
  const find = (id) => ideas.find((idea) => idea.id === id);
  const newest = () => [...ideas].sort((a, b) => (a.created_at < b.created_at ? 1 : -1));

  host.handle('get_settings', () => fixture.settings);
  host.handle('idea_list', ({ query }) => {
    const q = String(query ?? '')
      .trim()
      .toLowerCase();
    return newest().filter(
      (idea) => q === '' || [idea.title, idea.content, ...idea.tags].some((text) => text.toLowerCase().includes(q)),
    );
  });
  host.handle('canvas_list', () => canvases);
  host.handle('idea_get', ({ id }) => find(id));
  host.handle('idea_create', ({ title, content }) => {
    const idea = {
      id: `new-${++serial}`,
      title,
      content,
      tags: [],
      created_at: stamp(10000 + serial),
      updated_at: stamp(10000 + serial),
      attachments: [],
    };
    ideas.push(idea);
    changed();
    return idea;
  });
  host.handle('idea_update', ({ id, title, content, tags }) => {
    Object.assign(find(id), { title, content, tags });
    changed();
    return find(id);
  });
  host.handle('idea_merge', ({ targetId, sourceIds }) => {
    const target = find(targetId);
    for (const id of sourceIds) {
      const source = find(id);
      target.content += `\n---\n${source.content}`;
      target.attachments.push(...source.attachments);
      ideas.splice(ideas.indexOf(source), 1);
    }
    changed();
    return null;
  });
  host.handle('inspiration_check_paths', ({ paths }) => paths.map((path) => !String(path).includes('missing')));
  host.handle('list_folders', () => ({ folders: [] }));
  for (const cmd of [
    'idea_report_selection',
    'inspiration_drop_install',
    'inspiration_quick_resize',
    'inspiration_quick_cancel',
    'idea_open_in_main',
  ]) {
    host.handle(cmd, () => null);
  }
  host.handle('inspiration_pin_state', () => false);
}

/**
 * Opens an idea window's page with the fixture; resolves once `ready` is on the page.
 * `window` is the page's label and route after "#"; `extra` as for openTaskPage.
 */
export async function openIdeaPage(h, fixture, ready, viewport, window, extra) {
  const page = await h.browser.context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  await page.setViewportSize(viewport);
  await page.addInitScript(
    (value) => {
      window.__fakeHostOptions = value;
    },
    { label: window.label, token: 'e2e-token' },
  );
  await page.addInitScript({ path: h.fakeHostScript });
  await page.addInitScript(installIdeaHost, fixture);
  if (extra) await addExtraScript(page, extra);
  await page.goto(`${h.server.origin}/index.html${window.route}`);
  await page.locator(ready).first().waitFor();
  await page.evaluate(() => document.fonts.ready);
  return { page, problems };
}
