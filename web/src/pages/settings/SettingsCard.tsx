import type { ReactNode } from 'react';
import { useTranslate } from '../../i18n';

/** One group of the settings panel under its title. */
export function Card({ title, children }: { title: string; children: ReactNode }) {
  const t = useTranslate();
  return (
    <section className="settings-card">
      <h3>{t(title)}</h3>
      {children}
    </section>
  );
}
