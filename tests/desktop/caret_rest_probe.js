// Page script of caret_rest.sh, run in every window. It gives the keyboard
// fields in turn: the widget's "add a task" line, the task editor's title
// (the suite opens the editor with its shortcut), the planner's search (the
// suite opens it with Ctrl+F) and, in the idea library, the idea editor's
// text. For each it reports "field <name> ready" once the field has the
// focus, and "value <name> <JSON text>" at every change of its text; a text
// ending in the suite's marker "qed" moves on to the next field.
(function probe() {
  if (!window.lumbrook || !window.__VELQUIST__ || !window.__velquistHost || !document.body) return setTimeout(probe, 50);
  const { label, token } = window.__VELQUIST__;
  const api = window.lumbrook;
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
  // Resolves once the field's text ends in the marker: what came before it is the suite's to judge.
  async function typedInto(name, selector, focus = false) {
    // Long enough to outwait the suite's check of the field before, which may fail.
    const field = await until(name, () => $(selector), 120);
    if (focus) field.focus();
    await until(`${name} focused`, () => document.activeElement === field);
    await sleep(300);
    return new Promise((resolve) => {
      field.addEventListener('input', () => {
        report(`value ${name} ${JSON.stringify(field.value)}`);
        if (field.value.endsWith('qed')) resolve(field);
      });
      report(`field ${name} ready`);
    });
  }

  async function widget() {
    await typedInto('add-line', '[data-testid="quick-add"]', true);
    const editor = await typedInto('task-title', '[data-testid="editor-title"]');
    editor.closest('[data-testid="task-editor"]').querySelector('[data-testid="editor-save"]').click();
    await until('closed editor', () => !$('[data-testid="task-editor"]'));
    await api.setMode('expanded');
    await sleep(1000); // the window settles at its expanded size
    report('planner open');
    await typedInto('planner-search', '[data-testid="search-input"]');
    window.webkit.messageHandlers.velquist.postMessage(
      JSON.stringify({ id: 900000, cmd: 'inspiration_open_main', args: {}, token }),
    );
  }

  async function library() {
    (await until('idea card', () => $('.ic-card'))).click();
    await typedInto('idea-text', '[data-idea-editor] .ie-content', true);
  }

  const run = label === 'main' ? widget : label === 'inspiration-main' ? library : null;
  run?.().catch((error) => report(`failed ${error.message}`));
})();
