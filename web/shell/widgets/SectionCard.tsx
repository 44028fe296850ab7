import type { ReactNode } from 'react';

export function SectionCard({ title, children, className }: { title: ReactNode; children?: ReactNode; className?: string }) {
  return (
    <section className={className ? `card section-card ${className}` : 'card section-card'}>
      <h2 className="section-card__title">{title}</h2>
      {children}
    </section>
  );
}
