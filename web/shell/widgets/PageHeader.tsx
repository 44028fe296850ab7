import { memo, type ComponentType } from 'react';

export type IconComponent = ComponentType<{ className?: string; size?: number | string; 'aria-hidden'?: boolean }>;

export const PageHeader = memo(function PageHeader({ icon: Icon, title, subtitle }: { icon: IconComponent; title: string; subtitle: string }) {
  return (
    <header className="page-header">
      <div className="page-header__label">
        <Icon className="page-header__icon" size={14} aria-hidden />
        <span>User App</span>
      </div>
      <h1 className="page-header__title">{title}</h1>
      <p className="page-header__subtitle">{subtitle}</p>
    </header>
  );
});
