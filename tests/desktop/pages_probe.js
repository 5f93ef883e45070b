// Page script of widget_pages.sh (VELQUIST_TEST_SCRIPT): reports what the
// widget shows as "<label> <text>" lines in the test log.
(function probe() {
  if (!window.lumbrook || !document.querySelector('[data-testid="quick-add"]')) return setTimeout(probe, 50);
  const report = (text) => window.webkit.messageHandlers.velquistTest.postMessage(JSON.stringify({ log: text }));
  if (!window.__VELQUIST__ || window.__VELQUIST__.label !== 'main') return;
  const centre = (el) => {
    const r = el.getBoundingClientRect();
    return `${Math.round(r.left + r.width / 2)} ${Math.round(r.top + r.height / 2)}`;
  };
  const rowTitles = () => [...document.querySelectorAll('[data-testid="task-row"] .task-row-title')].map((e) => e.textContent);

  const settle = () => {
    if (rowTitles().length === 0) return setTimeout(settle, 100);
    // The stored language and theme may arrive after the first rows: each change is reported.
    const reportLook = () =>
      report(`lang ${document.documentElement.lang} theme ${document.documentElement.getAttribute('data-theme')}`);
    reportLook();
    new MutationObserver(reportLook).observe(document.documentElement, { attributes: true, attributeFilter: ['lang', 'data-theme'] });
    report(`rows ${JSON.stringify(rowTitles())}`);
    const dotted = [...document.querySelectorAll('[data-testid="calendar-day"]')]
      .filter((d) => Number(d.getAttribute('data-count')) > 0)
      .map((d) => d.getAttribute('data-date'));
    report(`dots ${JSON.stringify(dotted)}`);
    // Positions once the layout has settled (fonts, the coming-tasks list).
    setTimeout(() => report(`quick-add at ${centre(document.querySelector('[data-testid="quick-add"]'))}`), 1500);
  };
  settle();
  // Where each press landed, for a click that misses.
  document.addEventListener('mousedown', (e) => report(`pressed ${e.clientX} ${e.clientY} ${e.target.tagName}.${e.target.className}`), true);
  // Under load the click can reach the page after keys typed later: the test types once this is seen.
  document.querySelector('[data-testid="quick-add"]').addEventListener('focus', () => report('quick-add focused'));
  const reportCheckbox = () => {
    const seeded = [...document.querySelectorAll('[data-testid="task-row"]')].find(
      (r) => r.querySelector('.task-row-title').textContent === 'Seeded today');
    if (seeded) report(`checkbox at ${centre(seeded.querySelector('.task-row-checkbox'))}`);
  };

  // Every celebration that is put on the page, counted.
  new MutationObserver((changes) => {
    for (const change of changes)
      for (const node of change.addedNodes)
        if (node.nodeType === 1 && (node.matches('[data-testid="celebration"]') || node.querySelector('[data-testid="celebration"]')))
          report('celebration shown');
  }).observe(document.body, { childList: true, subtree: true });

  window.lumbrook.onTasksUpdated((payload) => {
    if ((payload.tasks || []).some((t) => t.title === 'Typed in quick add')) {
      const seen = () => {
        if (!rowTitles().includes('Typed in quick add')) return setTimeout(seen, 50);
        report('typed task row shown');
        setTimeout(reportCheckbox, 800);
      };
      seen();
    }
  });
})();
