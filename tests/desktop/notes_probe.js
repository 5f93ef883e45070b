// Page script of notes.sh, run in every window. The widget opens six notes
// (on a store without open notes), reports what the sixth gets and when the
// seeded task shows as done; note-1 ticks that task, narrows itself to the
// personal list and reports where its head can be pressed; every note reports
// its head's labels once loaded. Lines are "<label> <text>".
(function probe() {
  if (!window.lumbrook || !window.__VELQUIST__) return setTimeout(probe, 50);
  const label = window.__VELQUIST__.label;
  const api = window.lumbrook;
  const report = (text) =>
    window.webkit.messageHandlers.velquistTest.postMessage(
      JSON.stringify({ log: text }),
    );
  const $ = (selector, root = document) => root.querySelector(selector);
  const $$ = (selector, root = document) => [
    ...root.querySelectorAll(selector),
  ];
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  async function until(what, find, seconds = 15) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const found = find();
      if (found) return found;
      if (Date.now() > end) throw new Error(`no ${what}`);
      await sleep(100);
    }
  }
  const seeded = "Ticked in a note";

  async function widget() {
    window.addEventListener(
      "keydown",
      (event) => {
        if (event.ctrlKey && event.shiftKey && event.key === "F12")
          void api.exitApp();
      },
      true,
    );
    const settings = await api.getSettings();
    const open = settings.note_windows.filter((note) => note.visible).length;
    report(`notes open at start ${open}`);
    if (open === 0) {
      for (let n = 1; n <= 6; n++) {
        await api.noteOpen(null, null).then(
          () => report(`open ${n} ok`),
          (error) => report(`open ${n} failed ${error}`),
        );
        await sleep(200);
      }
    }
    const row = () =>
      $$('[data-testid="task-row"]').find((r) =>
        r.textContent.includes(seeded),
      );
    await until(
      "seeded row ticked",
      () =>
        $(".task-row-checkbox.checked", row() ?? document.createElement("i")),
      60,
    );
    report("seeded task ticked in the widget");
  }

  async function note() {
    const rows = await until(
      "rows",
      () =>
        $$('[data-testid="note-row"]').length > 0 &&
        $$('[data-testid="note-row"]'),
    );
    report(
      `note ready head ${$$(".note-head-label")
        .map((l) => l.textContent)
        .join("|")}`,
    );
    if (label !== "note-1") return;
    const row = rows.find((r) => r.textContent.includes(seeded));
    if (row && !row.classList.contains("done")) {
      $('[data-testid="note-row-box"]', row).click();
      await until("ticked row", () =>
        $$('[data-testid="note-row"].done').some((r) =>
          r.textContent.includes(seeded),
        ),
      );
      report("ticked");
    }
    const page = $(".note");
    page.dispatchEvent(new MouseEvent("mouseover", { bubbles: true }));
    const scopeButton = await until("scope button", () =>
      $('[data-testid="note-scope-button"]'),
    );
    if (scopeButton.textContent !== "个人") {
      scopeButton.click();
      const item = await until("personal list", () =>
        $$(".note-menu-item").find((i) => i.textContent.trim() === "个人"),
      );
      item.click();
      await until(
        "personal scope",
        () => $('[data-testid="note-scope-button"]').textContent === "个人",
      );
      report("scope personal");
    }
    await sleep(300);
    const space = $(".note-head-space").getBoundingClientRect();
    report(
      `head at ${Math.round(space.left + space.width / 2)} ${Math.round(space.top + space.height / 2)}`,
    );
    const original = api.noteDrag;
    api.noteDrag = (...args) =>
      original(...args).then((value) => (report("drag begun"), value));
  }

  (label === "main"
    ? widget()
    : label.startsWith("note-")
      ? note()
      : Promise.resolve()
  ).catch((error) => report(`failed ${error}`));
})();
