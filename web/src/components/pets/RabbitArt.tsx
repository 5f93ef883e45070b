// The rabbit: a round white head with long ears lying on the panel's top
// edge; parked, the whole rabbit sitting in the sliver hugging a big carrot.
import { Cheeks, Eyes, Piece, Sparkle } from './petParts';
import type { PetArt } from './petArt';
import './RabbitArt.css';

/** The head with its ears in a 150 × 104 frame. */
function Head() {
  return (
    <g>
      <g className="pet-rabbit-ear">
        <ellipse className="pet-fur pet-outline" cx={52} cy={32} rx={10} ry={29} transform="rotate(-12 52 32)" />
        <ellipse className="pet-inner" cx={52} cy={34} rx={5} ry={21} transform="rotate(-12 52 32)" />
      </g>
      <g className="pet-rabbit-ear right">
        <ellipse className="pet-fur pet-outline" cx={92} cy={32} rx={10} ry={29} transform="rotate(12 92 32)" />
        <ellipse className="pet-inner" cx={92} cy={34} rx={5} ry={21} transform="rotate(12 92 32)" />
      </g>
      <ellipse className="pet-fur pet-outline" cx={72} cy={72} rx={44} ry={30} />
      <ellipse className="pet-gloss" cx={56} cy={54} rx={11} ry={4.5} />
      <Eyes at={[56, 88, 70]} dozing />
      <path className="pet-inner" d="M68.5 77 h7 l-3.5 3.4 z" />
      <path className="pet-line-stroke" d="M67 83 q2.5 2.5 5 0 q2.5 2.5 5 0" />
      <Cheeks at={[44, 100, 80]} />
    </g>
  );
}

function Peek() {
  return (
    <Piece className="pet-rabbit-peek" box={{ left: 6, top: -96, width: 150, height: 104 }} view="0 0 150 104">
      <g className="pet-breathe">
        <Head />
      </g>
      <ellipse className="pet-fur pet-outline" cx={52} cy={98} rx={12} ry={7} />
      <ellipse className="pet-fur pet-outline" cx={92} cy={98} rx={12} ry={7} />
    </Piece>
  );
}

function Docked() {
  return (
    <Piece
      className="pet-rabbit-scene"
      box={{ left: 0, top: 'calc(50% - 100px)', width: 88, height: 200 }}
      view="0 0 88 200"
    >
      <g className="pet-rabbit-whole">
        <g className="pet-breathe">
          <ellipse className="pet-fur pet-outline" cx={7} cy={148} rx={28} ry={26} />
          <ellipse className="pet-fur pet-outline" cx={-10} cy={170} rx={11} ry={6} />
          <ellipse className="pet-fur pet-outline" cx={24} cy={170} rx={11} ry={6} />
          <path
            className="pet-rabbit-leaves"
            d="M24 104 q-2 -12 6 -18 q0 10 -3 18 M28 104 q6 -10 14 -10 q-6 8 -12 12"
          />
          <path className="pet-rabbit-carrot" d="M18 108 q10 -6 18 2 L18 170 q-6 -30 0 -62 Z" />
          <path className="pet-rabbit-carrot-line" d="M22 124 h6 M21 140 h5 M20 156 h4" />
          <ellipse className="pet-fur pet-outline" cx={18} cy={132} rx={8} ry={5.5} />
          <ellipse className="pet-fur pet-outline" cx={-4} cy={136} rx={8} ry={5.5} />
          <g className="pet-rabbit-head">
            <g transform="translate(7 104) scale(0.56) translate(-72 -72)">
              <Head />
            </g>
          </g>
        </g>
      </g>
      <Sparkle x={50} y={84} size={4.6} className="pet-rabbit-twinkle" />
      <Sparkle x={56} y={150} size={3.8} className="pet-rabbit-twinkle n1" />
    </Piece>
  );
}

function Face() {
  return (
    <svg viewBox="22 0 100 104" aria-hidden="true">
      <Head />
    </svg>
  );
}

export const rabbitArt: PetArt = { Peek, Docked, Face };
