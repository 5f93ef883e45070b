// The cat: a round cat dozing along the panel's top edge with its tail
// hanging down; parked, its head on top of a scratching post.
import { Cheeks, Eyes, Piece } from './petParts';
import type { PetArt } from './petArt';
import './CatArt.css';

/** The head in the peek drawing's frame (centre 46, 50). */
function Head() {
  return (
    <g>
      <g className="pet-ear">
        <path className="pet-fur pet-outline" d="M22 36 L19 12 L41 25 Z" />
        <path className="pet-inner" d="M25 31 L23.5 18 L35 25 Z" />
      </g>
      <g className="pet-ear right">
        <path className="pet-fur pet-outline" d="M51 25 L73 12 L70 36 Z" />
        <path className="pet-inner" d="M57 25 L68.5 18 L67 31 Z" />
      </g>
      <circle className="pet-fur pet-outline" cx={46} cy={50} r={30} />
      <path className="pet-cat-stripe" d="M40 22 q2 5 0 9 M46 21 v10 M52 22 q-2 5 0 9" />
      <ellipse className="pet-gloss" cx={35} cy={34} rx={8} ry={4} />
      <ellipse className="pet-muzzle" cx={46} cy={61} rx={12} ry={8} />
      <path className="pet-line" d="M43.6 56 h4.8 l-2.4 2.6 z" />
      <path className="pet-line-stroke" d="M42 61 q2 2.2 4 0 q2 2.2 4 0" />
      <Eyes at={[34, 58, 50]} dozing />
      <Cheeks at={[27, 65, 58]} />
    </g>
  );
}

function Peek() {
  return (
    <Piece className="pet-cat-peek" box={{ left: 6, top: -78, width: 150, height: 90 }} view="0 0 150 90">
      <path className="pet-cat-tail" d="M130 70 C146 72 148 90 142 108" />
      <g className="pet-breathe">
        <ellipse className="pet-fur pet-outline" cx={86} cy={64} rx={58} ry={23} />
        <path className="pet-cat-stripe" d="M104 44 q4 8 0 16 M116 46 q4 8 0 15 M128 50 q3 7 0 13" />
        <Head />
        <ellipse className="pet-fur pet-outline" cx={34} cy={83} rx={9} ry={6} />
        <ellipse className="pet-fur pet-outline" cx={58} cy={83} rx={9} ry={6} />
        <ellipse className="pet-fur pet-outline" cx={122} cy={83} rx={10} ry={6} />
      </g>
    </Piece>
  );
}

function Docked() {
  return (
    <>
      <div className="pet-cat-post" />
      <Piece className="pet-cat-hanging-tail" box={{ left: 15, top: 18, width: 14, height: 64 }} view="0 0 14 64">
        <path className="pet-cat-tail" d="M3 2 C12 16 2 34 9 60" />
      </Piece>
      <Piece className="pet-cat-head" box={{ left: -21, top: -46, width: 56, height: 63 }} view="14 10 64 72">
        <g className="pet-breathe">
          <Head />
        </g>
      </Piece>
      <Piece className="pet-cat-paws" box={{ left: -6, top: 8, width: 26, height: 10 }} view="0 0 26 10">
        <ellipse className="pet-fur pet-outline" cx={6} cy={5} rx={5.5} ry={4} />
        <ellipse className="pet-fur pet-outline" cx={20} cy={5} rx={5.5} ry={4} />
      </Piece>
      <div className="pet-cat-zzz">zzz</div>
    </>
  );
}

function Face() {
  return (
    <svg viewBox="14 8 64 74" aria-hidden="true">
      <Head />
    </svg>
  );
}

export const catArt: PetArt = { Peek, Docked, Face };
