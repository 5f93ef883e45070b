// The icon drawings of file, folder and link cards, as PNG data addresses.
import { fileCardColour } from './cardModel';

const WIDTH = 128;
const HEIGHT = 160;

function roundRect(c: CanvasRenderingContext2D, x: number, y: number, w: number, h: number, r: number): void {
  c.beginPath();
  c.moveTo(x + r, y);
  c.arcTo(x + w, y, x + w, y + h, r);
  c.arcTo(x + w, y + h, x, y + h, r);
  c.arcTo(x, y + h, x, y, r);
  c.arcTo(x, y, x + w, y, r);
  c.closePath();
}

function draw(paint: (c: CanvasRenderingContext2D) => void): string {
  const canvas = document.createElement('canvas');
  canvas.width = WIDTH;
  canvas.height = HEIGHT;
  const context = canvas.getContext('2d');
  if (context) paint(context);
  return canvas.toDataURL('image/png');
}

export function fileIcon(extension: string): string {
  return draw((c) => {
    c.lineWidth = 3;
    c.strokeStyle = '#B9C2CF';
    c.fillStyle = '#ffffff';
    c.beginPath();
    c.moveTo(20, 10);
    c.lineTo(88, 10);
    c.lineTo(108, 30);
    c.lineTo(108, 150);
    c.lineTo(20, 150);
    c.closePath();
    c.fill();
    c.stroke();
    c.fillStyle = '#E4E9F0';
    c.beginPath();
    c.moveTo(88, 10);
    c.lineTo(88, 30);
    c.lineTo(108, 30);
    c.closePath();
    c.fill();
    c.fillStyle = fileCardColour(extension);
    roundRect(c, 32, 114, 64, 26, 5);
    c.fill();
    c.fillStyle = '#ffffff';
    c.font = 'bold 16px "Segoe UI", system-ui, sans-serif';
    c.textAlign = 'center';
    c.textBaseline = 'middle';
    c.fillText((extension || 'file').toUpperCase().slice(0, 4), 64, 128);
  });
}

export function folderIcon(): string {
  return draw((c) => {
    c.lineWidth = 3;
    c.strokeStyle = '#D99A26';
    c.fillStyle = '#F6C453';
    for (const [x, y, w, h, r] of [
      [14, 34, 100, 84, 10],
      [14, 20, 46, 28, 8],
    ]) {
      roundRect(c, x, y, w, h, r);
      c.fill();
      c.stroke();
    }
    c.fillStyle = '#FFD97A';
    roundRect(c, 10, 54, 108, 72, 10);
    c.fill();
    c.stroke();
  });
}

export function linkIcon(): string {
  return draw((c) => {
    c.fillStyle = '#DBEAFE';
    c.strokeStyle = '#3B82F6';
    c.lineWidth = 5;
    c.beginPath();
    c.arc(64, 78, 50, 0, Math.PI * 2);
    c.fill();
    c.stroke();
    c.lineWidth = 4;
    c.beginPath();
    c.ellipse(64, 78, 22, 50, 0, 0, Math.PI * 2);
    c.stroke();
    c.beginPath();
    c.moveTo(14, 78);
    c.lineTo(114, 78);
    c.moveTo(64, 28);
    c.lineTo(64, 128);
    c.stroke();
  });
}
