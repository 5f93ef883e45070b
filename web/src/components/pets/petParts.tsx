// Small pieces every pet drawing is made of. Colours come from the skin's pet
// palette (PetParts.css); sizes are in the drawing's own pixels.
import type { ReactNode } from 'react';
import './PetParts.css';

/** Two eyes: open ones that blink, and, for pets that doze, closed ones that give way on hover. */
export function Eyes({
  at,
  r = 3.2,
  dozing = false,
  blink = 'loop',
  light = false,
}: {
  at: readonly [number, number, number];
  r?: number;
  dozing?: boolean;
  /** 'loop' every 4.8 s, 'once' when the pointer arrives, 'none'. */
  blink?: 'loop' | 'once' | 'none';
  /** Drawn in the muzzle colour, for eyes on dark patches. */
  light?: boolean;
}) {
  const [left, right, y] = at;
  const blinkClass = blink === 'loop' ? ' pet-blink' : blink === 'once' ? ' pet-blink-once' : '';
  return (
    <g className={`pet-eyes${dozing ? ' dozing' : ''}${light ? ' light' : ''}`}>
      {dozing && (
        <g className="pet-eyes-closed">
          {[left, right].map((x) => (
            <path key={x} className="pet-line-stroke" d={`M${x - r} ${y} q${r} ${r} ${2 * r} 0`} />
          ))}
        </g>
      )}
      <g className="pet-eyes-open">
        {[left, right].map((x) => (
          <g key={x} className={`pet-eye${blinkClass}`}>
            <ellipse className="pet-line" cx={x} cy={y} rx={r * 0.85} ry={r} />
            <circle className="pet-shine" cx={x + r * 0.3} cy={y - r * 0.4} r={r * 0.32} />
          </g>
        ))}
      </g>
    </g>
  );
}

/** Blush that brightens while the pointer is over the pet. */
export function Cheeks({ at, rx = 5, ry = 3 }: { at: readonly [number, number, number]; rx?: number; ry?: number }) {
  const [left, right, y] = at;
  return (
    <g>
      <ellipse className="pet-cheek" cx={left} cy={y} rx={rx} ry={ry} />
      <ellipse className="pet-cheek" cx={right} cy={y} rx={rx} ry={ry} />
    </g>
  );
}

/** A four-pointed sparkle centred on (x, y). */
export function Sparkle({
  x,
  y,
  size = 5,
  className = '',
}: {
  x: number;
  y: number;
  size?: number;
  className?: string;
}) {
  const s = size;
  const d = `M0 ${-s} Q0 0 ${s} 0 Q0 0 0 ${s} Q0 0 ${-s} 0 Q0 0 0 ${-s}Z`;
  return (
    <g transform={`translate(${x} ${y})`}>
      <path className={`pet-sparkle ${className}`} d={d} />
    </g>
  );
}

export function Bubble({ x, y, r, className = '' }: { x: number; y: number; r: number; className?: string }) {
  return (
    <g className={`pet-bubble ${className}`}>
      <circle cx={x} cy={y} r={r} />
      <circle className="pet-shine" cx={x - r * 0.35} cy={y - r * 0.35} r={r * 0.25} />
    </g>
  );
}

/** One absolutely placed drawing: `box` is its place in CSS pixels (left, top, width, height). */
export function Piece({
  className,
  box,
  view,
  children,
}: {
  className: string;
  box: {
    left?: number | string;
    top?: number | string;
    bottom?: number | string;
    width: number | string;
    height?: number | string;
  };
  view: string;
  children: ReactNode;
}) {
  return (
    <svg className={`pet-piece ${className}`} style={box} viewBox={view} aria-hidden="true" overflow="visible">
      {children}
    </svg>
  );
}
