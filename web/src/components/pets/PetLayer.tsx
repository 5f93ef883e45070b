import { useEffect, useRef, useState, type RefObject } from 'react';
import { lumbrook } from '../../bridge';
import { useSettings, useUi } from '../../model';
import type { SkinDecor } from '../../theme';
import { classNames } from '../classNames';
import { MIRRORED_AT_RIGHT_EDGE, PET_ART } from './petKinds';
import { useLeftAlone } from '../useLeftAlone';
import './PetLayer.css';

export type PetPose = 'peek' | 'docked';

export interface PetLayerProps {
  decor: SkinDecor;
  maximized: boolean;
  /** The pose the store's docked state gives, unless a preview fixes one. */
  pose?: PetPose;
  /** False in previews: the parked pet then calls nothing on the host. */
  interactive?: boolean;
}

const quietly = (promise: Promise<unknown>) => void promise.catch(() => undefined);

/** Whether the pointer is over the element's box, watched on the document (the layer itself lets the pointer through). */
function usePointerOverBox(ref: RefObject<HTMLElement | null>, active: boolean): boolean {
  const [over, setOver] = useState(false);
  useEffect(() => {
    if (!active) return;
    const onMove = (event: MouseEvent) => {
      const box = ref.current?.getBoundingClientRect();
      setOver(
        !!box &&
          event.clientX >= box.left &&
          event.clientX < box.right &&
          event.clientY >= box.top &&
          event.clientY < box.bottom,
      );
    };
    const onLeave = () => setOver(false);
    document.addEventListener('mousemove', onMove);
    document.documentElement.addEventListener('mouseleave', onLeave);
    return () => {
      document.removeEventListener('mousemove', onMove);
      document.documentElement.removeEventListener('mouseleave', onLeave);
    };
  }, [ref, active]);
  return active && over;
}

/**
 * The skin's pet around the widget's panel: over its top edge while the
 * widget is out, in the sliver's place while it is parked. Placed right
 * after the panel, covering the panel's area.
 */
export function PetLayer({ decor, maximized, pose, interactive = true }: PetLayerProps) {
  const dockedInStore = useUi((ui) => ui.mode === 'focus' && ui.dockHidden);
  const rightEdge = useSettings((settings) => settings.parked_edge === 'right');
  const docked = (pose ?? (dockedInStore ? 'docked' : 'peek')) === 'docked';
  const ref = useRef<HTMLDivElement>(null);
  const overPanel = usePointerOverBox(ref, !docked && !maximized);
  const [overPet, setOverPet] = useState(false);
  const settled = useLeftAlone(maximized ? null : docked ? 'docked' : 'peek');
  if (maximized) return null;

  const art = PET_ART[decor.kind];
  const mirrored = docked && rightEdge && MIRRORED_AT_RIGHT_EDGE.has(decor.kind);
  const hovered = docked ? overPet : overPanel;
  const dockedHandlers = docked
    ? {
        onMouseEnter() {
          setOverPet(true);
          if (interactive) quietly(lumbrook.hoverExpand());
        },
        onMouseLeave() {
          setOverPet(false);
        },
        onClick() {
          if (interactive) quietly(lumbrook.undockWidget());
        },
      }
    : {};
  return (
    <div
      ref={ref}
      className={classNames(
        'pet-layer',
        docked ? 'docked' : 'peek',
        mirrored && 'mirrored',
        hovered && 'pet-hovered',
        settled && 'settled',
      )}
      data-testid="pet-layer"
      data-pose={docked ? 'docked' : 'peek'}
      data-kind={decor.kind}
      {...dockedHandlers}
    >
      {docked ? <art.Docked /> : <art.Peek />}
    </div>
  );
}
