// The widget's page moves the data folder (placeholders filled by data_folder.sh):
// first into a folder that already holds a data.db (refused), then into an
// empty one. The program that comes back reports where it runs and its tasks.
(function probe() {
  if (!window.lumbrook || !window.__VELQUIST__) return setTimeout(probe, 50);
  const hook = (message) => window.webkit.messageHandlers.velquistTest.postMessage(JSON.stringify(message));
  const report = (text) => hook({ log: text });
  if (window.__VELQUIST__.label !== 'main') return;
  const api = window.lumbrook;
  api.getDataInfo().then(async (info) => {
    if (info.current === '@TARGET@') {
      const payload = await api.listTasks();
      report('running in ' + info.current + ' with ' + payload.tasks.length + ' tasks');
      return;
    }
    try {
      await api.changeDataDir('@FULL@');
      report('full target accepted');
    } catch (error) {
      report('full target refused: ' + error);
    }
    api.changeDataDir('@TARGET@').then(
      () => report('move answered'),
      (error) => report('move failed: ' + error),
    );
  });
})();
