import type { ReactNode } from 'react';
import type { IconComponent } from './PageHeader';

export function StatCard({ label, value, icon: Icon }: { label: string; value: ReactNode; icon: IconComponent }) {
  return (
    <div className="card stat-card">
      <div>
        <p className="muted-label">{label}</p>
        <p className="stat-card__value">{value}</p>
      </div>
      <span className="icon-badge">
        <Icon size={20} aria-hidden />
      </span>
    </div>
  );
}
