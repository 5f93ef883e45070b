// Run by the test shell in every page once it has loaded (VELQUIST_TEST_SCRIPT).
// Placeholders @...@ are filled in by run.sh. Reports go to the test log.
(function probe() {
  // The page's module may still be starting when the load has finished.
  if (!window.lumbrook || !window.__VELQUIST__) return setTimeout(probe, 50);
  const hook = (message) => window.webkit.messageHandlers.velquistTest.postMessage(JSON.stringify(message));
  const report = (text) => hook({ log: text });
  const identity = window.__VELQUIST__;
  if (identity.label !== 'main') return;

  // A call through the page's own bridge, and an event from the host.
  window.lumbrook.getSettings().then(
    (settings) => {
      report('call get_settings ok ' + typeof settings.dock);
      window.lumbrook.onSettingsChanged((payload) => report('event settings:changed ' + (payload && payload.dock)));
      hook({ emit: 'settings:changed', payload: settings });
    },
    (error) => report('call get_settings failed ' + error),
  );

  // A frame from another origin tries to call the host.
  const frame = document.createElement('iframe');
  frame.src = '@FOREIGN_URL@';
  frame.style.display = 'none';
  document.body.appendChild(frame);

  // Pictures through the asset scheme, inside and outside the scope.
  for (const [name, url] of [['inside', '@ASSET_INSIDE@'], ['outside', '@ASSET_OUTSIDE@']]) {
    const img = new Image();
    img.onload = () => report('asset ' + name + ' loaded');
    img.onerror = () => report('asset ' + name + ' refused');
    img.src = url;
  }

  // Leaving our origin, in this window or a new one, is refused.
  setTimeout(() => {
    report('new window ' + (window.open('https://example.com/', '_blank') === null ? 'refused' : 'opened'));
    window.location.href = '@ASSET_INSIDE@';
    setTimeout(() => {
      window.location.href = 'https://velquist.invalid/';
      setTimeout(() => report('still on our page at ' + window.location.protocol), 1500);
    }, 300);
  }, 200);

  // Files dragged in from the desktop reach the page as file drags; a drop on a
  // note field hands over the paths.
  const target = document.createElement('div');
  target.setAttribute('data-note-drop', '');
  target.style.cssText = 'position:fixed;inset:0;z-index:2147483647';
  document.body.appendChild(target);
  let dragReported = false;
  window.addEventListener('lumbrook-file-drag', () => {
    if (!dragReported) report('file drag over the page');
    dragReported = true;
  });
  window.addEventListener('lumbrook-note-files', (event) => report('files dropped ' + JSON.stringify(event.detail.paths)));

  // The quit the test asks for with a key press.
  window.addEventListener(
    'keydown',
    (event) => {
      if (event.ctrlKey && event.shiftKey && event.key === 'F12') {
        report('exit requested');
        window.lumbrook.exitApp();
      }
    },
    true,
  );
  report('probe ready');
})();
