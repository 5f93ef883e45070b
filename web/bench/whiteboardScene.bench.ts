// @vitest-environment jsdom
import { bench, describe } from 'vitest';
import { buildSceneDocument, readScene, sceneSignature, type SceneElement } from '../src/pages/canvas/sceneDocument';

// A board of 2,000 elements as the whiteboard stores it: rectangles, texts and
// freehand strokes of 40 points, about the mix of a full planning board.
function element(i: number): SceneElement {
  const base = {
    id: `el-${i}`,
    x: (i % 50) * 40,
    y: Math.floor(i / 50) * 40,
    width: 30,
    height: 20,
    angle: 0,
    strokeColor: '#1e1e1e',
    backgroundColor: 'transparent',
    fillStyle: 'solid',
    strokeWidth: 2,
    strokeStyle: 'solid',
    roughness: 1,
    opacity: 100,
    groupIds: [],
    frameId: null,
    roundness: null,
    seed: i + 1,
    version: 3,
    versionNonce: (i * 2654435761) >>> 0,
    isDeleted: false,
    boundElements: null,
    updated: 1765800000000,
    link: null,
    locked: false,
  };
  if (i % 3 === 0) return { ...base, type: 'rectangle' };
  if (i % 3 === 1)
    return {
      ...base,
      type: 'text',
      text: `第 ${i} 条想法`,
      originalText: `第 ${i} 条想法`,
      fontSize: 20,
      fontFamily: 5,
      textAlign: 'left',
      verticalAlign: 'top',
      containerId: null,
      autoResize: true,
      lineHeight: 1.25,
    };
  return {
    ...base,
    type: 'freedraw',
    points: Array.from({ length: 40 }, (_, k) => [k * 2, Math.sin(k / 4) * 10]),
    pressures: [],
    simulatePressure: true,
    lastCommittedPoint: null,
  };
}

// jsdom has no 2D canvas; the library only probes one while loading, the measured path draws nothing.
HTMLCanvasElement.prototype.getContext = function getContext() {
  return new Proxy({}, { get: () => () => ({ width: 0 }) });
} as unknown as typeof HTMLCanvasElement.prototype.getContext;
const { restore } = await import('@excalidraw/excalidraw');

const elements = Array.from({ length: 2000 }, (_, i) => element(i));
const grid = { gridSize: null, gridStep: 5 };
// Stored as the board writes it: with the order keys the library gives its elements.
const stored = buildSceneDocument(restore({ elements: elements as never }, null, null).elements, grid, 'dot', {});
const OPTIONS = { time: 3000, warmupTime: 1000, warmupIterations: 10 };

describe('whiteboard, 2,000 elements: opening', () => {
  bench(
    'read the stored scene and restore it for the board',
    () => {
      const scene = readScene(stored);
      restore({ elements: scene.elements as never, appState: { viewBackgroundColor: 'transparent' } }, null, null);
    },
    OPTIONS,
  );
  bench(
    'baseline: JSON.parse of the same text',
    () => {
      JSON.parse(stored);
    },
    OPTIONS,
  );
});

describe('whiteboard, 2,000 elements: autosave of one change', () => {
  let n = 0;
  bench(
    'signature, then the document to send',
    () => {
      elements[7] = { ...elements[7], versionNonce: n++ };
      sceneSignature(elements, grid, 'dot');
      buildSceneDocument(elements, grid, 'dot', {});
    },
    OPTIONS,
  );
  bench(
    'baseline: JSON.stringify of the same scene',
    () => {
      JSON.stringify({ elements });
    },
    OPTIONS,
  );
});
