// Page script of long_day.sh, run in every window after bench/probe_tools.js
// (BENCH = { turns, keysSeconds, board }). The widget's page plays a day of
// use in turns: it says "turn N keys" and leaves the keyboard to the script
// (Alt+Q to the planner and back, quick capture with a line and Enter) for
// BENCH.keysSeconds, then opens and closes the settings, opens the idea
// library and the whiteboard (each page closes its own window a moment after
// it is shown), adds a task on the add line and completes one. Lines are
// "<label> <text>".
(function longDay() {
  if (!window.__VELQUIST__ || !window.__velquistHost) return setTimeout(longDay, 50);
  const { label, token } = window.__VELQUIST__;
  let nextId = 900000;
  const send = (cmd, args = {}) =>
    window.webkit.messageHandlers.velquist.postMessage(JSON.stringify({ id: nextId++, cmd, args, token }));

  // The library and the whiteboard: shown, left a moment, closed as the close button does.
  if (label === 'inspiration-main' || label === 'inspiration-canvas') {
    let shown = false;
    const look = () => {
      const visible = document.visibilityState === 'visible';
      if (visible && !shown) {
        report('shown');
        setTimeout(() => send('plugin:window|close', { label }), 2500);
      }
      shown = visible;
    };
    document.addEventListener('visibilitychange', look);
    look();
    return;
  }
  if (label !== 'main') return;

  const escape = () =>
    document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', code: 'Escape', bubbles: true }));
  // A controlled field takes a value set through the element's own setter.
  const type = (field, text) => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(field, text);
    field.dispatchEvent(new Event('input', { bubbles: true }));
  };

  async function turn(n) {
    report(`turn ${n} keys`);
    await sleep(BENCH.keysSeconds * 1000);
    // The settings, opened from the title bar and closed with Escape (and the planner they opened with it).
    const gear = await until('settings button', () => $('button[title="打开设置"]'), 20);
    gear.click();
    await sleep(2500);
    escape();
    await sleep(500);
    await window.lumbrook.setMode('focus');
    await sleep(1500);
    send('inspiration_open_main');
    await sleep(4500);
    send('inspiration_open_canvas', { id: BENCH.board });
    await sleep(5000);
    const field = await until('add line', () => $('[data-testid="quick-add"]'), 20);
    type(field, `第 ${n} 轮的任务`);
    field.form.requestSubmit();
    await sleep(1500);
    const box = $('[data-testid="task-row"] .task-row-checkbox[aria-pressed="false"]');
    if (box) box.click();
    else report('no task to complete');
    await sleep(1500);
  }

  (async () => {
    await until('the page channel', () => window.lumbrook, 60);
    await sleep(2000);
    for (let n = 1; n <= BENCH.turns; n++) {
      try {
        await turn(n);
      } catch (error) {
        report(`turn ${n} failed: ${error.message}`);
        await sleep(5000);
      }
    }
    report('done');
  })();
})();
