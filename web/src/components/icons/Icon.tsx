import type { ReactNode, SVGProps } from 'react';
import './Icon.css';

export interface IconProps extends Omit<SVGProps<SVGSVGElement>, 'ref'> {
  /** Edge length in CSS pixels; the title bar uses 16. */
  size?: number;
  /** Filled look, for a button that is lit (pin, lock). */
  active?: boolean;
}

/** A 16 × 16 line icon in the current text colour. */
export function Icon({ size = 16, active = false, children, className, ...rest }: IconProps & { children: ReactNode }) {
  return (
    <svg
      width={size}
      height={size}
      viewBox="0 0 16 16"
      fill="none"
      stroke="currentColor"
      strokeWidth={1.5}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      focusable="false"
      className={`icon${active ? ' icon-active' : ''}${className ? ` ${className}` : ''}`}
      {...rest}
    >
      {children}
    </svg>
  );
}

type IconDrawing = (active: boolean) => ReactNode;

/** Makes a named icon component from its drawing. */
export function defineIcon(name: string, draw: IconDrawing) {
  const Component = (props: IconProps) => <Icon {...props}>{draw(props.active ?? false)}</Icon>;
  Component.displayName = name;
  return Component;
}
