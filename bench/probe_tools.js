// What the bench page scripts share; the benches put it in front of each
// script (after `const BENCH = {...}`), so these are globals of the page.
const report = (text) => window.webkit.messageHandlers.velquistTest.postMessage(JSON.stringify({ log: text }));
const $ = (selector) => document.querySelector(selector);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const now = () => Math.round(performance.timeOrigin + performance.now());
const painted = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
async function until(what, find, seconds = 60, every = 5) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const found = find();
    if (found) return found;
    if (Date.now() > end) throw new Error(`no ${what}`);
    await sleep(every);
  }
}
