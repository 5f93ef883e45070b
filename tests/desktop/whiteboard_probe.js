// Page script of whiteboard.sh, run in every window. The widget opens canvas
// A; the canvas window reports each board it shows, where the board is, each
// write of a board and change of its save status (with the time since the
// last pointer event) and takes its orders from keys the test presses:
//   ctrl+shift+F1 / F2  open canvas B / A        ctrl+shift+F3  export PNG
//   ctrl+shift+F4       report the fonts in use  ctrl+shift+F5  quit on the next pointer release
// (ctrl+alt+F-keys are the X server's terminal switches)
(function probe() {
  if (!window.__VELQUIST__ || !window.lumbrook) return setTimeout(probe, 50);
  const { label, token } = window.__VELQUIST__;
  // The log line gets the window's label in front.
  const report = (text) => window.webkit.messageHandlers.velquistTest.postMessage(JSON.stringify({ log: text }));
  let nextId = 900000;
  const send = (cmd, args) =>
    window.webkit.messageHandlers.velquist.postMessage(JSON.stringify({ id: nextId++, cmd, args, token }));
  const ids = { A: '@CANVAS_A@', B: '@CANVAS_B@' };

  if (label === 'main') {
    send('inspiration_open_canvas', { id: ids.A });
    return;
  }
  if (label !== 'inspiration-canvas') return;

  // The autosave waits from the board's last change, the last pointer event
  // of a stroke: on a busy machine the release may be handled well after it.
  let lastUp = performance.now();
  let quitOnUp = false;
  window.addEventListener('pointermove', () => (lastUp = performance.now()), true);
  window.addEventListener(
    'pointerup',
    () => {
      lastUp = performance.now();
      report('pointer up');
      if (quitOnUp) setTimeout(() => window.lumbrook.exitApp(), 0);
    },
    true,
  );

  // Each write of a board, as the page sends it: the status shown may skip
  // "saving" when the host answers before the page draws it.
  const host = window.webkit.messageHandlers.velquist;
  const postToHost = host.postMessage.bind(host);
  host.postMessage = (message) => {
    let sent = null;
    try {
      sent = JSON.parse(message);
    } catch {}
    if (sent?.cmd === 'canvas_save_json') report(`write ${sent.args.id} ${Math.round(performance.now() - lastUp)}`);
    postToHost(message);
  };

  let shownTitle = null;
  let watched = null;
  setInterval(() => {
    const title = document.querySelector('[data-testid="whiteboard-title"]');
    const board = document.querySelector('[data-testid="whiteboard-board"]');
    const ready = board && board.querySelector('.excalidraw canvas.interactive');
    if (title && ready && title.textContent !== shownTitle) {
      shownTitle = title.textContent;
      // Two frames and a moment: the board has painted what it holds.
      requestAnimationFrame(() =>
        requestAnimationFrame(() =>
          setTimeout(() => {
            const r = board.getBoundingClientRect();
            report(`board ${shownTitle} at ${Math.round(r.left)} ${Math.round(r.top)} ${Math.round(r.width)} ${Math.round(r.height)}`);
          }, 600),
        ),
      );
    }
    const status = document.querySelector('[data-testid="whiteboard-status"]');
    if (status && status !== watched) {
      watched = status;
      new MutationObserver(() =>
        report(`status ${status.dataset.status} ${Math.round(performance.now() - lastUp)}`),
      ).observe(status, { attributes: true, attributeFilter: ['data-status'] });
    }
    const toast = document.querySelector('[data-testid="toast"]');
    if (toast && toast.dataset.reported !== '1') {
      toast.dataset.reported = '1';
      report(`toast ${toast.textContent}`);
    }
  }, 50);

  window.addEventListener(
    'keydown',
    (event) => {
      if (!event.ctrlKey || !event.shiftKey) return;
      if (event.key === 'F1') send('inspiration_open_canvas', { id: ids.B });
      else if (event.key === 'F2') send('inspiration_open_canvas', { id: ids.A });
      else if (event.key === 'F3') document.querySelector('[data-testid="whiteboard-export"]').click();
      else if (event.key === 'F4') {
        const families = [...document.fonts].filter((f) => f.status === 'loaded').map((f) => f.family.replace(/"/g, ''));
        report(`fonts ${[...new Set(families)].sort().join(',')}`);
      } else if (event.key === 'F5') {
        quitOnUp = true;
        report('quit armed');
      } else return;
      event.preventDefault();
      event.stopPropagation();
    },
    true,
  );
  report('probe ready');
})();
