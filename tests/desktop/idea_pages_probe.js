// Page script of idea_pages.sh, run in every window. The widget opens the
// library and reports the tasks its list shows; the library reports each card
// title it shows, where a card and its empty space lie on the page, its toasts,
// the preview image of a link pasted into an idea, and then turns that idea
// into a task through its menu and the to-task dialog. Lines are "<label> <text>".
(function probe() {
  if (!window.__VELQUIST__ || !window.__velquistHost || !document.body) return setTimeout(probe, 50);
  const { label, token } = window.__VELQUIST__;
  // The host puts the window's label before each line.
  const report = (text) => window.webkit.messageHandlers.velquistTest.postMessage(JSON.stringify({ log: text }));
  const $ = (selector, root = document) => root.querySelector(selector);
  const $$ = (selector, root = document) => [...root.querySelectorAll(selector)];
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  async function until(what, find, seconds = 30) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const found = find();
      if (found) return found;
      if (Date.now() > end) throw new Error(`no ${what}`);
      await sleep(100);
    }
  }
  // Reports each text `list()` gives once, as it first appears.
  function watch(kind, list) {
    const seen = new Set();
    setInterval(() => {
      for (const text of list()) {
        if (seen.has(text)) continue;
        seen.add(text);
        report(`${kind} ${text}`);
      }
    }, 100);
  }

  if (label === 'main') {
    watch('task', () => $$('[data-task-id]').map((row) => row.textContent.trim()));
    // A call whose reply nobody waits for.
    const open = () =>
      window.webkit.messageHandlers.velquist.postMessage(
        JSON.stringify({ id: 900000, cmd: 'inspiration_open_main', args: {}, token }),
      );
    until('widget page', () => $('[data-testid="quick-add"]'))
      .then(() => open())
      .catch((error) => report(`failed ${error.message}`));
    return;
  }
  if (label !== 'inspiration-main') return;

  watch('card', () => $$('.ic-title').map((title) => title.textContent));
  watch('toast', () => $$('[role="status"]').map((toast) => toast.textContent));
  const centre = (element) => {
    const r = element.getBoundingClientRect();
    return `${Math.round(r.left + r.width / 2)} ${Math.round(r.top + r.height / 2)}`;
  };
  const cardOf = (title) => $$('.ic-card').find((card) => $('.ic-title', card)?.textContent === title);

  // Where the seeded idea's card and the list's empty end lie now: new ideas move them.
  const places = () => {
    const trip = cardOf('Trip plan');
    const list = $('[data-testid="library-cards"]');
    if (!trip || !list) return [];
    const box = list.getBoundingClientRect();
    return [`card at ${centre(trip)}`, `empty at ${Math.round(box.left + box.width / 2)} ${Math.round(box.bottom - 24)}`];
  };
  watch('place', places);
  // The link idea's card is whole once its link's marker shows: the row of markers comes after
  // the title and moves the cards below it down.
  watch('whole', () =>
    $('.ic-chip.link', cardOf('Weekly notes & plans') ?? document.createElement('div')) ? ['link card'] : [],
  );
  // What the seeded idea's markers are, as they change: tells a missing preview from a broken one.
  watch('chips', () => {
    const chips = $('.ic-chips', cardOf('Trip plan') ?? document.createElement('div'));
    return [chips ? chips.innerHTML.replace(/\s+/g, ' ') : 'none'];
  });
  let editing = 'none';
  setInterval(() => {
    const open = $('[data-idea-editor] .ie-title')?.value ?? 'none';
    if (open !== editing) report(`editor ${open}`);
    editing = open;
  }, 100);

  const run = async () => {
    await until('seeded idea', () => cardOf('Trip plan'));
    report('ready');

    await until('titled link idea', () => cardOf('Weekly notes & plans'), 900);
    // A link pasted into the selected idea shows on its card with its preview image.
    const preview = await until('link preview', () => $('.ic-chip.link img', cardOf('Trip plan')), 900);
    report(`preview ${preview.closest('.ic-chip').title}`);
    const card = cardOf('Trip plan');
    const r = card.getBoundingClientRect();
    card.dispatchEvent(
      new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: r.left + 20, clientY: r.top + 10 }),
    );
    const item = await until('to-task item', () => $$('.pm-item').find((one) => one.textContent === '转为任务'));
    item.click();
    const dialog = await until('to-task dialog', () => $('[data-testid="to-task-dialog"]'));
    await sleep(200);
    const create = await until('create button', () => $$('button', dialog).find((b) => b.textContent === '创建任务'));
    create.click();
    await until('closed dialog', () => !document.contains(dialog));
    report('task made');
  };
  run().catch((error) => report(`failed ${error.message}`));
})();
