// The giraffe: its head and paws over the panel's top edge; parked, a long
// neck running down the sliver with the head on top and the feet hiding below.
import { Cheeks, Eyes, Piece } from './petParts';
import type { PetArt } from './petArt';
import './GiraffeArt.css';

/** The head in an 88 × 80 box. */
function Head() {
  return (
    <g>
      <path className="pet-giraffe-horn" d="M35 26 L30 9 M53 26 L58 9" />
      <circle className="pet-tuft" cx={30} cy={8} r={5} />
      <circle className="pet-tuft" cx={58} cy={8} r={5} />
      <g className="pet-ear">
        <ellipse className="pet-fur pet-outline" cx={13} cy={33} rx={13} ry={6} transform="rotate(-22 13 33)" />
        <ellipse className="pet-inner" cx={14} cy={33} rx={7} ry={2.8} transform="rotate(-22 13 33)" />
      </g>
      <g className="pet-ear right">
        <ellipse className="pet-fur pet-outline" cx={75} cy={33} rx={13} ry={6} transform="rotate(22 75 33)" />
        <ellipse className="pet-inner" cx={74} cy={33} rx={7} ry={2.8} transform="rotate(22 75 33)" />
      </g>
      <ellipse className="pet-fur pet-outline" cx={44} cy={45} rx={28} ry={27} />
      <circle className="pet-patch" cx={27} cy={32} r={5} />
      <circle className="pet-patch" cx={61} cy={29} r={4} />
      <circle className="pet-patch2" cx={66} cy={42} r={3} />
      <ellipse className="pet-gloss" cx={35} cy={28} rx={9} ry={4.5} />
      <ellipse className="pet-muzzle pet-outline" cx={44} cy={59} rx={18} ry={12} />
      <ellipse className="pet-line" cx={38} cy={55} rx={1.7} ry={1.2} />
      <ellipse className="pet-line" cx={50} cy={55} rx={1.7} ry={1.2} />
      <Eyes at={[32, 56, 43]} />
      <Cheeks at={[21, 67, 53]} />
      <path className="pet-line-stroke" d="M39 63 q5 4 10 0" />
    </g>
  );
}

function Peek() {
  return (
    <>
      <Piece
        className="pet-giraffe-head pet-breathe"
        box={{ left: 10, top: -70, width: 88, height: 80 }}
        view="0 0 88 80"
      >
        <g transform="rotate(-4 44 44)">
          <Head />
        </g>
      </Piece>
      <Piece className="pet-giraffe-paws" box={{ left: 10, top: -17, width: 88, height: 22 }} view="0 0 88 22">
        {[10, 54].map((x) => (
          <g key={x}>
            <rect className="pet-fur pet-outline" x={x} y={2} width={24} height={18} rx={9} />
            <path className="pet-giraffe-toe" d={`M${x + 8} 14 v4 M${x + 16} 14 v4`} />
          </g>
        ))}
      </Piece>
    </>
  );
}

function Docked() {
  return (
    <>
      <div className="pet-giraffe-neck" />
      <Piece
        className="pet-giraffe-top pet-breathe"
        box={{ left: -20, top: -39, width: 54, height: 49 }}
        view="0 0 88 80"
      >
        <Head />
      </Piece>
      <div className="pet-giraffe-feet">
        <Piece className="pet-giraffe-hooves" box={{ left: 0, top: 0, width: 40, height: 16 }} view="0 0 40 16">
          {[4, 22].map((x, i) => (
            <g key={x} className={i === 0 ? 'pet-giraffe-foot' : 'pet-giraffe-foot right'}>
              <rect className="pet-fur pet-outline" x={x} y={0} width={14} height={12} rx={4} />
              <rect className="pet-tuft" x={x} y={10} width={14} height={5} rx={2} />
            </g>
          ))}
        </Piece>
      </div>
    </>
  );
}

function Face() {
  return (
    <svg viewBox="0 0 88 80" aria-hidden="true">
      <Head />
    </svg>
  );
}

export const giraffeArt: PetArt = { Peek, Docked, Face };
