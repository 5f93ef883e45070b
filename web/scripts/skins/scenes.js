// The six landscapes behind the photography skins, painted from noise,
// gradients and silhouettes. Each takes a 2-D context and a seeded generator.
(() => {
  const { fbm1, vertical, fillRect, glow, range, puffs, mistBand } = window.paintKit;

  function dawnRidge(ctx, rand) {
    const { width: w, height: h } = ctx.canvas;
    fillRect(
      ctx,
      vertical(ctx, 0, h * 0.7, [
        [0, '#3b5680'],
        [0.45, '#8a9cc0'],
        [0.75, '#f1c6a4'],
        [1, '#ffe1b2'],
      ]),
    );
    glow(ctx, w * 0.68, h * 0.46, h * 0.5, 'rgba(255, 214, 160, 0.85)');
    glow(ctx, w * 0.68, h * 0.46, h * 0.08, 'rgba(255, 246, 222, 1)');
    // Far peaks, pale, then the main massif with snow lit from the right.
    range(ctx, fbm1(rand, { cells: 3, ridged: true }), h * 0.58, h * 0.26, 'rgba(150, 164, 196, 0.85)');
    const massif = fbm1(rand, { cells: 2, octaves: 6, ridged: true, falloff: 0.55 });
    range(
      ctx,
      massif,
      h * 0.66,
      h * 0.42,
      vertical(ctx, h * 0.2, h * 0.66, [
        [0, '#f7efe6'],
        [0.35, '#c9cfe0'],
        [1, '#5d6f92'],
      ]),
    );
    // Shadowed flanks: the same ridge, shifted, darker.
    ctx.save();
    ctx.globalAlpha = 0.35;
    ctx.translate(-w * 0.018, 0);
    range(ctx, massif, h * 0.7, h * 0.36, '#3c4d6e');
    ctx.restore();
    // Sea of clouds, warm on top.
    puffs(ctx, rand, {
      count: 120,
      x0: -50,
      x1: w + 50,
      y0: h * 0.62,
      y1: h * 0.78,
      r0: 50,
      r1: 130,
      colour: 'rgba(255, 236, 214, 0.55)',
    });
    puffs(ctx, rand, {
      count: 160,
      x0: -50,
      x1: w + 50,
      y0: h * 0.72,
      y1: h * 1.02,
      r0: 60,
      r1: 150,
      colour: 'rgba(248, 246, 250, 0.6)',
    });
    mistBand(ctx, h * 0.68, h * 0.12, 'rgba(255, 226, 190, 1)', 0.35);
  }

  function lakeMirror(ctx, rand) {
    const { width: w, height: h } = ctx.canvas;
    const horizon = h * 0.56;
    fillRect(
      ctx,
      vertical(ctx, 0, horizon, [
        [0, '#7fb4da'],
        [0.7, '#cfe6ef'],
        [1, '#e8f3ef'],
      ]),
    );
    puffs(ctx, rand, {
      count: 30,
      x0: 0,
      x1: w,
      y0: h * 0.06,
      y1: h * 0.24,
      r0: 40,
      r1: 90,
      colour: 'rgba(255, 255, 255, 0.5)',
    });
    const layers = [
      { shape: fbm1(rand, { cells: 3, octaves: 5 }), base: horizon - h * 0.05, amp: h * 0.3, colour: '#7fa8a4' },
      { shape: fbm1(rand, { cells: 4, octaves: 5 }), base: horizon - h * 0.01, amp: h * 0.2, colour: '#3f7d6c' },
      { shape: fbm1(rand, { cells: 6, octaves: 4 }), base: horizon + 2, amp: h * 0.09, colour: '#245a48' },
    ];
    ctx.save();
    ctx.beginPath();
    ctx.rect(0, 0, w, horizon);
    ctx.clip();
    for (const layer of layers) range(ctx, layer.shape, layer.base, layer.amp, layer.colour);
    ctx.restore();
    // The lake: the same hills upside down, tinted emerald, with ripples.
    fillRect(
      ctx,
      vertical(ctx, horizon, h, [
        [0, '#5ea99a'],
        [1, '#17574c'],
      ]),
      0,
      horizon,
      w,
      h - horizon,
    );
    ctx.save();
    ctx.translate(0, horizon * 2);
    ctx.scale(1, -1);
    ctx.globalAlpha = 0.5;
    ctx.beginPath();
    ctx.rect(0, 0, w, horizon);
    ctx.clip();
    for (const layer of layers) range(ctx, layer.shape, layer.base, layer.amp, layer.colour);
    ctx.restore();
    ctx.fillStyle = 'rgba(220, 245, 236, 0.18)';
    for (let i = 0; i < 140; i++) {
      const y = horizon + (h - horizon) * rand() ** 1.4;
      ctx.fillRect(rand() * w, y, 20 + rand() * 120, 1.2);
    }
    // A small boat with its rower.
    const bx = w * 0.62;
    const by = horizon + (h - horizon) * 0.42;
    ctx.fillStyle = 'rgba(30, 44, 40, 0.85)';
    ctx.beginPath();
    ctx.moveTo(bx - 38, by);
    ctx.quadraticCurveTo(bx, by + 12, bx + 38, by);
    ctx.closePath();
    ctx.fill();
    ctx.fillRect(bx - 3, by - 16, 5, 16);
    ctx.beginPath();
    ctx.arc(bx - 0.5, by - 19, 4, 0, Math.PI * 2);
    ctx.fill();
    ctx.strokeStyle = 'rgba(30, 44, 40, 0.8)';
    ctx.lineWidth = 2;
    ctx.beginPath();
    ctx.moveTo(bx + 2, by - 10);
    ctx.lineTo(bx + 34, by + 10);
    ctx.stroke();
    mistBand(ctx, horizon, h * 0.08, 'rgba(236, 248, 244, 1)', 0.3);
  }

  function coastWarm(ctx, rand) {
    const { width: w, height: h } = ctx.canvas;
    const horizon = h * 0.44;
    fillRect(
      ctx,
      vertical(ctx, 0, horizon, [
        [0, '#3f9fd8'],
        [0.7, '#9bd3ef'],
        [1, '#d9f0f6'],
      ]),
    );
    glow(ctx, w * 0.2, h * 0.1, h * 0.35, 'rgba(255, 252, 236, 0.7)');
    puffs(ctx, rand, {
      count: 40,
      x0: w * 0.35,
      x1: w,
      y0: h * 0.12,
      y1: h * 0.3,
      r0: 30,
      r1: 80,
      colour: 'rgba(255, 255, 255, 0.55)',
    });
    fillRect(
      ctx,
      vertical(ctx, horizon, h * 0.72, [
        [0, '#1f7fa8'],
        [0.5, '#1fa7b8'],
        [1, '#6fd6cf'],
      ]),
      0,
      horizon,
      w,
      h - horizon,
    );
    ctx.fillStyle = 'rgba(255, 255, 255, 0.22)';
    for (let i = 0; i < 160; i++) {
      const y = horizon + h * 0.3 * rand() ** 1.2;
      ctx.fillRect(rand() * w, y, 10 + rand() * 60, 1.4);
    }
    // Sand, then the foam line along the shore.
    const shore = fbm1(rand, { cells: 3, octaves: 3 });
    range(
      ctx,
      shore,
      h * 0.78,
      h * 0.12,
      vertical(ctx, h * 0.62, h, [
        [0, '#f3ddb4'],
        [1, '#dcb27e'],
      ]),
    );
    ctx.save();
    ctx.strokeStyle = 'rgba(255, 255, 255, 0.85)';
    ctx.lineWidth = 5;
    ctx.beginPath();
    for (let x = 0; x <= w; x += 3) {
      const y = h * 0.78 - h * 0.12 * shore(x / w) + Math.sin(x / 18) * 2;
      if (x === 0) ctx.moveTo(x, y);
      else ctx.lineTo(x, y);
    }
    ctx.stroke();
    ctx.restore();
    glow(ctx, w * 0.75, h * 0.95, h * 0.4, 'rgba(255, 214, 160, 0.35)');
  }

  function goldenField(ctx, rand) {
    const { width: w, height: h } = ctx.canvas;
    fillRect(
      ctx,
      vertical(ctx, 0, h * 0.6, [
        [0, '#8fb3d6'],
        [0.55, '#f6dcb0'],
        [1, '#fff0c8'],
      ]),
    );
    glow(ctx, w * 0.3, h * 0.5, h * 0.45, 'rgba(255, 220, 150, 0.9)');
    glow(ctx, w * 0.3, h * 0.5, h * 0.05, 'rgba(255, 250, 230, 1)');
    const hills = [
      { base: h * 0.6, amp: h * 0.12, colour: '#9fb89a', cells: 2 },
      { base: h * 0.68, amp: h * 0.12, colour: '#6f9a66', cells: 3 },
      { base: h * 0.76, amp: h * 0.1, colour: '#4f8048', cells: 3 },
    ];
    hills.forEach((hill, i) => {
      const shape = fbm1(rand, { cells: hill.cells, octaves: 3 });
      range(ctx, shape, hill.base, hill.amp, hill.colour);
      if (i === 1) {
        // A ring of standing stones on the middle hill's crest, two joined by a lintel.
        ctx.fillStyle = 'rgba(70, 76, 68, 0.85)';
        const stones = [10, 14, 12, 9, 13, 11, 8];
        stones.forEach((tall, s) => {
          const x = w * 0.6 + s * 13;
          const top = hill.base - hill.amp * shape(x / w);
          ctx.fillRect(x, top - tall + 4, 6, tall);
        });
        const lintelX = w * 0.6 + 13;
        ctx.fillRect(lintelX - 1, hill.base - hill.amp * shape(lintelX / w) - 12, 21, 3);
      }
      mistBand(ctx, hill.base - hill.amp * 0.1, h * 0.16, 'rgba(255, 246, 228, 1)', 0.38);
    });
    // Golden meadow in front, with grass strokes.
    range(
      ctx,
      fbm1(rand, { cells: 2, octaves: 3 }),
      h * 0.88,
      h * 0.08,
      vertical(ctx, h * 0.78, h, [
        [0, '#c9b25a'],
        [1, '#8e8a3a'],
      ]),
    );
    ctx.lineWidth = 1.2;
    for (let i = 0; i < 900; i++) {
      const x = rand() * w;
      const y = h * 0.84 + rand() * h * 0.18;
      ctx.strokeStyle = rand() < 0.5 ? 'rgba(240, 214, 120, 0.55)' : 'rgba(110, 120, 50, 0.5)';
      ctx.beginPath();
      ctx.moveTo(x, y);
      ctx.lineTo(x + (rand() - 0.5) * 6, y - 8 - rand() * 14);
      ctx.stroke();
    }
  }

  function forestLight(ctx, rand) {
    const { width: w, height: h } = ctx.canvas;
    fillRect(
      ctx,
      vertical(ctx, 0, h, [
        [0, '#4a5e38'],
        [0.5, '#2b3a24'],
        [1, '#18200f'],
      ]),
    );
    glow(ctx, w * 0.72, h * 0.05, h * 0.6, 'rgba(236, 226, 170, 0.6)');
    // Trunks in three depths, mist between them.
    const depths = [
      { count: 26, colour: 'rgba(70, 84, 58, 0.9)', width: [8, 16] },
      { count: 16, colour: 'rgba(40, 46, 30, 0.95)', width: [16, 30] },
      { count: 8, colour: 'rgba(20, 22, 14, 1)', width: [30, 56] },
    ];
    depths.forEach((depth, i) => {
      for (let t = 0; t < depth.count; t++) {
        const x = rand() * w;
        const tw = depth.width[0] + rand() * (depth.width[1] - depth.width[0]);
        const foot = h * (0.62 + i * 0.12) + rand() * 20;
        ctx.fillStyle = depth.colour;
        ctx.beginPath();
        ctx.moveTo(x - tw / 2, foot);
        ctx.lineTo(x - tw * 0.32, -10);
        ctx.lineTo(x + tw * 0.32, -10);
        ctx.lineTo(x + tw / 2, foot);
        ctx.closePath();
        ctx.fill();
      }
      mistBand(ctx, h * (0.58 + i * 0.1), h * 0.2, 'rgba(200, 210, 160, 1)', 0.18);
    });
    // Canopy across the top.
    puffs(ctx, rand, {
      count: 90,
      x0: -40,
      x1: w + 40,
      y0: -60,
      y1: h * 0.14,
      r0: 50,
      r1: 120,
      colour: 'rgba(18, 28, 12, 0.7)',
    });
    // Rays from the upper right.
    ctx.save();
    ctx.globalCompositeOperation = 'lighter';
    for (let r = 0; r < 7; r++) {
      const x = w * (0.5 + r * 0.09);
      const spread = 30 + rand() * 50;
      const g = ctx.createLinearGradient(x, 0, x - w * 0.35, h);
      g.addColorStop(0, 'rgba(255, 240, 180, 0.16)');
      g.addColorStop(1, 'rgba(255, 240, 180, 0)');
      ctx.fillStyle = g;
      ctx.beginPath();
      ctx.moveTo(x, 0);
      ctx.lineTo(x + spread, 0);
      ctx.lineTo(x - w * 0.35 + spread * 3, h);
      ctx.lineTo(x - w * 0.35, h);
      ctx.closePath();
      ctx.fill();
    }
    ctx.restore();
    // The path, receding, strewn with leaves.
    ctx.fillStyle = vertical(ctx, h * 0.66, h, [
      [0, 'rgba(170, 150, 100, 0.6)'],
      [1, 'rgba(120, 90, 50, 0.95)'],
    ]);
    ctx.beginPath();
    ctx.moveTo(w * 0.47, h * 0.66);
    ctx.lineTo(w * 0.53, h * 0.66);
    ctx.quadraticCurveTo(w * 0.6, h * 0.82, w * 0.78, h);
    ctx.lineTo(w * 0.3, h);
    ctx.quadraticCurveTo(w * 0.42, h * 0.82, w * 0.47, h * 0.66);
    ctx.fill();
    for (let i = 0; i < 700; i++) {
      const y = h * 0.66 + h * 0.34 * rand() ** 0.7;
      const x = rand() * w;
      const leaf = 1 + ((y - h * 0.66) / (h * 0.34)) * 3;
      ctx.fillStyle = ['rgba(214, 134, 52, 0.8)', 'rgba(190, 90, 40, 0.75)', 'rgba(230, 180, 70, 0.7)'][i % 3];
      ctx.beginPath();
      ctx.ellipse(x, y, leaf * 1.6, leaf, rand() * Math.PI, 0, Math.PI * 2);
      ctx.fill();
    }
  }

  function starryNight(ctx, rand) {
    const { width: w, height: h } = ctx.canvas;
    fillRect(
      ctx,
      vertical(ctx, 0, h, [
        [0, '#0a0a1e'],
        [0.6, '#221a44'],
        [1, '#3a2a5a'],
      ]),
    );
    // The galaxy band, a diagonal of glowing haze with darker dust.
    const along = (t) => [w * (0.05 + t * 0.95), h * (1.0 - t * 1.05)];
    for (let i = 0; i < 320; i++) {
      const t = rand();
      const [x, y] = along(t);
      const off = (rand() - 0.5) * h * 0.32;
      const colours = ['rgba(190, 140, 240, 1)', 'rgba(240, 170, 220, 1)', 'rgba(140, 170, 250, 1)'];
      glow(ctx, x + off * 0.7, y + off * 0.7, 30 + rand() * 90, colours[i % 3], 0.16, 'lighter');
    }
    for (let i = 0; i < 90; i++) {
      const [x, y] = along(rand());
      glow(ctx, x + (rand() - 0.5) * 60, y + (rand() - 0.5) * 60, 14 + rand() * 30, 'rgba(10, 8, 24, 1)', 0.35);
    }
    // Stars, thicker in the band.
    for (let i = 0; i < 2600; i++) {
      let x;
      let y;
      if (i % 3 === 0) {
        const [bx, by] = along(rand());
        const off = (rand() - 0.5) * h * 0.28;
        x = bx + off * 0.7;
        y = by + off * 0.7;
      } else {
        x = rand() * w;
        y = rand() * h;
      }
      const bright = rand() ** 3;
      ctx.fillStyle = `rgba(255, 250, 255, ${0.3 + bright * 0.7})`;
      ctx.fillRect(x, y, bright > 0.8 ? 2 : 1.2, bright > 0.8 ? 2 : 1.2);
      if (bright > 0.93) glow(ctx, x + 1, y + 1, 7, 'rgba(230, 220, 255, 1)', 0.45);
    }
    // A shooting star.
    const g = ctx.createLinearGradient(w * 0.62, h * 0.16, w * 0.8, h * 0.06);
    g.addColorStop(0, 'rgba(255, 255, 255, 0)');
    g.addColorStop(1, 'rgba(255, 255, 255, 0.9)');
    ctx.strokeStyle = g;
    ctx.lineWidth = 2;
    ctx.beginPath();
    ctx.moveTo(w * 0.62, h * 0.16);
    ctx.lineTo(w * 0.8, h * 0.06);
    ctx.stroke();
    // Horizon glow and the dark land with a few trees.
    glow(ctx, w * 0.5, h * 1.05, h * 0.5, 'rgba(120, 80, 160, 0.6)');
    range(ctx, fbm1(rand, { cells: 3, octaves: 4 }), h * 0.92, h * 0.1, '#08070f');
    ctx.fillStyle = '#08070f';
    for (let i = 0; i < 7; i++) {
      const x = w * (0.1 + rand() * 0.8);
      const base = h * 0.88;
      const tall = 30 + rand() * 50;
      ctx.beginPath();
      ctx.moveTo(x, base - tall);
      ctx.lineTo(x - tall * 0.22, base);
      ctx.lineTo(x + tall * 0.22, base);
      ctx.closePath();
      ctx.fill();
    }
  }

  window.skinScenes = {
    'dawn-ridge': dawnRidge,
    'lake-mirror': lakeMirror,
    'coast-warm': coastWarm,
    'golden-field': goldenField,
    'forest-light': forestLight,
    'starry-night': starryNight,
  };
})();
