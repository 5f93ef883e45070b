import { forwardRef, type ButtonHTMLAttributes } from 'react';
import { classNames } from './classNames';
import './Button.css';

export interface ButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  variant?: 'primary' | 'danger';
}

/** A button of a dialog's action area. */
export const Button = forwardRef<HTMLButtonElement, ButtonProps>(function Button(
  { variant, className, type = 'button', ...rest },
  ref,
) {
  return <button ref={ref} type={type} className={classNames('button', variant, className)} {...rest} />;
});
