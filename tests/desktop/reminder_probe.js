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

  if (identity.label === 'main') {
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
    // Where the done button of the first card is, once it is drawn: from the
    // left and from the bottom, as the cards sit at the bottom while the
    // window's height follows them.
    const find = () => {
      const button = document.querySelector('.rt-done');
      const card = document.querySelector('.rt-title');
      if (!button || !card || card.textContent !== title) return setTimeout(find, 100);
      const r = button.getBoundingClientRect();
      report(`done button at ${Math.round(r.left + r.width / 2)} ${Math.round(window.innerHeight - r.top - r.height / 2)}`);
    };
    find();
  }
})();
