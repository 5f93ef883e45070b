import '../../src/app/excalidrawAssets';
import { Excalidraw } from '@excalidraw/excalidraw';
import '@excalidraw/excalidraw/index.css';
import { createRoot } from 'react-dom/client';

// The drawing library alone, as bench/startup.sh sets it beside the
// whiteboard window: the same version and build, the same drawn board
// (bench/drawn_board.js, served beside this page), nothing of ours around it.
type Scene = { elements: never[] };

void fetch('./drawn_board.json')
  .then((response) => response.json() as Promise<Scene>)
  .then((scene) =>
    createRoot(document.getElementById('root')!).render(
      <div style={{ height: '100vh' }}>
        <Excalidraw initialData={{ elements: scene.elements }} langCode="zh-CN" />
      </div>,
    ),
  );
