import { petColourProperties, type SkinDecor } from '../../theme';
import { PET_ART } from './petKinds';
import './PetMiniFace.css';

/** The pet's face in the corner of a skin card, in the skin's own colours. */
export function PetMiniFace({ decor }: { decor: SkinDecor }) {
  const Face = PET_ART[decor.kind].Face;
  return (
    <span className="pet-mini-face" data-kind={decor.kind} style={petColourProperties(decor.palette)}>
      <Face />
    </span>
  );
}
