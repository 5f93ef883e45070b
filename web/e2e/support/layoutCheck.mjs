// The layout check of the per-language pass, run inside the page: text that
// overflows its box, and lines broken inside a word where the language does
// not allow it. Returns one line per fault.

/** Runs in the page (passed to page.evaluate); `scope` is a CSS selector of the part to check. */
export function findLayoutFaults(scope) {
  const faults = [];
  const root = document.querySelector(scope);
  if (!root) return [`nothing matches ${scope}`];
  const language = document.documentElement.lang;
  const name = (el) => {
    const cls =
      typeof el.className === 'string' && el.className.trim() ? `.${el.className.trim().split(/\s+/).join('.')}` : '';
    return `${el.tagName.toLowerCase()}${cls}`;
  };
  const shown = (el) => {
    if (el.closest('[aria-hidden="true"], svg')) return false;
    const style = getComputedStyle(el);
    if (style.visibility === 'hidden' || style.display === 'none') return false;
    const rect = el.getBoundingClientRect();
    return rect.width > 0 && rect.height > 0;
  };
  const ownText = (el) =>
    [...el.childNodes].some((node) => node.nodeType === Node.TEXT_NODE && node.textContent.trim() !== '');

  // Overflow: a block holding text whose content is wider than its box, unless
  // it scrolls or ends in an ellipsis on purpose.
  const blocks = [root, ...root.querySelectorAll('*')].filter((el) => ownText(el) && shown(el));
  for (const el of blocks) {
    const style = getComputedStyle(el);
    if (style.display === 'inline' || el.tagName === 'CODE') continue;
    if (['auto', 'scroll'].includes(style.overflowX)) continue;
    if (style.textOverflow === 'ellipsis' && style.overflowX !== 'visible') continue;
    if (el.scrollWidth > el.clientWidth + 1) {
      faults.push(
        `overflows its box (${el.scrollWidth} > ${el.clientWidth}): ${name(el)} "${el.textContent.trim().slice(0, 60)}"`,
      );
    }
  }

  // A placeholder wider than its field must end in an ellipsis.
  const measure = document.createElement('canvas').getContext('2d');
  for (const input of root.querySelectorAll('input[placeholder]')) {
    if (!shown(input) || input.value !== '') continue;
    const style = getComputedStyle(input);
    measure.font = style.font;
    const room = input.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    if (measure.measureText(input.placeholder).width > room + 1 && style.textOverflow !== 'ellipsis') {
      faults.push(`placeholder cut without an ellipsis: ${name(input)} "${input.placeholder}"`);
    }
  }

  // Line breaks: compare the first character of each line with the last one
  // before it. Letters and digits of one word stay together, except between
  // Chinese or Japanese characters (Korean breaks only between words); a unit
  // stays with its number.
  const cjk = /[\u3040-\u30ff\u3400-\u9fff\uf900-\ufaff]/u;
  const wordChar = /[\p{L}\p{N}]/u;
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  const range = document.createRange();
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const text = node.textContent;
    const parent = node.parentElement;
    if (!parent || text.trim().length < 2 || !shown(parent) || parent.closest('code, textarea')) continue;
    if (getComputedStyle(parent).whiteSpace === 'nowrap') continue;
    let lastTop = null;
    let lastIndex = -1;
    for (let i = 0; i < text.length; i++) {
      if (/\s/.test(text[i])) continue;
      range.setStart(node, i);
      range.setEnd(node, i + 1);
      const rect = range.getClientRects()[0];
      if (!rect) continue;
      if (lastTop !== null && rect.top > lastTop + rect.height / 2) {
        const before = text[lastIndex];
        const after = text[i];
        const spaced = i - lastIndex > 1;
        const inWord = !spaced && wordChar.test(before) && wordChar.test(after);
        const cjkBreak = language !== 'ko' && (cjk.test(before) || cjk.test(after));
        const unitAlone = /\d/.test(before) && /^(%|MB)/.test(text.slice(i));
        if ((inWord && !cjkBreak) || unitAlone) {
          faults.push(
            `broken inside "${text.slice(Math.max(0, lastIndex - 8), i + 8).trim()}" (${before} / ${after}): ${name(parent)}`,
          );
        }
      }
      lastTop = rect.top;
      lastIndex = i;
    }
  }
  return faults;
}
