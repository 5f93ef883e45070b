// The messages shown when a task is completed, never the same twice in a row.
export const CELEBRATIONS: readonly { emoji: string; text: string }[] = [
  { emoji: '🎉', text: '太棒了，又搞定一件事！' },
  { emoji: '👍', text: '干得漂亮！' },
  { emoji: '💪', text: '今日进度 +1，继续保持！' },
  { emoji: '✨', text: '完成的感觉真好～' },
  { emoji: '👏', text: '稳稳拿下，为你鼓掌！' },
  { emoji: '🌟', text: '高效达人就是你！' },
  { emoji: '🎊', text: '小目标达成，撒花！' },
  { emoji: '👍', text: '给自己点个赞！' },
  { emoji: '💪', text: '说做就做，执行力满分！' },
  { emoji: '✨', text: '又前进了一步，了不起！' },
  { emoji: '🎉', text: '搞定！休息一下也值得～' },
  { emoji: '👏', text: '利落收尾，掌声送给你！' },
];

export const CELEBRATION_MS = 1900;

/** A random index; the one after it when it repeats the previous pick. */
export function pickCelebration(previous: number | null, random: () => number = Math.random): number {
  const pick = Math.floor(random() * CELEBRATIONS.length) % CELEBRATIONS.length;
  return pick === previous ? (pick + 1) % CELEBRATIONS.length : pick;
}

export interface CheerPiece {
  dx: number;
  dy: number;
  turn: number;
  delay: number;
  width: number;
  height: number;
  color: string;
  round: boolean;
}

const PIECE_COLORS = ['#f43f5e', '#f59e0b', '#10b981', '#3b82f6', '#8b5cf6', '#ec4899'];
export const PIECE_COUNT = 26;

/** The burst around the card, drawn once per celebration. */
export function makeCheerPieces(random: () => number = Math.random): CheerPiece[] {
  return Array.from({ length: PIECE_COUNT }, (_, i) => {
    const angle = (2 * Math.PI * i) / PIECE_COUNT + random() * 0.6;
    const distance = 90 + random() * 130;
    const width = 5 + Math.floor(random() * 5);
    return {
      dx: Math.round(Math.cos(angle) * distance),
      dy: Math.round(Math.sin(angle) * distance - 40),
      turn: Math.round(random() * 540 - 270),
      delay: Math.round(random() * 12) / 100,
      width,
      height: Math.round(width * 1.5),
      color: PIECE_COLORS[i % PIECE_COLORS.length],
      round: random() < 0.4,
    };
  });
}
