import type { ButtonHTMLAttributes } from 'react';
import { classNames } from './classNames';
import './Button.css';

export interface ButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  variant?: 'primary' | 'danger';
}

/** A button of a dialog's action area. */
export function Button({ variant, className, type = 'button', ...rest }: ButtonProps) {
  return <button type={type} className={classNames('button', variant, className)} {...rest} />;
}
