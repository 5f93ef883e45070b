// Page script of skins.sh. Phase 1: the widget opens the skin store and a
// second widget window watches; the store reports where its apply button is;
// every window reports its skin as it changes. Phase 2: the widget reports
// the skin it starts with and, once parked, where its pet's head is. The
// widget shows a blur fixture (frostFixture) at the start of phase 1 and at
// the end of phase 2, the second window from its start; a click on the
// second window ends phase 1. Phase 2 ends with where the caret of the
// "add a task" line is drawn.
(function probe() {
  if (!window.lumbrook || !window.__VELQUIST__) return setTimeout(probe, 50);
  const params = @PARAMS@;
  const api = window.lumbrook;
  const label = window.__VELQUIST__.label;
  const tell = (message) => window.webkit.messageHandlers.velquistTest.postMessage(JSON.stringify(message));
  const report = (text) => tell({ log: text });
  const $ = (selector) => document.querySelector(selector);
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  async function until(what, find, seconds = 30) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const found = find();
      if (found) return found;
      if (Date.now() > end) throw new Error(`no ${what}`);
      await sleep(50);
    }
  }
  const centre = (element, dy = 0.5) => {
    const r = element.getBoundingClientRect();
    return `${Math.round(r.left + r.width / 2)} ${Math.round(r.top + r.height * dy)}`;
  };
  const skinNow = () => document.documentElement.dataset.skin ?? 'none';
  function watchSkin() {
    let last = null;
    const tellSkin = () => {
      if (skinNow() === last) return;
      last = skinNow();
      report(`skin ${last}`);
    };
    new MutationObserver(tellSkin).observe(document.documentElement, { attributes: true, attributeFilter: ['data-skin'] });
    tellSkin();
  }

  // A striped square under a blurring pane, fixed over the page: the pane
  // blurs the stripes only while the view composites its layers.
  async function frostFixture() {
    const stripes = document.createElement('div');
    stripes.style.cssText =
      'position:fixed;left:40px;top:140px;width:64px;height:64px;z-index:2147483647;pointer-events:none;' +
      'background:repeating-linear-gradient(90deg,#000 0 3px,#fff 3px 6px)';
    const pane = document.createElement('div');
    pane.style.cssText = 'position:absolute;inset:8px;-webkit-backdrop-filter:blur(6px);backdrop-filter:blur(6px)';
    stripes.append(pane);
    document.body.append(stripes);
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    await sleep(300);
    report(`frost fixture at ${centre(pane)}`);
  }

  async function store() {
    const tab = await until('pets tab', () => [...document.querySelectorAll('[role="tab"]')].find((t) => t.textContent === '毛绒伙伴'));
    tab.click();
    const apply = await until('apply button', () => $('[data-skin-id="pet-giraffe"] [data-testid="apply-skin"]'));
    // Two frames and a moment: the report means the card is on screen.
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    await sleep(500);
    report(`apply at ${centre(apply)}`);
  }

  async function widgetFirstRun() {
    await until('widget', () => $('.shell .title-bar'));
    await frostFixture();
    await api.openSkinStore();
    report('store asked for');
    tell({ open: 'watch-2', route: '#/', width: 320, height: 400 });
    await until('skin applied', () => skinNow() === 'pet-giraffe', 120);
    await until('pet over the panel', () => $('[data-testid="pet-layer"][data-pose="peek"]'));
    report('pet drawn over the panel');
    // The test clicks the second window once it has seen the views composite.
    await new Promise((resolve) => (new BroadcastChannel('skins-probe').onmessage = resolve));
    await api.exitApp();
  }

  // Left alone, the pet stops moving (a moving pet has the view redrawn every
  // frame); the pointer coming wakes it.
  const petMotions = () =>
    document.getAnimations().filter((a) => a.playState === 'running' && a.effect?.target?.closest?.('.pet-layer'));
  async function watch() {
    await frostFixture();
    await until('skin applied', () => skinNow() === 'pet-giraffe', 120);
    await until('pet', () => $('[data-testid="pet-layer"]'));
    await until('pet lying still', () => petMotions().length === 0, 30).then(
      () => report('pet lies still'),
      (error) => report(`failed ${error.message}`),
    );
    const woken = new Promise((resolve) => document.addEventListener('mousemove', resolve, { capture: true, once: true }))
      .then(() => until('pet moving', () => petMotions().length > 0 && petMotions(), 5))
      .then((moving) => report(`pet wakes, ${moving.length} motions`), (error) => report(`failed ${error.message}`));
    document.addEventListener('click', () => woken.then(() => new BroadcastChannel('skins-probe').postMessage('quit')), {
      capture: true,
    });
    report('ready to end');
  }

  async function widgetSecondRun() {
    await until('widget', () => $('.shell'));
    await until('skin', () => skinNow() !== 'none', 10).catch(() => undefined);
    report(`skin at start ${skinNow()}`);
    const layer = await until('parked pet', () => $('[data-testid="pet-layer"][data-pose="docked"]'), 30);
    layer.addEventListener('mouseover', () => report('pointer on the pet'), { capture: true, once: true });
    await sleep(800);
    report(`pet head at ${centre($('.pet-giraffe-top'), 0.3)}`);
    await until('widget out', () => !$('[data-testid="pet-layer"][data-pose="docked"]'), 60);
    report('widget out');
    await frostFixture();
    const field = $('[data-testid="quick-add"]').getBoundingClientRect();
    report(`caret at ${Math.round(field.left + 11)} ${Math.round(field.top + field.height / 2)}`);
  }

  // Phase 3: theme switches in a row, each in and out of compositing. A
  // switch gives the widget a fresh page, so the count lives in the page's
  // storage and the next page takes the next step; a page that is kept
  // (no fresh view) takes it itself after a while. The last switch is to a
  // plain theme: the blur fixture then shows whether the view still
  // composites.
  const ROUND = ['skin:pet-mochi-cat', 'light', 'skin:nature-lakeside', 'dark', 'skin:pet-giraffe', 'light',
    'skin:nature-lakeside', 'dark', 'skin:pet-mochi-cat', 'light'];
  const SWITCHES = [...ROUND, ...ROUND];
  async function widgetSwitches() {
    await until('widget', () => $('.shell'));
    for (;;) {
      const step = Number(localStorage.getItem('skins-probe-step') ?? 0);
      if (step > 0) {
        const wanted = SWITCHES[step - 1];
        const expected = wanted.startsWith('skin:') ? wanted.slice(5) : 'none';
        await until(`skin ${expected}`, () => skinNow() === expected, 30);
      }
      report(`switch ${step} shown`);
      if (step === SWITCHES.length) {
        await frostFixture();
        return report('switches done');
      }
      await sleep(1000);
      localStorage.setItem('skins-probe-step', String(step + 1));
      await api.updateSettings({ theme: SWITCHES[step] });
      await sleep(20000);
    }
  }

  const run = async () => {
    watchSkin();
    if (label === 'skin-store') return store();
    if (label === 'watch-2') return watch();
    if (label === 'main' && params.phase === 3) return widgetSwitches();
    if (label === 'main') await (params.phase === 1 ? widgetFirstRun() : widgetSecondRun());
  };
  run().catch((error) => report(`failed ${error.message}`));
})();
