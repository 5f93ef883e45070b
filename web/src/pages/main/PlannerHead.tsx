import type { ButtonHTMLAttributes, ReactNode } from 'react';
import { classNames } from '../../components';
import './PlannerHead.css';

/** A button in the head of a planner page; lit while what it switches is on. */
export function HeadButton({
  lit,
  danger,
  className,
  ...rest
}: ButtonHTMLAttributes<HTMLButtonElement> & { lit?: boolean; danger?: boolean }) {
  return (
    <button
      type="button"
      className={classNames('planner-head-button', lit && 'lit', danger && 'danger', className)}
      aria-pressed={lit}
      {...rest}
    />
  );
}

/** A count beside a planner page's title. */
export function HeadChip({ accent, children }: { accent?: boolean; children: ReactNode }) {
  return <span className={accent ? 'planner-head-chip accent' : 'planner-head-chip'}>{children}</span>;
}
