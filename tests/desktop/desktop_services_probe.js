// Run in the widget's page by desktop_services.sh: keys that change the
// settings the desktop services follow, and the host events they answer with.
(function probe() {
  if (!window.lumbrook || !window.__VELQUIST__) return setTimeout(probe, 50);
  if (window.__VELQUIST__.label !== 'main') return;
  const hook = (message) => window.webkit.messageHandlers.velquistTest.postMessage(JSON.stringify(message));
  const report = (text) => hook({ log: text });
  const api = window.lumbrook;
  api.onModeChanged((mode) => report('event mode:changed ' + mode));
  api.onCommand((payload) => report('event command ' + JSON.stringify(payload)));
  const keys = {
    F5: () => api.updateSettings({ language: 'en' }),
    F6: () => api.updateSettings({ hotkey_toggle: 'alt+k' }),
    F7: () => api.updateSettings({ autostart: true }),
    F8: () => api.updateSettings({ autostart: false }),
    F9: () => api.hotkeyConflicts().then((list) => report('conflicts ' + JSON.stringify(list))),
  };
  window.addEventListener(
    'keydown',
    (event) => {
      const run = event.ctrlKey && event.shiftKey && keys[event.key];
      if (!run) return;
      run().then(
        () => report('key ' + event.key + ' ok'),
        (error) => report('key ' + event.key + ' failed ' + error),
      );
    },
    true,
  );
  report('desktop services probe ready');
})();
