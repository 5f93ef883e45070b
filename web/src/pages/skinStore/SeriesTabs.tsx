import { useCallback, useEffect, useLayoutEffect, useRef, useState, type WheelEvent } from 'react';
import { classNames } from '../../components';
import { useTranslate } from '../../i18n';
import type { SeriesGroup } from './seriesGroups';
import './SeriesTabs.css';

/** Scrolled further than this from an end, that end fades. */
const FADE_SLACK_PX = 4;

export interface SeriesTabsProps {
  groups: readonly SeriesGroup[];
  selected: string;
  onSelect(name: string): void;
}

/** Which ends of a scrolled strip fade. */
export function stripFades(scrollLeft: number, clientWidth: number, scrollWidth: number) {
  return {
    left: scrollLeft > FADE_SLACK_PX,
    right: scrollWidth - clientWidth - scrollLeft > FADE_SLACK_PX,
  };
}

/** The series tabs: one strip that scrolls sideways without a scroll bar, its cut-off ends faded. */
export function SeriesTabs({ groups, selected, onSelect }: SeriesTabsProps) {
  const t = useTranslate();
  const strip = useRef<HTMLDivElement>(null);
  const [fades, setFades] = useState({ left: false, right: false });

  const measure = useCallback(() => {
    const el = strip.current;
    if (el) setFades(stripFades(el.scrollLeft, el.clientWidth, el.scrollWidth));
  }, []);
  useLayoutEffect(() => {
    measure();
    const el = strip.current;
    if (!el || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(measure);
    observer.observe(el);
    return () => observer.disconnect();
  }, [measure]);
  useEffect(() => {
    const tab = strip.current?.querySelector<HTMLElement>('[aria-selected="true"]');
    tab?.scrollIntoView?.({ block: 'nearest', inline: 'nearest' });
  }, [selected]);

  // A plain wheel turns the strip sideways.
  const onWheel = (event: WheelEvent<HTMLDivElement>) => {
    if (Math.abs(event.deltaY) > Math.abs(event.deltaX) && strip.current) {
      strip.current.scrollLeft += event.deltaY;
      measure();
    }
  };

  return (
    <div className={classNames('series-tabs', fades.left && 'fade-left', fades.right && 'fade-right')}>
      <div className="series-tabs-strip" role="tablist" ref={strip} onScroll={measure} onWheel={onWheel}>
        {groups.map((group) => (
          <button
            key={group.name}
            type="button"
            role="tab"
            aria-selected={group.name === selected}
            className={classNames('series-tabs-tab', group.name === selected && 'on')}
            onClick={() => onSelect(group.name)}
          >
            {t(group.name)}
          </button>
        ))}
      </div>
    </div>
  );
}
