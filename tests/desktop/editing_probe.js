// Page script of editing.sh: edits tasks through the widget page's host channel,
// the way the editor and the row menu do, and reports each step.
(function probe() {
  if (!window.lumbrook || !window.__VELQUIST__) return setTimeout(probe, 50);
  if (window.__VELQUIST__.label !== 'main') return;
  const api = window.lumbrook;
  const report = (text) => window.webkit.messageHandlers.velquistTest.postMessage(JSON.stringify({ log: text }));
  const run = async ({ today, next, file, url }) => {
    const weekday = new Date(`${today}T12:00:00`).getDay();
    const series = await api.createTask({
      title: 'Weekly review', due_date: today, remind_times: ['09:00', '17:30'],
      repeat_type: 'weekly', repeat_weekdays: [weekday],
    });
    report(`series ${series.id}`);
    const files = await api.taskAttachmentAddFiles(series.id, [file]);
    report(`file ${files[0].local_path}`);
    const link = await api.taskAttachmentAddLink(series.id, url);
    const title = await api.taskAttachmentFetchTitle(link.id, url);
    report(`title ${title}`);
    await api.snoozeTask(series.id, 15);
    report('snoozed');
    await api.updateOccurrence(series.id, next, { title: 'Just this once' });
    report('occurrence edited');
    const single = await api.createTask({ title: 'One-off', due_date: today });
    const moved = await api.moveTaskDate(single.id, next);
    report(`moved to ${moved.due_date}`);
    await api.deleteTask(single.id);
    report('deleted');
  };
  // Filled in by editing.sh.
  run(@PARAMS@).catch((error) => report(`failed ${error}`));
})();
