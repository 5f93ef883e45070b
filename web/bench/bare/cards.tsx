import { StrictMode, useLayoutEffect, useState } from 'react';
import { createRoot } from 'react-dom/client';
import '../../src/app/frame.css';
import './cards.css';

// The yardstick of bench/library_open.sh: a window of the idea library's size
// opened in the running web process, with the same React production build
// drawing a page of the library's shape (a title bar, a search line, and the
// cards a first screen of the library draws) with its data at hand. It posts
// "drawn <epoch ms>" two frames after its cards are in, as the library's
// probe times the library.
const count = Number(new URLSearchParams(location.search).get('cards')) || 20;
const cards = Array.from({ length: count }, (_, i) => ({
  id: `idea-${i}`,
  title: `灵感 ${i}`,
  content: '第几条灵感的内容，记下来以后再看。Something to read later. '.slice(0, 20 + (i % 40)),
  time: `2025-${String(1 + (i % 12)).padStart(2, '0')}-${String(1 + (i % 28)).padStart(2, '0')} 08:00`,
}));

const now = () => Math.round(performance.timeOrigin + performance.now());
const post = (text: string) =>
  (
    window as unknown as { webkit: { messageHandlers: { bare: { postMessage(t: string): void } } } }
  ).webkit.messageHandlers.bare.postMessage(text);

function Cards() {
  const [query, setQuery] = useState('');
  const [selected, setSelected] = useState<string | null>(null);
  useLayoutEffect(() => {
    const seen = now();
    requestAnimationFrame(() => requestAnimationFrame(() => post(`drawn ${now()} seen ${seen}`)));
  }, []);
  return (
    <div className="bare-library">
      <div className="bare-titlebar">
        <span>灵感库</span>
        <button type="button">📌</button>
        <button type="button">–</button>
        <button type="button">×</button>
      </div>
      <div className="bare-search">
        <input value={query} placeholder="搜索灵感 Search" onChange={(event) => setQuery(event.target.value)} />
        <button type="button">最近创建</button>
        <button type="button">全部</button>
        <button type="button">＋</button>
      </div>
      <div className="bare-cards">
        {cards.map((card) => (
          <div
            key={card.id}
            className={selected === card.id ? 'bare-card selected' : 'bare-card'}
            onClick={() => setSelected(card.id)}
          >
            <div className="bare-card-head">
              <span className="bare-card-title">{card.title}</span>
              <span className="bare-card-time">{card.time}</span>
            </div>
            <div className="bare-card-content">{card.content}</div>
          </div>
        ))}
      </div>
      <div className="bare-footer">素材 {count} · 画布 0</div>
    </div>
  );
}

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <Cards />
  </StrictMode>,
);
