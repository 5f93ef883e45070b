import type { ReactNode } from 'react';
import type { DragPoint } from '../../components';
import './DragGhost.css';

/** What is being dragged, following the pointer; it never takes the pointer itself. */
export function DragGhost({ point, children }: { point: DragPoint; children: ReactNode }) {
  return (
    <div className="drag-ghost" style={{ left: point.x + 12, top: point.y + 10 }}>
      {children}
    </div>
  );
}
