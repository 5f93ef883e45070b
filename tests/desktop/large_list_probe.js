// Page script of large_list.sh (VELQUIST_TEST_SCRIPT): reports the task
// list's parcel, the list the widget's page parsed and the rows it shows.
if (window.__VELQUIST__ && window.__VELQUIST__.label === 'main') {
  const report = (text) => window.webkit.messageHandlers.velquistTest.postMessage(JSON.stringify({ log: text }));
  // The page's fetch and parse are looked up at each call.
  const fetchOf = window.fetch;
  window.fetch = (...args) => {
    const fetched = fetchOf(...args);
    if (String(args[0]).includes('/__parcel/'))
      fetched.then((response) => report(`parcel in ${(response.headers.get('Velquist-Stretches') || '').split(',').length} stretches`));
    return fetched;
  };
  const parse = JSON.parse;
  JSON.parse = function (...args) {
    const parsed = parse.apply(this, args);
    const tasks = parsed && parsed.value && parsed.value.tasks;
    if (typeof args[0] === 'string' && args[0].length >= 1 << 20 && Array.isArray(tasks)) {
      const last = tasks.find((t) => t.id === 'done-6000');
      report(`parsed ${tasks.length} tasks, the last done one ${JSON.stringify(last && [last.title, last.note])}`);
    }
    return parsed;
  };
  const rows = () => [...document.querySelectorAll('[data-testid="task-row"] .task-row-title')].map((e) => e.textContent);
  (function shown() {
    if (rows().length === 0) return setTimeout(shown, 100);
    report(`rows ${JSON.stringify(rows())}`);
  })();
}
