import type { ButtonHTMLAttributes, ReactNode } from 'react';
import './FocusSection.css';

export interface FocusSectionProps {
  /** The section's own class, beside "focus-section". */
  className: string;
  title: ReactNode;
  /** Between the title and the count, such as a link back. */
  action?: ReactNode;
  count: ReactNode;
  countTestId?: string;
  children?: ReactNode;
}

/** A card of the focus widget: a head line with title and count, then its content. */
export function FocusSection({ className, title, action, count, countTestId, children }: FocusSectionProps) {
  return (
    <section className={`focus-section ${className}`}>
      <div className="focus-section-head">
        <span className="focus-section-title">{title}</span>
        {action}
        <span className="focus-section-count" data-testid={countTestId}>
          {count}
        </span>
      </div>
      {children}
    </section>
  );
}

/** A link-like button in a section's head. */
export function FocusSectionLink(props: ButtonHTMLAttributes<HTMLButtonElement>) {
  return <button type="button" className="focus-section-link" {...props} />;
}

/** The line shown when a section has nothing to list. */
export function FocusSectionEmpty({ children }: { children: ReactNode }) {
  return <div className="focus-section-empty">{children}</div>;
}
