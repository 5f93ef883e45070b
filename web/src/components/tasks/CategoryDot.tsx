import './CategoryDot.css';

/** The little dot in a list's colour (work, personal, other). */
export function CategoryDot({ category, title }: { category: string; title?: string }) {
  return <span className={`cat-dot cat-${category}`} title={title} />;
}
