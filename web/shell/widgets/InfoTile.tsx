import type { ReactNode } from 'react';
import type { IconComponent } from './PageHeader';

export function InfoTile({
  label,
  value,
  icon: Icon,
  action,
}: {
  label: ReactNode;
  value: ReactNode;
  icon?: IconComponent;
  action?: ReactNode;
}) {
  return (
    <div className="info-tile">
      <div className="info-tile__top">
        <span className="muted-label">{label}</span>
        {(Icon || action) && (
          <span className="info-tile__extras">
            {Icon && <Icon size={16} aria-hidden />}
            {action}
          </span>
        )}
      </div>
      <div className="info-tile__value">{value}</div>
    </div>
  );
}
