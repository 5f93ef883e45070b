// Page script of idea_windows.sh, run in every window. The widget asks the
// library to locate an idea before the library window even exists; the idea
// windows report when their page is there and what their page does: the idea
// the library marks as located, the drop steps its page receives, the canvases
// the whiteboard window shows. F9 in the library asks for a canvas, which the
// whiteboard window, once it shows it, follows by asking for a second one
// while it is open. Lines are "<label> <text>".
(function probe() {
  if (!window.__VELQUIST__ || !window.__velquistHost) return setTimeout(probe, 50);
  const { label, token } = window.__VELQUIST__;
  const report = (text) => window.webkit.messageHandlers.velquistTest.postMessage(JSON.stringify({ log: text }));
  // A call whose reply nobody waits for.
  let nextId = 900000;
  const send = (cmd, args) =>
    window.webkit.messageHandlers.velquist.postMessage(JSON.stringify({ id: nextId++, cmd, args, token }));

  if (label === 'main') {
    send('idea_open_in_main', { id: '@LOCATE_ID@' });
    return;
  }
  if (!label.startsWith('inspiration')) return;
  report('ready');
  // Quick capture focuses its line when "quick:show" reaches the page.
  document.addEventListener('focusin', (e) => {
    if (e.target instanceof HTMLInputElement) report('input-focused');
  });
  // What quick capture's line holds after each key.
  if (label === 'inspiration-quick') {
    document.addEventListener('input', (e) => {
      if (e.target instanceof HTMLInputElement) report(`value ${e.target.value}`);
    });
  }

  if (label === 'inspiration-main') {
    document.addEventListener('keydown', (e) => {
      if (e.key === 'F9') send('inspiration_open_canvas', { id: '@CANVAS_A@' });
    });
    // The host's messages reach the page's bridge as JSON text it parses: the
    // drop steps are read there, on their way to the page's own listener.
    const parse = JSON.parse;
    JSON.parse = function probeParse(...args) {
      const value = parse.apply(this, args);
      if (value && value.kind === 'event' && value.event === 'inspiration:drop') {
        const p = value.payload || {};
        const data = Array.isArray(p.paths) ? p.paths.join('|') : typeof p.url === 'string' ? p.url : '';
        report(`drop ${p.type} ${data}`.trim());
      }
      return value;
    };
    // The located idea is the one the page marks as selected and opens.
    let located = '';
    let editing = '';
    setInterval(() => {
      const card = document.querySelector('.ic-card.selected[data-idea-id]');
      const id = card ? card.dataset.ideaId : '';
      if (id && id !== located) report(`locate ${id}`);
      located = id;
      const editor = document.querySelector('[data-idea-editor]');
      const open = editor ? editor.getAttribute('data-idea-editor') : 'none';
      if (open !== editing) report(`editor ${open}`);
      editing = open;
    }, 50);
    return;
  }
  if (label !== 'inspiration-canvas') return;
  // The canvas the whiteboard page shows, each time it changes.
  let shown = '';
  const tell = () => {
    const stage = document.querySelector('[data-canvas-id]');
    const id = stage ? stage.getAttribute('data-canvas-id') : '';
    if (!id || id === shown) return;
    shown = id;
    report(`canvas ${id}`);
    if (id === '@CANVAS_A@') send('inspiration_open_canvas', { id: '@CANVAS_B@' });
  };
  new MutationObserver(tell).observe(document.body, { childList: true, subtree: true, attributes: true });
  tell();
})();
