// The month view timed in JavaScriptCore (bench/month_view_jsc.sh bundles
// this and runs it with build/jsc-bench): after a warm-up as long as the
// Vitest bench's, one sample a call for 3 s, printed as one JSON line.
import { makeMonthView } from '../monthView';

declare function benchNow(): number;
declare function benchIdle(): void;
declare function print(text: string): void;

const monthView = makeMonthView();
const warmUntil = benchNow() + 1500;
let sink = 0;
for (let i = 0; i < 20 || benchNow() < warmUntil; i++) {
  sink += monthView();
  benchIdle();
}
const samples: number[] = [];
const until = benchNow() + 3000;
while (benchNow() < until) {
  const t = benchNow();
  sink += monthView();
  samples.push(benchNow() - t);
  // Between two calls the page's event loop runs, and with it the engine's timers.
  benchIdle();
}
samples.sort((a, b) => a - b);
const at = (q: number) => samples[Math.min(samples.length - 1, Math.floor(q * samples.length))];
print(JSON.stringify({ runs: samples.length, median: at(0.5), min: samples[0], p10: at(0.1), p90: at(0.9), sink }));
