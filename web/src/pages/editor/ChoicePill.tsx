import type { ButtonHTMLAttributes, HTMLAttributes } from 'react';
import { classNames } from '../../components';
import './ChoicePill.css';

/** A row of choice pills; give it role "radiogroup" when exactly one is chosen. */
export function ChoiceGroup({ className, ...rest }: HTMLAttributes<HTMLSpanElement>) {
  return <span className={classNames('choice-group', className)} {...rest} />;
}

export interface ChoicePillProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  on: boolean;
  /** Narrow, for one-character labels. */
  compact?: boolean;
}

/** One round choice, lit while chosen. */
export function ChoicePill({ on, compact = false, className, type = 'button', ...rest }: ChoicePillProps) {
  return (
    <button type={type} className={classNames('choice-pill', compact && 'compact', on && 'on', className)} {...rest} />
  );
}
