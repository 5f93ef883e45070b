// The penguin: dark blue, with fluffy earmuffs and a little golden crown, in
// a swim ring with its flippers over the panel's top edge; parked, the whole
// penguin hugging a beach ball.
import { Cheeks, Eyes, Piece, Sparkle } from './petParts';
import type { PetArt } from './petArt';
import './PenguinArt.css';

/** The head and body in a 150 × 100 frame. */
function Body() {
  return (
    <g>
      <ellipse className="pet-fur pet-outline" cx={75} cy={56} rx={40} ry={36} />
      <ellipse className="pet-inner" cx={75} cy={61} rx={28} ry={24} />
      <ellipse className="pet-gloss" cx={60} cy={32} rx={10} ry={4} />
      <path className="pet-penguin-band" d="M37 48 Q75 -2 113 48" />
      <circle className="pet-penguin-muff" cx={37} cy={50} r={11} />
      <circle className="pet-penguin-muff" cx={113} cy={50} r={11} />
      <path className="pet-tuft pet-penguin-crown" d="M64 22 L66 10 L71 17 L75 7 L79 17 L84 10 L86 22 Z" />
      <Eyes at={[64, 86, 58]} dozing />
      <path className="pet-tuft" d="M70 65 h10 l-5 5 z" />
      <Cheeks at={[56, 94, 68]} />
    </g>
  );
}

function Peek() {
  return (
    <Piece className="pet-penguin-peek" box={{ left: 6, top: -92, width: 150, height: 100 }} view="0 0 150 100">
      <g className="pet-breathe">
        <Body />
      </g>
      <path className="pet-penguin-drop" d="M118 22 q5 7 0 10 q-5 -3 0 -10 Z" />
      <ellipse className="pet-penguin-ring" cx={75} cy={88} rx={64} ry={13} />
      <path className="pet-penguin-ring-stripe" d="M22 82 l8 12 M60 76 v20 M96 76 v20 M128 82 l-8 12" />
      <ellipse
        className="pet-penguin-flipper pet-fur pet-outline"
        cx={50}
        cy={82}
        rx={10}
        ry={5.5}
        transform="rotate(-24 50 82)"
      />
      <ellipse
        className="pet-penguin-flipper right pet-fur pet-outline"
        cx={100}
        cy={82}
        rx={10}
        ry={5.5}
        transform="rotate(24 100 82)"
      />
    </Piece>
  );
}

function Docked() {
  return (
    <Piece
      className="pet-penguin-scene"
      box={{ left: 0, top: 'calc(50% - 100px)', width: 88, height: 200 }}
      view="0 0 88 200"
    >
      <g className="pet-penguin-whole">
        <g className="pet-breathe">
          <g transform="translate(7 118) scale(0.74) translate(-75 -52)">
            <Body />
          </g>
          <ellipse className="pet-tuft" cx={-6} cy={156} rx={8} ry={4} />
          <ellipse className="pet-tuft" cx={20} cy={156} rx={8} ry={4} />
          <circle className="pet-penguin-ball" cx={24} cy={136} r={15} />
          <path className="pet-penguin-ball-stripe" d="M24 121 q-8 15 0 30 M12 128 q12 8 24 0" />
          <ellipse className="pet-fur pet-outline" cx={12} cy={134} rx={9} ry={5} transform="rotate(-30 12 134)" />
        </g>
      </g>
      <Sparkle x={50} y={96} size={4.6} className="pet-penguin-twinkle" />
      <Sparkle x={60} y={150} size={3.6} className="pet-penguin-twinkle n1" />
      <Sparkle x={46} y={70} size={3.2} className="pet-penguin-twinkle n2" />
    </Piece>
  );
}

function Face() {
  return (
    <svg viewBox="24 4 102 92" aria-hidden="true">
      <Body />
    </svg>
  );
}

export const penguinArt: PetArt = { Peek, Docked, Face };
