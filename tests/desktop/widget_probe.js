// Run in the widget's page by widget.sh and desktop_services.sh: keys that
// call the mode and settings commands, and the host events the checks wait for.
(function probe() {
  // The page's module may still be starting when the load has finished.
  if (!window.lumbrook || !window.__VELQUIST__) return setTimeout(probe, 50);
  if (window.__VELQUIST__.label !== 'main') return;
  const hook = (message) => window.webkit.messageHandlers.velquistTest.postMessage(JSON.stringify(message));
  const report = (text) => hook({ log: text });
  const api = window.lumbrook;
  api.onModeChanged((mode) => report('event mode:changed ' + mode));
  api.onDockChanged((hidden) => report('event win:dock ' + hidden));
  api.onCommand((payload) => report('event command ' + JSON.stringify(payload)));
  // The widget's own reports to the host, logged once the host has answered,
  // so the test can wait for a drag to have begun before it moves the pointer.
  const traced = { startDrag: 'win_start_drag', setHover: 'win_set_hover', hoverExpand: 'win_hover_expand',
    dragSettled: 'win_drag_settled', undockWidget: 'win_undock' };
  for (const [method, command] of Object.entries(traced)) {
    const original = api[method];
    api[method] = (...args) =>
      original(...args).then((value) => {
        report('call ' + command + (args.length ? ' ' + args.join(' ') : '') + ' done');
        return value;
      });
  }
  // That the page has seen the pointer move, at most four times a second.
  let movedAt = 0;
  window.addEventListener(
    'mousemove',
    () => {
      if (Date.now() - movedAt < 250) return;
      movedAt = Date.now();
      report('pointer moved');
    },
    true,
  );
  const shortcutTable = ['ctrl+shift+k', 'alt+shift+k', 'alt+shift+1', 'alt+shift+f5', 'ctrl+alt+k', 'alt+f5'];
  let nextShortcut = 0;
  const keys = {
    F1: () => api.setMode('expanded'),
    F2: () => api.setMode('focus'),
    F3: () => api.updateSettings({ locked: true }),
    F4: () => api.updateSettings({ locked: false }),
    // The desktop services' settings (desktop_services.sh).
    F5: () => api.updateSettings({ language: 'en' }),
    F6: () => api.updateSettings({ hotkey_toggle: 'alt+k' }),
    F7: () => api.updateSettings({ autostart: true }),
    F8: () => api.updateSettings({ autostart: false }),
    // Each press sets the toggle shortcut to the next of a table of modifier + key combinations.
    F9: () => {
      const combo = shortcutTable[nextShortcut++];
      return api.updateSettings({ hotkey_toggle: combo }).then(() => report('toggle shortcut ' + combo));
    },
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
