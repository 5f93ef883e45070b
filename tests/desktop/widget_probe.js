// Run in the widget's page by widget.sh: keys that call the mode and settings
// commands, and the host events the checks wait for.
(() => {
  const hook = (message) => window.webkit.messageHandlers.velquistTest.postMessage(JSON.stringify(message));
  const report = (text) => hook({ log: text });
  const identity = window.__VELQUIST__;
  if (!identity || identity.label !== 'main') return;
  const api = window.lumbrook;
  api.onModeChanged((mode) => report('event mode:changed ' + mode));
  api.onDockChanged((hidden) => report('event win:dock ' + hidden));
  const keys = {
    F1: () => api.setMode('expanded'),
    F2: () => api.setMode('focus'),
    F3: () => api.updateSettings({ locked: true }),
    F4: () => api.updateSettings({ locked: false }),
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
  report('widget probe ready');
})();
