import { forwardRef, type ButtonHTMLAttributes, type HTMLAttributes } from 'react';
import { classNames } from './classNames';
import './Picker.css';

export interface PickerPillProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  /** Lit: the pill holds a value or its popup is open. */
  on?: boolean;
}

/** The round button that shows a picker's value and opens it. */
export const PickerPill = forwardRef<HTMLButtonElement, PickerPillProps>(function PickerPill(
  { on = false, className, type = 'button', ...rest },
  ref,
) {
  return <button ref={ref} type={type} className={classNames('picker-pill', className, on && 'on')} {...rest} />;
});

/** Clear layer under an open picker popup; a press on it closes the popup. */
export function PickerBackdrop({ className, ...rest }: HTMLAttributes<HTMLDivElement>) {
  return <div className={classNames('picker-backdrop', className)} {...rest} />;
}
