// Page script of bench/library_open.sh, run in every window once its page has
// loaded (the bench puts `const BENCH = {...}` and bench/probe_tools.js in
// front of it). The widget's page asks for the idea library once its rows
// are in and the start has settled; the library's page reports when its
// cards were drawn and the steps of its own load (and any performance marks
// its code set), each in ms from the widget's request.
(function probe() {
  if (!window.__VELQUIST__ || !document.body) return setTimeout(probe, 20);
  const { label, token } = window.__VELQUIST__;
  const fail = (error) => report(`failed ${error.message ?? error}`);

  if (label === 'main') {
    (async () => {
      await until('widget rows', () => $('[data-testid="task-row"]'), 300);
      await sleep(BENCH.settle);
      report(`widget elements ${document.getElementsByTagName('*').length}`);
      const asked = now();
      localStorage.setItem('vq-bench-asked', String(asked));
      window.webkit.messageHandlers.velquist.postMessage(
        JSON.stringify({ id: 990001, cmd: 'inspiration_open_main', args: {}, token }),
      );
    })().catch(fail);
    return;
  }
  if (label !== 'inspiration-main') return;

  // The window is shown once its page has loaded, just after this runs; a
  // hidden page draws no frames.
  let shown = document.visibilityState === 'visible' ? now() : 0;
  document.addEventListener('visibilitychange', () => {
    if (!shown && document.visibilityState === 'visible') shown = now();
  });
  const ran = now();
  const seenAtStart = Boolean($('[data-idea-id]'));
  (async () => {
    await until('idea cards', () => $('[data-idea-id]'), 60, 2);
    const seen = now();
    await painted();
    const drawn = now();
    const asked = Number(localStorage.getItem('vq-bench-asked'));
    const since = (epoch) => (epoch ? epoch - asked : null);
    const at = (t) => (t > 0 ? Math.round(performance.timeOrigin + t) - asked : null);
    const nav = performance.getEntriesByType('navigation')[0] ?? {};
    const steps = {
      navigation: Math.round(performance.timeOrigin) - asked,
      html: at(nav.responseEnd),
      interactive: at(nav.domInteractive),
      loaded: at(nav.loadEventStart),
      probe: since(ran),
      shown: since(shown),
      seen: since(seen),
      drawn: since(drawn),
      'cards drawn (a count)': document.querySelectorAll('[data-idea-id]').length,
      'cards drawn (a count)': document.querySelectorAll('[data-idea-id]').length,
    };
    for (const mark of performance.getEntriesByType('mark')) steps[mark.name] = at(mark.startTime);
    report(`library open ${seenAtStart ? 'before' : 'after'} ${JSON.stringify(steps)}`);
  })().catch(fail);
})();
