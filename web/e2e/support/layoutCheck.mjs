// The layout check of the per-language pass, run inside the page: text that
// overflows its box or is cut by a box around it, controls covered by
// something drawn over them (a submenu over its own menu, a popup over the
// dialog opened above it), lines broken where the language does not allow
// it, and punctuation of another language. Returns one line per fault.

/**
 * Runs in the page (passed to page.evaluate). `scope` is a CSS selector of the
 * part to check; with `covered`, its controls must not lie under anything
 * else (for a part that should be on top: a menu, a dialog).
 */
export function findLayoutFaults({ scope, covered = false }) {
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
    // A 1 px box is a heading kept for screen readers only.
    return rect.width > 1 && rect.height > 1;
  };
  const ownText = (el) =>
    [...el.childNodes].some((node) => node.nodeType === Node.TEXT_NODE && node.textContent.trim() !== '');
  const quote = (el) => `"${(el.textContent || el.getAttribute('aria-label') || el.title || '').trim().slice(0, 60)}"`;
  const measure = document.createElement('canvas').getContext('2d');
  const textWidth = (text, style) => {
    measure.font = style.font;
    return measure.measureText(text).width;
  };

  // Overflow: a block holding text whose content is wider than its box, unless
  // it scrolls or ends in an ellipsis on purpose.
  const texts = [root, ...root.querySelectorAll('*')].filter((el) => ownText(el) && shown(el));
  for (const el of texts) {
    const style = getComputedStyle(el);
    if (style.display === 'inline' || el.tagName === 'CODE') continue;
    if (['auto', 'scroll'].includes(style.overflowX)) continue;
    if (style.textOverflow === 'ellipsis' && style.overflowX !== 'visible') continue;
    if (el.scrollWidth > el.clientWidth + 1) {
      faults.push(`overflows its box (${el.scrollWidth} > ${el.clientWidth}): ${name(el)} ${quote(el)}`);
    }
  }

  // Cut by a box around it: text or a control reaching past an ancestor that
  // hides its overflow. A scrolling ancestor only cuts what should float over
  // it: a menu or a popup is never meant to be scrolled to.
  const controls = 'button, input, select, textarea, [role="menuitem"], [role="tab"], [role="option"]';
  const popups = '[role="menu"], [role="listbox"], [role="dialog"]';
  const candidates = new Set([...texts, ...root.querySelectorAll(`${controls}, ${popups}`)].filter(shown));
  for (const el of candidates) {
    const box = el.getBoundingClientRect();
    // A submenu unfolded inside its menu is the menu's content, not a popup.
    const popup = el.matches(popups) && ['absolute', 'fixed'].includes(getComputedStyle(el).position);
    // Nothing outside a fixed layer cuts what it holds.
    if (getComputedStyle(el).position === 'fixed') continue;
    for (let up = el.parentElement; up && up !== document.documentElement; up = up.parentElement) {
      const style = getComputedStyle(up);
      const clips = style.overflowX !== 'visible' || style.overflowY !== 'visible';
      if (!clips) {
        if (style.position === 'fixed') break;
        continue;
      }
      // A box that cuts its text with an ellipsis does so on purpose.
      if (style.textOverflow === 'ellipsis' || style.webkitLineClamp !== 'none') break;
      // Along an axis that scrolls, only a popup counts as cut.
      const scrollsX = !popup && ['auto', 'scroll'].includes(style.overflowX);
      const scrollsY = !popup && ['auto', 'scroll'].includes(style.overflowY);
      const frame = up.getBoundingClientRect();
      const left = frame.left + up.clientLeft;
      const top = frame.top + up.clientTop;
      const right = left + up.clientWidth;
      const bottom = top + up.clientHeight;
      const cutX = !scrollsX && (box.left < left - 1 || box.right > right + 1);
      const cutY = !scrollsY && (box.top < top - 1 || box.bottom > bottom + 1);
      const cut = cutX || cutY;
      if (cut) {
        const hidden = box.right <= left || box.left >= right || box.bottom <= top || box.top >= bottom;
        faults.push(`${hidden ? 'hidden' : 'cut'} by ${name(up)}: ${name(el)} ${quote(el)}`);
        break;
      }
      if (scrollsX || scrollsY || style.position === 'fixed') break;
    }
  }

  // A menu or popup lies wholly inside the window.
  for (const el of root.matches(popups) ? [root, ...root.querySelectorAll(popups)] : root.querySelectorAll(popups)) {
    if (!shown(el) || !['absolute', 'fixed'].includes(getComputedStyle(el).position)) continue;
    const box = el.getBoundingClientRect();
    if (box.left < -1 || box.top < -1 || box.right > innerWidth + 1 || box.bottom > innerHeight + 1) {
      faults.push(`cut by the window: ${name(el)} ${quote(el)}`);
    }
  }

  // A box that scrolls up and down is never meant to scroll sideways too.
  // WebKit, the program's engine, adds a flex or grid box's end padding after
  // its children's border boxes: a child reaching into that padding (a
  // full-width head) makes it scroll sideways there, though not here.
  for (const el of [root, ...root.querySelectorAll('*')]) {
    const style = getComputedStyle(el);
    if (!['auto', 'scroll'].includes(style.overflowY) || !shown(el)) continue;
    if (el.scrollHeight > el.clientHeight + 1 && el.scrollWidth > el.clientWidth + 1) {
      faults.push(`scrolls sideways (${el.scrollWidth} > ${el.clientWidth}): ${name(el)}`);
      continue;
    }
    // A strip wider than its box here scrolls sideways on purpose.
    if (el.scrollWidth > el.clientWidth + 1) continue;
    if (!['auto', 'scroll'].includes(style.overflowX) || !/flex|grid/.test(style.display)) continue;
    const start = el.getBoundingClientRect().left + el.clientLeft;
    const reach = Math.max(0, ...[...el.children].map((child) => child.getBoundingClientRect().right - start));
    const width = reach + parseFloat(style.paddingRight);
    if (width > el.clientWidth + 1) {
      faults.push(`scrolls sideways in WebKit (${Math.round(width)} > ${el.clientWidth}): ${name(el)}`);
    }
  }

  // Covered: a control in view whose middle belongs to something drawn over it.
  for (const el of covered ? root.querySelectorAll(controls) : []) {
    if (!shown(el)) continue;
    const box = el.getBoundingClientRect();
    const x = box.left + box.width / 2;
    const y = box.top + box.height / 2;
    if (x < 0 || y < 0 || x >= innerWidth || y >= innerHeight) continue;
    let clipped = false;
    for (let up = el.parentElement; up && up !== document.body; up = up.parentElement) {
      if (getComputedStyle(up).overflow === 'visible') continue;
      const frame = up.getBoundingClientRect();
      if (x < frame.left || x > frame.right || y < frame.top || y > frame.bottom) clipped = true;
    }
    if (clipped) continue;
    const top = document.elementFromPoint(x, y);
    if (top && !el.contains(top) && !top.contains(el) && getComputedStyle(el).pointerEvents !== 'none') {
      faults.push(`covered by ${name(top)} ${quote(top)}: ${name(el)} ${quote(el)}`);
    }
  }

  // A placeholder is a hint read whole: it fits its field, on its lines in a
  // text area; a one-line field may end one too long in an ellipsis. A filled
  // field is measured too: emptied, it shows its hint in the same room.
  for (const input of root.querySelectorAll('input[placeholder], textarea[placeholder]')) {
    if (!shown(input)) continue;
    const style = getComputedStyle(input);
    const room = input.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    if (input.tagName === 'INPUT') {
      const needed = textWidth(input.placeholder, style);
      const ellipsis = getComputedStyle(input, '::placeholder').textOverflow === 'ellipsis';
      if (needed > room + 1 && !ellipsis)
        faults.push(`placeholder cut (${Math.round(needed)} > ${room}): ${name(input)} "${input.placeholder}"`);
      continue;
    }
    const copy = document.createElement('div');
    Object.assign(copy.style, {
      position: 'fixed',
      visibility: 'hidden',
      width: `${room}px`,
      font: style.font,
      lineHeight: style.lineHeight,
      letterSpacing: style.letterSpacing,
      whiteSpace: 'pre-wrap',
      overflowWrap: style.overflowWrap,
      wordBreak: style.wordBreak,
    });
    copy.textContent = input.placeholder;
    document.body.append(copy);
    const needed = copy.getBoundingClientRect().height;
    copy.remove();
    const height = input.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
    if (needed > height + 1) faults.push(`placeholder cut (${Math.round(needed)} > ${height}): ${name(input)}`);
  }

  // Line breaks: compare the first character of each line with the last one
  // before it. Letters and digits of one word stay together, except between
  // Chinese or Japanese characters (Korean breaks only between words) and in
  // a word longer than its line; a unit stays with its number, a time with
  // its date.
  const cjk = /[\u3040-\u30ff\u3400-\u9fff\uf900-\ufaff]/u;
  const wordChar = /[\p{L}\p{N}]/u;
  const wordAround = (text, at) => {
    let start = at;
    let end = at;
    while (start > 0 && wordChar.test(text[start - 1])) start--;
    while (end < text.length && wordChar.test(text[end])) end++;
    return text.slice(start, end);
  };
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  const range = document.createRange();
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const text = node.textContent;
    const parent = node.parentElement;
    if (!parent || text.trim().length < 2 || !shown(parent) || parent.closest('code, textarea')) continue;
    const style = getComputedStyle(parent);
    if (style.whiteSpace === 'nowrap') continue;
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
        const line = parent.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
        const tooLong = inWord && textWidth(wordAround(text, i), style) > line;
        const unitAlone = /\d/.test(before) && /^(%|MB)/.test(text.slice(i));
        const timeAlone = /^\d{1,2}:\d{2}/.test(text.slice(i)) && /\d[.,]?\s+$/.test(text.slice(0, i));
        if ((inWord && !cjkBreak && !tooLong) || unitAlone || timeAlone) {
          faults.push(
            `broken inside "${text.slice(Math.max(0, lastIndex - 8), i + 8).trim()}" (${before} / ${after}): ${name(parent)}`,
          );
        }
      }
      lastTop = rect.top;
      lastIndex = i;
    }
  }

  // Punctuation of the page's language in what it shows.
  const shownText = [...texts].map((el) => [el, [...el.childNodes].map((n) => n.textContent).join('')]);
  const punctuation = {
    fr: [
      [/\p{L}'\p{L}/u, 'a straight apostrophe'],
      [/[\p{L}\p{N})»][:;!?](\s|$)/u, 'no space before the colon'],
    ],
    ja: [[/[\u3040-\u30ff\u3400-\u9fff]: /u, 'a Latin colon after Japanese text']],
    ko: [[/[「」『』]/u, 'corner brackets']],
  };
  for (const [pattern, what] of punctuation[language] ?? []) {
    for (const [el, text] of shownText) {
      if (pattern.test(text) && !el.closest('code, textarea, input'))
        faults.push(`${what}: ${name(el)} "${text.trim()}"`);
    }
  }
  return faults;
}
