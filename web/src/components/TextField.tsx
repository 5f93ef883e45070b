import { forwardRef, type InputHTMLAttributes, type TextareaHTMLAttributes } from 'react';
import { classNames } from './classNames';
import './TextField.css';

/** A one-line text field of a dialog. */
export const TextInput = forwardRef<HTMLInputElement, InputHTMLAttributes<HTMLInputElement>>(function TextInput(
  { className, ...rest },
  ref,
) {
  return <input ref={ref} className={classNames('text-field', className)} {...rest} />;
});

/** A text area of a dialog, with the same look as a text field. */
export const TextArea = forwardRef<HTMLTextAreaElement, TextareaHTMLAttributes<HTMLTextAreaElement>>(function TextArea(
  { className, ...rest },
  ref,
) {
  return <textarea ref={ref} className={classNames('text-field', className)} {...rest} />;
});
