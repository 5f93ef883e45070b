// Drawing helpers for the procedural skin photographs. Runs inside the page
// that make-skins.mjs opens; everything is seeded, so a run repeats itself.
(() => {
  /** A seeded generator of numbers in [0, 1). */
  function seeded(seed) {
    let state = seed >>> 0;
    return () => {
      state = (state + 0x6d2b79f5) >>> 0;
      let t = state;
      t = Math.imul(t ^ (t >>> 15), t | 1);
      t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
      return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
  }

  /** Smooth 1-D value noise over [0, 1] with `cells` random knots. */
  function noise1(rand, cells) {
    const knots = Array.from({ length: cells + 2 }, rand);
    return (x) => {
      const f = Math.max(0, x) * cells;
      const i = Math.floor(f);
      const t = f - i;
      const s = t * t * (3 - 2 * t);
      return knots[i] * (1 - s) + knots[i + 1] * s;
    };
  }

  /** Sum of octaves; `ridged` folds each octave into sharp crests. */
  function fbm1(rand, { cells = 4, octaves = 5, ridged = false, falloff = 0.5 } = {}) {
    const layers = Array.from({ length: octaves }, (_, o) => noise1(rand, cells * 2 ** o));
    let norm = 0;
    for (let o = 0; o < octaves; o++) norm += falloff ** o;
    return (x) => {
      let sum = 0;
      layers.forEach((layer, o) => {
        const v = layer(x);
        sum += (ridged ? 1 - Math.abs(2 * v - 1) : v) * falloff ** o;
      });
      return sum / norm;
    };
  }

  function vertical(ctx, y0, y1, stops) {
    const g = ctx.createLinearGradient(0, y0, 0, y1);
    for (const [at, colour] of stops) g.addColorStop(at, colour);
    return g;
  }

  function fillRect(ctx, style, x = 0, y = 0, w = ctx.canvas.width, h = ctx.canvas.height) {
    ctx.fillStyle = style;
    ctx.fillRect(x, y, w, h);
  }

  function glow(ctx, x, y, r, colour, alpha = 1, composite = 'source-over') {
    ctx.save();
    ctx.globalCompositeOperation = composite;
    ctx.globalAlpha = alpha;
    const g = ctx.createRadialGradient(x, y, 0, x, y, r);
    g.addColorStop(0, colour);
    g.addColorStop(1, colour.replace(/rgba?\(([^)]+?)(,\s*[\d.]+)?\)/, 'rgba($1, 0)'));
    ctx.fillStyle = g;
    ctx.fillRect(x - r, y - r, r * 2, r * 2);
    ctx.restore();
  }

  /** A filled range whose top edge is base − amp × shape(x / width). */
  function range(ctx, shape, base, amp, style, { step = 2, bottom = ctx.canvas.height } = {}) {
    const w = ctx.canvas.width;
    ctx.beginPath();
    ctx.moveTo(0, bottom);
    for (let x = 0; x <= w; x += step) ctx.lineTo(x, base - amp * shape(x / w));
    ctx.lineTo(w, bottom);
    ctx.closePath();
    ctx.fillStyle = style;
    ctx.fill();
  }

  /** Soft round puffs along a band: clouds, mist, canopies, nebulae. */
  function puffs(ctx, rand, { count, x0, x1, y0, y1, r0, r1, colour, alpha = 1, composite = 'source-over' }) {
    for (let i = 0; i < count; i++) {
      const x = x0 + rand() * (x1 - x0);
      const y = y0 + rand() * (y1 - y0);
      const r = r0 + rand() * (r1 - r0);
      glow(ctx, x, y, r, typeof colour === 'function' ? colour(x, y, rand) : colour, alpha, composite);
    }
  }

  /** A horizontal veil of colour fading in and out around y. */
  function mistBand(ctx, y, height, colour, alpha) {
    ctx.save();
    ctx.globalAlpha = alpha;
    const clear = colour.replace(/rgba?\(([^)]+?)(,\s*[\d.]+)?\)/, 'rgba($1, 0)');
    ctx.fillStyle = vertical(ctx, y - height / 2, y + height / 2, [
      [0, clear],
      [0.5, colour],
      [1, clear],
    ]);
    ctx.fillRect(0, y - height / 2, ctx.canvas.width, height);
    ctx.restore();
  }

  window.paintKit = { seeded, noise1, fbm1, vertical, fillRect, glow, range, puffs, mistBand };
})();
