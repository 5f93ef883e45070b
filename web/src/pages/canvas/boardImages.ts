// Decoding and shrinking images before they go onto a board.
import { encodedMime, shrinkPlan } from './cardModel';

export interface DecodedImage {
  dataURL: string;
  mimeType: string;
  width: number;
  height: number;
}

function decode(dataURL: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error('not an image'));
    image.src = dataURL;
  });
}

function isOpaque(context: CanvasRenderingContext2D, width: number, height: number): boolean {
  try {
    const { data } = context.getImageData(0, 0, width, height);
    for (let i = 3; i < data.length; i += 4) if (data[i] !== 255) return false;
    return true;
  } catch {
    return false;
  }
}

/**
 * Redraws an image that is too large. The canvas may answer another type than
 * asked (WebKitGTK has no WebP encoder and answers PNG), so the type is read
 * from what it produced; an opaque image then goes as JPEG instead.
 */
export function shrinkImage(
  image: HTMLImageElement,
  dataURL: string,
  mimeType: string,
): { dataURL: string; mimeType: string } {
  const width = image.naturalWidth || 480;
  const height = image.naturalHeight || 360;
  const plan = shrinkPlan(width, height, dataURL.length);
  if (!plan) return { dataURL, mimeType };
  try {
    const canvas = document.createElement('canvas');
    canvas.width = plan.width;
    canvas.height = plan.height;
    const context = canvas.getContext('2d');
    if (!context) return { dataURL, mimeType };
    context.drawImage(image, 0, 0, plan.width, plan.height);
    let shrunk = canvas.toDataURL('image/webp', 0.9);
    if (encodedMime(shrunk) !== 'image/webp' && isOpaque(context, plan.width, plan.height)) {
      shrunk = canvas.toDataURL('image/jpeg', 0.9);
    }
    const produced = encodedMime(shrunk);
    if (!produced.startsWith('image/') || shrunk.length >= dataURL.length) return { dataURL, mimeType };
    return { dataURL: shrunk, mimeType: produced };
  } catch {
    return { dataURL, mimeType };
  }
}

/** Decodes and, when needed, shrinks; rejects when the data is not an image. */
export async function prepareImage(dataURL: string, mimeType: string): Promise<DecodedImage> {
  const image = await decode(dataURL);
  const width = image.naturalWidth || 480;
  const height = image.naturalHeight || 360;
  return { ...shrinkImage(image, dataURL, mimeType), width, height };
}

export function readBlobAsDataURL(blob: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () =>
      typeof reader.result === 'string' ? resolve(reader.result) : reject(new Error('read failed'));
    reader.onerror = () => reject(reader.error ?? new Error('read failed'));
    reader.readAsDataURL(blob);
  });
}

/** The Base64 part of a data address. */
export function base64Of(dataURL: string): string {
  const comma = dataURL.indexOf(',');
  return comma < 0 ? '' : dataURL.slice(comma + 1);
}
