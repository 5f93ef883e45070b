// Page script of reminders.sh, run by the test shell in every page once it has
// loaded (VELQUIST_TEST_SCRIPT). Reports go to the test log as "<label> <text>".
(function probe() {
  // The page's modules may still be starting when the load has finished.
  if (!window.lumbrook) return setTimeout(probe, 50);
  const hook = (message) => window.webkit.messageHandlers.velquistTest.postMessage(JSON.stringify(message));
  const report = (text) => hook({ log: text });
  const identity = window.__VELQUIST__;
  if (!identity) return;
  const title = 'Desktop reminder';

  // Every window hears the completion.
  window.lumbrook.onTasksUpdated((payload) => {
    const task = (payload.tasks || []).find((t) => t.title === title);
    if (task && task.is_completed) report('tasks:updated completed');
  });

  // A card left on screen with nothing changing must let the page rest: no
  // animation running and no frame asked for over STILL_MS (each frame redraws
  // the whole view). Reports "card shown", then "card still" once it rests;
  // until then, whatever keeps it busy, each time that changes.
  const STILL_MS = 3000;
  const watchStill = (card) => {
    let asked = 0;
    const ask = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => {
      asked += 1;
      return ask(callback);
    };
    const nameOf = (a) => `${a.animationName || a.transitionProperty || 'script'} on ${a.effect?.target?.className}`;
    let seen = 0;
    let since = null;
    let told = '';
    let shown = false;
    const look = () => {
      if (!document.querySelector(card)) {
        seen = asked;
        return setTimeout(look, 100);
      }
      if (!shown) {
        shown = true;
        report('card shown');
      }
      const busy = document
        .getAnimations()
        .filter((a) => a.playState === 'running')
        .map(nameOf);
      if (asked !== seen) busy.push('frame callbacks');
      seen = asked;
      if (busy.length > 0) {
        since = null;
        if (busy.join() !== told) report(`card busy: ${(told = busy.join())}`);
      } else if (since === null) since = performance.now();
      else if (performance.now() - since >= STILL_MS) return report('card still');
      setTimeout(look, 100);
    };
    look();
  };

  if (identity.label === 'main') {
    watchStill('[data-testid="reminder-card"]');
    const pad = (n) => String(n).padStart(2, '0');
    const due = new Date(Date.now() + 60000);
    const date = `${due.getFullYear()}-${pad(due.getMonth() + 1)}-${pad(due.getDate())}`;
    const time = `${pad(due.getHours())}:${pad(due.getMinutes())}`;
    window.lumbrook.createTask({ title, due_date: date, due_time: time }).then(
      (task) => report(`created ${task.id} ${date} ${time}`),
      (error) => report('create failed ' + error),
    );
  }

  if (identity.label === 'reminder-toast') {
    watchStill('[data-testid="reminder-toast-card"]');
    // Where the done button of the first card is, once it is drawn: from the
    // left and from the bottom, as the cards sit at the bottom while the
    // window's height follows them.
    const find = () => {
      const button = document.querySelector('.rt-done');
      const card = document.querySelector('.rt-title');
      if (!button || !card || card.textContent !== title) return setTimeout(find, 100);
      const r = button.getBoundingClientRect();
      report(
        `done button at ${Math.round(r.left + r.width / 2)} ${Math.round(window.innerHeight - r.top - r.height / 2)}`,
      );
    };
    find();
  }
})();
