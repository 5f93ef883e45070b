import { StrictMode, useState } from 'react';
import { createRoot } from 'react-dom/client';
import '../../src/app/frame.css';
import './rows.css';

// The yardstick page of bench/startup.sh: the same React production build as
// the widget's, about 30 rows of Chinese and Latin text in the pages' fonts
// (`?rows=` as many as a bench asks for).
const rows = Array.from({ length: Number(new URLSearchParams(location.search).get('rows')) || 30 }, (_, i) => ({
  id: `row-${i}`,
  title: i % 2 ? `任务 ${i} 写周报并整理会议记录` : `Task ${i}: review the weekly plan 复盘`,
  time: `${String(8 + (i % 12)).padStart(2, '0')}:${i % 2 ? '30' : '00'}`,
}));

function Rows() {
  const [done, setDone] = useState<ReadonlySet<string>>(() => new Set());
  const flip = (id: string) =>
    setDone((before) => {
      const next = new Set(before);
      if (!next.delete(id)) next.add(id);
      return next;
    });
  const quick = new URLSearchParams(location.search).has('quick');
  return (
    <div className="bare-panel">
      {(quick ? rows.slice(0, 1) : rows).map((row) => (
        <label key={row.id} className={done.has(row.id) ? 'bare-row done' : 'bare-row'}>
          <input type="checkbox" checked={done.has(row.id)} onChange={() => flip(row.id)} />
          <span className="bare-title">{row.title}</span>
          <span className="bare-time">{row.time}</span>
        </label>
      ))}
    </div>
  );
}

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <Rows />
  </StrictMode>,
);
