import { useEffect, useState } from 'react';
import { createPortal } from 'react-dom';
import { useTranslate } from '../../i18n';
import { stickyColours } from './cardModel';
import './ToolMenuAdditions.css';

const MENU = '.App-toolbar__extra-tools-dropdown';
const TRIGGER = '.App-toolbar__extra-tools-trigger';

function readStickyColour(): number {
  const value = Number.parseInt(localStorage.getItem('wb.sticky.color') ?? '', 10);
  return Number.isInteger(value) && value >= 0 && value < stickyColours.length ? value : 0;
}

/** A place of our own in the board's more-tools menu while it is open, before its web-embed item. */
function useOpenToolMenu(root: HTMLElement | null): HTMLElement | null {
  const [slot, setSlot] = useState<HTMLElement | null>(null);
  useEffect(() => {
    if (!root) return undefined;
    let current: HTMLElement | null = null;
    const look = () => {
      const menu = root.querySelector<HTMLElement>(MENU);
      if (!menu) {
        if (current) setSlot((current = null));
        return;
      }
      if (current && menu.contains(current)) return;
      const container = document.createElement('div');
      container.className = 'wb-tool-additions';
      const embed = menu.querySelector('[data-testid="toolbar-embeddable"]');
      if (embed?.parentNode) embed.parentNode.insertBefore(container, embed);
      else menu.appendChild(container);
      setSlot((current = container));
    };
    const observer = new MutationObserver(look);
    observer.observe(root, { childList: true, subtree: true });
    look();
    return () => observer.disconnect();
  }, [root]);
  return slot;
}

/** Sticky notes in six colours and the file pick, in the board's more-tools menu. */
export function ToolMenuAdditions({
  root,
  onSticky,
  onPickFiles,
}: {
  root: HTMLElement | null;
  onSticky(index: number): void;
  onPickFiles(): void;
}) {
  const t = useTranslate();
  const slot = useOpenToolMenu(root);
  const [current, setCurrent] = useState(readStickyColour);
  if (!slot) return null;

  const closeMenu = () => root?.querySelector<HTMLElement>(TRIGGER)?.click();
  const sticky = (index: number) => {
    closeMenu();
    setCurrent(index);
    localStorage.setItem('wb.sticky.color', String(index));
    onSticky(index);
  };

  return createPortal(
    <>
      <button
        type="button"
        className="wb-tool-item"
        data-testid="tool-sticky"
        title={t('插入便签（双击便签输入文字）')}
        onClick={() => sticky(current)}
      >
        <span className="wb-tool-swatch" style={{ background: stickyColours[current].fill }} />
        {t('便签')}
      </button>
      <div className="wb-tool-swatches" role="group" aria-label={t('便签颜色')}>
        {stickyColours.map((colour, index) => (
          <button
            key={colour.name}
            type="button"
            className="wb-tool-swatch"
            style={{ background: colour.fill, borderColor: colour.stroke }}
            title={t('{name}便签', { name: t(colour.name) })}
            aria-label={t('{name}便签', { name: t(colour.name) })}
            onClick={() => sticky(index)}
          />
        ))}
      </div>
      <button
        type="button"
        className="wb-tool-item wb-tool-item-plain"
        data-testid="tool-pick-files"
        title={t('插入图片 / 文件（不限类型）')}
        onClick={() => {
          closeMenu();
          onPickFiles();
        }}
      >
        {t('插入图片 / 文件')}
      </button>
    </>,
    slot,
  );
}
