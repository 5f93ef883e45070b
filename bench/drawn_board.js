// Prints a drawn board of 60 elements (rectangles, Chinese texts, freehand
// strokes) as the whiteboard stores it: the benches put it in a data folder.
const els = [];
for (let i = 0; i < 60; i++) {
  const base = { id: `el-${i}`, x: (i % 10) * 90, y: Math.floor(i / 10) * 80, width: 70, height: 50, angle: 0,
    strokeColor: "#1e1e1e", backgroundColor: i % 2 ? "#a5d8ff" : "transparent", fillStyle: "solid", strokeWidth: 2,
    strokeStyle: "solid", roughness: 1, opacity: 100, groupIds: [], frameId: null, roundness: null, seed: i + 1,
    version: 3, versionNonce: i * 7919, isDeleted: false, boundElements: null, updated: 1765800000000, link: null,
    locked: false };
  if (i % 3 === 0) els.push({ ...base, type: "rectangle" });
  else if (i % 3 === 1) els.push({ ...base, type: "text", text: `第 ${i} 条想法`, originalText: `第 ${i} 条想法`,
    fontSize: 20, fontFamily: 5, textAlign: "left", verticalAlign: "top", containerId: null, autoResize: true,
    lineHeight: 1.25 });
  else els.push({ ...base, type: "freedraw", points: Array.from({ length: 40 }, (_, k) => [k * 2, Math.sin(k / 4) * 10]),
    pressures: [], simulatePressure: true, lastCommittedPoint: null });
}
console.log(JSON.stringify({ type: "excalidraw", version: 1, source: "lumbrook", elements: els,
  appState: { viewBackgroundColor: "transparent", gridSize: null, gridStep: 5 },
  whiteboard: { background: "dot", files: {} } }));
