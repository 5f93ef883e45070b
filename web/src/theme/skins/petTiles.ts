import type { PetKind, PetPalette } from '../types';

// Faint motif tiles behind the pet skins, drawn as inline SVG. Every motif is
// kept between 9 % and 24 % opacity so it reads as texture, not content.

type Motif = string;

const at = (x: number, y: number, rotate = 0, scale = 1) =>
  `transform='translate(${x} ${y}) rotate(${rotate}) scale(${scale})'`;

/** An irregular rounded blob: corners on a circle, radii varied by the given factors. */
function blob(x: number, y: number, r: number, rotate: number, fill: string, opacity: number, wobble: number[]): Motif {
  const points = wobble.map((factor, i) => {
    const angle = (i / wobble.length) * Math.PI * 2;
    return [Math.cos(angle) * r * factor, Math.sin(angle) * r * factor];
  });
  const mid = (a: number[], b: number[]) => [(a[0] + b[0]) / 2, (a[1] + b[1]) / 2];
  const start = mid(points[points.length - 1], points[0]);
  let d = `M${start[0].toFixed(1)} ${start[1].toFixed(1)}`;
  points.forEach((point, i) => {
    const next = mid(point, points[(i + 1) % points.length]);
    d += ` Q${point[0].toFixed(1)} ${point[1].toFixed(1)} ${next[0].toFixed(1)} ${next[1].toFixed(1)}`;
  });
  return `<path d='${d}Z' fill='${fill}' opacity='${opacity}' ${at(x, y, rotate)}/>`;
}

function paw(x: number, y: number, rotate: number, scale: number, fill: string, opacity: number): Motif {
  return (
    `<g fill='${fill}' opacity='${opacity}' ${at(x, y, rotate, scale)}>` +
    `<ellipse cx='0' cy='7' rx='9.5' ry='8'/><circle cx='-10' cy='-4' r='3.8'/><circle cx='-3.8' cy='-10' r='4'/>` +
    `<circle cx='3.8' cy='-10' r='4'/><circle cx='10' cy='-4' r='3.8'/></g>`
  );
}

function claws(x: number, y: number, rotate: number, stroke: string, opacity: number): Motif {
  const line = (dx: number) => `<path d='M${dx} -14 Q${dx + 5} 0 ${dx} 14'/>`;
  return (
    `<g fill='none' stroke='${stroke}' stroke-width='2.6' stroke-linecap='round' opacity='${opacity}' ${at(x, y, rotate)}>` +
    `${line(-8)}${line(0)}${line(8)}</g>`
  );
}

function bubble(x: number, y: number, r: number, stroke: string, opacity: number): Motif {
  return (
    `<g opacity='${opacity}'><circle cx='${x}' cy='${y}' r='${r}' fill='none' stroke='${stroke}' stroke-width='2'/>` +
    `<circle cx='${x - r * 0.35}' cy='${y - r * 0.35}' r='${r * 0.22}' fill='${stroke}'/></g>`
  );
}

function drop(x: number, y: number, scale: number, fill: string, opacity: number): Motif {
  return `<path d='M0 -11 C5 -4 8 0 8 4 A8 8 0 0 1 -8 4 C-8 0 -5 -4 0 -11Z' fill='${fill}' opacity='${opacity}' ${at(x, y, 0, scale)}/>`;
}

function sparkle(x: number, y: number, r: number, fill: string, opacity: number): Motif {
  const q = r * 0.18;
  return (
    `<path d='M0 ${-r} Q${q} ${-q} ${r} 0 Q${q} ${q} 0 ${r} Q${-q} ${q} ${-r} 0 Q${-q} ${-q} 0 ${-r}Z' ` +
    `fill='${fill}' opacity='${opacity}' ${at(x, y)}/>`
  );
}

function bamboo(
  x: number,
  y: number,
  height: number,
  rotate: number,
  fill: string,
  node: string,
  opacity: number,
): Motif {
  const nodes = [0.25, 0.5, 0.75].map(
    (f) => `<rect x='-5' y='${height * f - 1.5}' width='10' height='3' rx='1.5' fill='${node}'/>`,
  );
  return (
    `<g opacity='${opacity}' ${at(x, y, rotate)}><rect x='-4' y='0' width='8' height='${height}' rx='4' fill='${fill}'/>` +
    `${nodes.join('')}</g>`
  );
}

function leaf(x: number, y: number, length: number, rotate: number, fill: string, opacity: number): Motif {
  const w = length * 0.28;
  return `<path d='M0 0 Q${length / 2} ${-w} ${length} 0 Q${length / 2} ${w} 0 0Z' fill='${fill}' opacity='${opacity}' ${at(x, y, rotate)}/>`;
}

function carrot(x: number, y: number, rotate: number, body: string, top: string, opacity: number): Motif {
  return (
    `<g opacity='${opacity}' ${at(x, y, rotate)}>` +
    `<path d='M-7 -12 Q0 -15 7 -12 L1.5 16 Q0 18 -1.5 16Z' fill='${body}'/>` +
    `<path d='M0 -13 Q-7 -24 -5 -27 Q0 -20 0 -13 Q2 -25 6 -26 Q4 -18 0 -13Z' fill='${top}'/></g>`
  );
}

function flower(x: number, y: number, r: number, petal: string, centre: string, opacity: number): Motif {
  const petals = [0, 72, 144, 216, 288]
    .map((deg) => {
      const a = (deg * Math.PI) / 180;
      return `<circle cx='${(Math.sin(a) * r).toFixed(1)}' cy='${(-Math.cos(a) * r).toFixed(1)}' r='${r * 0.72}' fill='${petal}'/>`;
    })
    .join('');
  return `<g opacity='${opacity}' ${at(x, y)}>${petals}<circle r='${r * 0.55}' fill='${centre}'/></g>`;
}

function swimRing(x: number, y: number, r: number, body: string, stripe: string, opacity: number): Motif {
  const dash = ((Math.PI * 2 * r) / 8).toFixed(1);
  return (
    `<g opacity='${opacity}' fill='none' stroke-width='${r * 0.55}'>` +
    `<circle cx='${x}' cy='${y}' r='${r}' stroke='${body}'/>` +
    `<circle cx='${x}' cy='${y}' r='${r}' stroke='${stripe}' stroke-dasharray='${dash} ${dash}'/></g>`
  );
}

function beachBall(x: number, y: number, r: number, a: string, b: string, opacity: number): Motif {
  return (
    `<g opacity='${opacity}' ${at(x, y, -20)}><circle r='${r}' fill='${a}'/>` +
    `<path d='M0 ${-r} Q${r * 0.9} 0 0 ${r} Q${r * 0.35} 0 0 ${-r}Z' fill='${b}'/>` +
    `<path d='M0 ${-r} Q${-r * 0.9} 0 0 ${r} Q${-r * 0.35} 0 0 ${-r}Z' fill='${b}'/></g>`
  );
}

function iceCube(
  x: number,
  y: number,
  size: number,
  rotate: number,
  fill: string,
  shine: string,
  opacity: number,
): Motif {
  const h = size / 2;
  return (
    `<g opacity='${opacity}' ${at(x, y, rotate)}><rect x='${-h}' y='${-h}' width='${size}' height='${size}' rx='${size * 0.2}' fill='${fill}'/>` +
    `<rect x='${-h + size * 0.18}' y='${-h + size * 0.16}' width='${size * 0.3}' height='${size * 0.12}' rx='${size * 0.06}' fill='${shine}'/></g>`
  );
}

const LEAF_GREEN = '#8cc56a';

const WOBBLES = [
  [1, 0.82, 1.06, 0.9, 1.1, 0.86],
  [0.9, 1.08, 0.84, 1.02, 0.92, 1.1, 0.88],
  [1.05, 0.88, 0.96, 1.1, 0.84],
];

function motifs(kind: PetKind, p: PetPalette): Motif[] {
  switch (kind) {
    case 'giraffe':
      return [
        blob(46, 44, 26, 10, p.patch, 0.2, WOBBLES[0]),
        blob(150, 30, 20, 40, p.patch2, 0.16, WOBBLES[1]),
        blob(236, 70, 24, 75, p.patch, 0.18, WOBBLES[2]),
        blob(100, 120, 22, 20, p.patch2, 0.14, WOBBLES[2]),
        blob(200, 160, 28, 110, p.patch, 0.2, WOBBLES[1]),
        blob(38, 196, 22, 55, p.patch2, 0.16, WOBBLES[0]),
        blob(130, 232, 25, 140, p.patch, 0.18, WOBBLES[1]),
        blob(252, 252, 18, 30, p.shade, 0.12, WOBBLES[2]),
      ];
    case 'cat':
      return [
        paw(52, 54, -20, 1.1, p.patch, 0.2),
        paw(196, 40, 18, 0.9, p.patch2, 0.16),
        paw(118, 150, -8, 1, p.patch, 0.18),
        paw(238, 196, 25, 1.1, p.patch2, 0.2),
        paw(44, 232, 12, 0.85, p.patch, 0.15),
        claws(140, 52, 20, p.shade, 0.12),
        claws(54, 136, -25, p.shade, 0.1),
        claws(176, 246, 35, p.shade, 0.12),
      ];
    case 'whale':
      return [
        bubble(44, 50, 14, p.patch2, 0.2),
        bubble(70, 84, 7, p.patch2, 0.16),
        bubble(212, 120, 18, p.patch2, 0.18),
        bubble(126, 238, 11, p.patch2, 0.2),
        bubble(262, 262, 8, p.patch2, 0.15),
        drop(160, 48, 1.1, p.fur, 0.18),
        drop(48, 180, 0.9, p.fur, 0.16),
        drop(240, 214, 1, p.fur, 0.14),
        sparkle(116, 120, 10, p.patch2, 0.22),
        sparkle(268, 36, 8, p.fur, 0.2),
        sparkle(30, 274, 9, p.patch2, 0.18),
      ];
    case 'panda':
      return [
        bamboo(36, 20, 120, 8, p.patch2, p.tuft, 0.2),
        bamboo(182, 130, 130, -10, p.patch2, p.tuft, 0.18),
        leaf(46, 60, 46, -30, p.tuft, 0.2),
        leaf(46, 100, 40, 20, p.patch2, 0.18),
        leaf(120, 40, 44, 160, p.tuft, 0.15),
        leaf(230, 60, 42, -150, p.patch2, 0.17),
        leaf(176, 170, 44, -40, p.tuft, 0.2),
        leaf(186, 220, 40, 30, p.patch2, 0.16),
        leaf(70, 220, 46, 200, p.tuft, 0.14),
      ];
    case 'rabbit':
      return [
        carrot(50, 60, -25, p.shade, LEAF_GREEN, 0.22),
        carrot(196, 190, 30, p.shade, LEAF_GREEN, 0.2),
        carrot(250, 40, 10, p.shade, LEAF_GREEN, 0.16),
        flower(150, 70, 8, p.patch2, '#f7d27a', 0.2),
        flower(60, 170, 7, p.inner, '#f7d27a', 0.22),
        flower(130, 250, 9, p.patch2, '#f7d27a', 0.18),
        sparkle(110, 140, 9, '#f7c95c', 0.2),
        sparkle(240, 120, 7, p.patch2, 0.18),
        sparkle(26, 250, 8, '#f7c95c', 0.16),
      ];
    case 'penguin':
      return [
        swimRing(56, 56, 16, p.tuft, '#ffffff', 0.2),
        swimRing(210, 200, 14, p.patch2, '#ffffff', 0.18),
        beachBall(196, 60, 15, '#ffffff', '#e85d5d', 0.18),
        beachBall(64, 214, 13, '#ffffff', p.patch2, 0.2),
        iceCube(130, 140, 24, 14, p.patch2, '#ffffff', 0.2),
        iceCube(252, 120, 18, -12, p.inner, '#ffffff', 0.18),
        sparkle(120, 40, 9, p.patch2, 0.2),
        sparkle(150, 250, 8, '#f5c04a', 0.2),
        sparkle(30, 130, 7, p.patch2, 0.16),
      ];
  }
}

/** The pattern tile of a pet skin as a CSS url() value. */
export function petTile(kind: PetKind, palette: PetPalette): string {
  const size = kind === 'whale' ? 300 : 280;
  const scale = size / 280;
  const svg =
    `<svg xmlns='http://www.w3.org/2000/svg' width='${size}' height='${size}' viewBox='0 0 ${size} ${size}'>` +
    `<g transform='scale(${scale})'>${motifs(kind, palette).join('')}</g></svg>`;
  return `url("data:image/svg+xml,${encodeURIComponent(svg)}")`;
}
