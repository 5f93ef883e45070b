// The whale: a little whale in a pool of waves on the panel's top edge,
// blowing bubbles; parked, it hugs the sliver among bubbles and sparkles.
import { Bubble, Cheeks, Eyes, Piece, Sparkle } from './petParts';
import type { PetArt } from './petArt';
import './WhaleArt.css';

/** The whale in a 140 × 116 frame, its middle at (64, 70). */
function Whale() {
  return (
    <g className="pet-whale-body">
      <path
        className="pet-whale-tail pet-fur pet-outline"
        d="M102 72 C116 66 120 52 116 42 C124 44 132 38 133 29 C125 31 118 31 113 36 C111 30 105 27 97 29 C103 35 105 42 103 50 Z"
      />
      <path
        className="pet-fur pet-outline"
        d="M20 78 C20 52 42 38 68 38 C96 38 110 58 106 80 C104 94 88 100 64 100 C38 100 20 94 20 78 Z"
      />
      <path className="pet-inner" d="M26 84 C40 95 82 97 100 86 C96 96 82 99 64 99 C44 99 30 94 26 84 Z" />
      <ellipse className="pet-gloss" cx={50} cy={50} rx={12} ry={5} />
      <path className="pet-whale-fin pet-fur pet-outline" d="M72 82 q13 1 17 12 q-13 1 -17 -12 Z" />
      <Eyes at={[46, 72, 70]} r={3.4} blink="once" />
      <Cheeks at={[37, 81, 79]} />
      <path className="pet-line-stroke" d="M54 79 q5 4 10 0" />
    </g>
  );
}

function Peek() {
  return (
    <Piece className="pet-whale-peek" box={{ left: 6, top: -107.5, width: 140, height: 116 }} view="0 0 140 116">
      <ellipse className="pet-whale-ripple once" cx={64} cy={101} rx={44} ry={7} />
      <ellipse className="pet-whale-ripple hover" cx={64} cy={101} rx={44} ry={7} />
      <g className="pet-breathe">
        <Whale />
      </g>
      <path className="pet-patch pet-whale-pool" d="M2 100 q10 -8 20 0 t20 0 t20 0 t20 0 t20 0 t20 0 t16 0 V116 H2 Z" />
      <Bubble x={28} y={32} r={4} className="pet-whale-idle" />
      <Bubble x={38} y={18} r={2.6} className="pet-whale-idle late" />
      {[
        [30, 60, 3],
        [42, 50, 2.4],
        [58, 40, 3.4],
        [74, 46, 2.2],
        [88, 56, 2.8],
      ].map(([x, y, r], i) => (
        <Bubble key={i} x={x} y={y} r={r} className={`pet-whale-burst n${i}`} />
      ))}
      {[
        [34, 40, 3.2],
        [46, 30, 2.4],
        [26, 26, 2],
      ].map(([x, y, r], i) => (
        <Bubble key={i} x={x} y={y} r={r} className={`pet-whale-rise n${i}`} />
      ))}
    </Piece>
  );
}

function Docked() {
  return (
    <Piece
      className="pet-whale-scene"
      box={{ left: 0, top: 'calc(50% - 100px)', width: 82, height: 200 }}
      view="0 0 82 200"
    >
      <path className="pet-patch pet-whale-splash" d="M-10 150 q8 -10 16 0 q8 -10 16 0 q8 -10 16 0 V160 H-10 Z" />
      <circle className="pet-patch" cx={34} cy={136} r={2.4} />
      <circle className="pet-patch" cx={40} cy={128} r={1.6} />
      <ellipse className="pet-whale-ripple hover" cx={7} cy={150} rx={30} ry={5} />
      <g className="pet-breathe">
        <g transform="translate(7 120) scale(0.737) translate(-77 -69)">
          <Whale />
        </g>
      </g>
      <Bubble x={30} y={92} r={3.4} className="pet-whale-idle" />
      <Bubble x={38} y={80} r={2.2} className="pet-whale-idle late" />
      {[
        [24, 96, 2.6],
        [34, 104, 2],
        [16, 90, 1.8],
      ].map(([x, y, r], i) => (
        <Bubble key={i} x={x} y={y} r={r} className={`pet-whale-rise n${i}`} />
      ))}
      <Sparkle x={52} y={70} size={5} className="pet-whale-twinkle" />
      <Sparkle x={64} y={104} size={4} className="pet-whale-twinkle n1" />
      <Sparkle x={48} y={164} size={3.6} className="pet-whale-twinkle n2" />
    </Piece>
  );
}

function Face() {
  return (
    <svg viewBox="16 34 100 70" aria-hidden="true">
      <Whale />
    </svg>
  );
}

export const whaleArt: PetArt = { Peek, Docked, Face };
