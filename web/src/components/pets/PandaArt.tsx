// The panda: a round head lying on the panel's top edge with both front paws
// over it; parked, the whole panda hugging a leafy bamboo pole.
import { Cheeks, Eyes, Piece, Sparkle } from './petParts';
import type { PetArt } from './petArt';
import './PandaArt.css';

/** The head in a 120 × 100 frame. */
function Head() {
  return (
    <g>
      <circle className="pet-ear pet-patch" cx={24} cy={24} r={13} />
      <circle className="pet-ear right pet-patch" cx={96} cy={24} r={13} />
      <ellipse className="pet-fur pet-outline" cx={60} cy={56} rx={46} ry={38} />
      <ellipse className="pet-gloss" cx={44} cy={30} rx={12} ry={5} />
      <ellipse className="pet-patch" cx={41} cy={55} rx={11} ry={14} transform="rotate(-22 41 55)" />
      <ellipse className="pet-patch" cx={79} cy={55} rx={11} ry={14} transform="rotate(22 79 55)" />
      <Eyes at={[42, 78, 55]} r={3} dozing blink="once" light />
      <ellipse className="pet-muzzle" cx={60} cy={73} rx={14} ry={10} />
      <ellipse className="pet-line" cx={60} cy={69} rx={5} ry={3.4} />
      <path className="pet-line-stroke" d="M55 76 q2.5 2.5 5 0 q2.5 2.5 5 0" />
      <Cheeks at={[26, 94, 74]} rx={6} ry={3.4} />
    </g>
  );
}

function Peek() {
  return (
    <Piece
      className="pet-panda-peek"
      box={{ left: 16, bottom: 'calc(100% - 12px)', width: 'clamp(104px, 30%, 138px)' }}
      view="0 0 120 104"
    >
      <g className="pet-breathe">
        <Head />
      </g>
      <ellipse className="pet-panda-paw pet-patch" cx={32} cy={94} rx={15} ry={9} />
      <ellipse className="pet-panda-paw right pet-patch" cx={88} cy={94} rx={15} ry={9} />
    </Piece>
  );
}

function Docked() {
  return (
    <Piece
      className="pet-panda-scene"
      box={{ left: 0, top: 'calc(50% - 100px)', width: 88, height: 200 }}
      view="0 0 88 200"
    >
      <rect className="pet-panda-bamboo" x={22} y={20} width={9} height={176} rx={4} />
      <path className="pet-panda-node" d="M22 60 h9 M22 104 h9 M22 150 h9" />
      <path className="pet-panda-leaf" d="M31 44 q16 -10 28 -4 q-14 8 -28 4 Z" />
      <path className="pet-panda-leaf" d="M31 84 q14 2 22 12 q-14 0 -22 -12 Z" />
      <path className="pet-panda-leaf" d="M22 128 q-12 -8 -14 -20 q10 8 14 20 Z" />
      <path className="pet-panda-heart" d="M7 74 c-6 -6 -14 0 -7 7 l7 6 l7 -6 c7 -7 -1 -13 -7 -7 Z" />
      <g className="pet-panda-whole">
        <g className="pet-breathe">
          <ellipse className="pet-fur pet-outline" cx={7} cy={142} rx={26} ry={28} />
          <ellipse className="pet-patch" cx={-9} cy={164} rx={10} ry={8} />
          <ellipse className="pet-patch" cx={23} cy={164} rx={10} ry={8} />
          <g transform="translate(7 110) scale(0.62) translate(-60 -56)">
            <Head />
          </g>
          <ellipse className="pet-patch" cx={20} cy={128} rx={8} ry={5.5} transform="rotate(-20 20 128)" />
          <ellipse className="pet-patch" cx={22} cy={142} rx={8} ry={5.5} transform="rotate(-10 22 142)" />
        </g>
      </g>
      <Sparkle x={48} y={118} size={4.4} className="pet-panda-twinkle" />
      <Sparkle x={60} y={66} size={3.6} className="pet-panda-twinkle n1" />
      <Sparkle x={50} y={170} size={3.4} className="pet-panda-twinkle n2" />
    </Piece>
  );
}

function Face() {
  return (
    <svg viewBox="8 8 104 90" aria-hidden="true">
      <Head />
    </svg>
  );
}

export const pandaArt: PetArt = { Peek, Docked, Face };
