// Page script of the ghost check in widget_pages.sh: for each theme it holds
// the widget still ("still <step>": the test reads the window's own image),
// opens a panel when the test presses F9 ("open <step>": the test closes it
// with Escape) and holds still again once it is gone ("closed <step>"), so
// the image after can be set beside the one before; the test's next F9 says
// it has read it. Steps: the task editor, and in the planner the settings
// dialog and a visit from the calendar to the list page and back.
(function probe() {
  if (!window.lumbrook || !window.__VELQUIST__ || !document.querySelector('.shell .title-bar')) return setTimeout(probe, 50);
  if (window.__VELQUIST__.label !== 'main') return;
  const api = window.lumbrook;
  const params = @PARAMS@;
  const report = (text) => window.webkit.messageHandlers.velquistTest.postMessage(JSON.stringify({ log: text }));
  const $ = (selector) => document.querySelector(selector);
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  async function until(what, find, seconds = 30) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const found = find();
      if (found) return found;
      if (Date.now() > end) throw new Error(`no ${what}`);
      await sleep(50);
    }
  }
  // Two frames and a moment: what the page holds is on the screen.
  const settled = async () => {
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    await sleep(700);
  };
  const f9 = () =>
    new Promise((resolve) =>
      window.addEventListener('keydown', function seen(event) {
        if (event.key !== 'F9') return;
        window.removeEventListener('keydown', seen, true);
        resolve();
      }, true),
    );
  const root = document.documentElement;
  const shows = (theme) =>
    theme.startsWith('skin:') ? root.dataset.skin === theme.slice(5) : !root.dataset.skin && root.dataset.theme === theme;

  // One step: still, the panel opened on F9 and closed by the test, still again.
  async function step(name, open, isOpen) {
    await settled();
    report(`still ${name}`);
    await f9();
    await open();
    await until(`${name} open`, isOpen);
    await settled();
    report(`open ${name}`);
    await until(`${name} closed`, () => !isOpen(), 60);
    await settled();
    report(`closed ${name}`);
    await f9();
  }

  // A skin (compositing on or off) gives the window a fresh view, and this
  // script starts again there: the themes done so far are remembered.
  const doneKey = `ghosts-done-${params.run}`;
  const done = JSON.parse(localStorage.getItem(doneKey) ?? '[]');
  async function run() {
    for (const theme of params.themes) {
      if (done.includes(theme)) continue;
      if (!shows(theme)) {
        const skinned = 'skin' in root.dataset;
        await api.updateSettings({ theme });
        // In or out of a skin, this page is replaced by a fresh one: it goes on there.
        if (theme.startsWith('skin:') !== skinned) return;
      }
      await until(`theme ${theme}`, () => shows(theme));
      const tag = theme.replace('skin:', '');
      await step(
        `editor ${tag}`,
        async () => (await until('task row', () => $('[data-testid="task-row"]'))).click(),
        () => $('[data-testid="task-editor"]'),
      );
      // The settings open in the planner.
      await api.setMode('expanded');
      await until('calendar page', () => $('.calendar-page'));
      await step(
        `settings ${tag}`,
        async () => $('.title-bar button[title="打开设置"]').click(),
        () => $('.settings-mask'),
      );
      const rail = () => [...document.querySelectorAll('.nav-rail-entry')];
      // The list page is the "panel": Escape there is the test's way back to the calendar.
      await step(
        `planner ${tag}`,
        async () => {
          rail()[1].click();
          await until('list page', () => $('.list-view'));
          const back = (event) => {
            if (event.key !== 'Escape') return;
            event.stopImmediatePropagation();
            event.preventDefault();
            window.removeEventListener('keydown', back, true);
            rail()[0].click();
          };
          window.addEventListener('keydown', back, true);
        },
        () => $('.list-view'),
      );
      await api.setMode('focus');
      await until('focus view', () => !$('.calendar-page'));
      done.push(theme);
      localStorage.setItem(doneKey, JSON.stringify(done));
    }
    report('ghosts done');
  }
  run().catch((error) => report(`failed ${error && error.message ? error.message : error}`));
})();
