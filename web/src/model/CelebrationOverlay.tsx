import { useState, type CSSProperties } from 'react';
import { useTranslate } from '../i18n';
import { makeCheerPieces } from './celebration';
import './CelebrationOverlay.css';

export interface Celebration {
  /** Distinguishes one celebration from the next, so each draws its own burst. */
  serial: number;
  emoji: string;
  /** Already translated when the task was completed. */
  text: string;
}

export function CelebrationOverlay({ celebration }: { celebration: Celebration }) {
  useTranslate();
  // Drawn once: every celebration mounts its own overlay.
  const [pieces] = useState(makeCheerPieces);
  return (
    <div className="cheer-overlay" data-testid="celebration" aria-live="polite">
      <div className="cheer-card">
        <div className="cheer-emoji">{celebration.emoji}</div>
        <div className="cheer-text">{celebration.text}</div>
      </div>
      {pieces.map((piece, i) => (
        <span
          key={i}
          className={piece.round ? 'cheer-piece round' : 'cheer-piece'}
          style={
            {
              width: piece.width,
              height: piece.height,
              background: piece.color,
              animationDelay: `${piece.delay}s`,
              '--dx': `${piece.dx}px`,
              '--dy': `${piece.dy}px`,
              '--turn': `${piece.turn}deg`,
            } as CSSProperties
          }
        />
      ))}
    </div>
  );
}
