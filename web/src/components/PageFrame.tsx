import type { HTMLAttributes } from 'react';
import { classNames } from './classNames';
import './PageFrame.css';

export interface PageFrameProps extends HTMLAttributes<HTMLDivElement> {
  /** The window kind, as its label (the note windows share "note"). */
  window: string;
  label: string;
}

/** The container of a window's page, classed by its window and labelled with the window's label. */
export function PageFrame({ window, label, className, ...rest }: PageFrameProps) {
  return (
    <div className={classNames('page-frame', `window-${window}`, className)} data-window-label={label} {...rest} />
  );
}
