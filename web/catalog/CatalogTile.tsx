// The frame every catalogue offer shares: accent, icon, name, description and price on top,
// the offer's own terms in between, and its one action button below.
import { useId, type CSSProperties, type ReactNode } from 'react';
import type { IconComponent } from '../shell';

export interface TileButton {
  disabled: boolean;
  label: string;
  tooltip?: string;
}

export interface CatalogTileProps {
  icon: IconComponent;
  accent: string;
  title?: string;
  description?: string;
  price: string;
  button: TileButton;
  onPress(): void;
  children: ReactNode;
}

export function CatalogTile({ icon: Icon, accent, title, description, price, button, onPress, children }: CatalogTileProps) {
  const titleId = useId();
  const style = { '--catalog-accent': accent } as CSSProperties;
  return (
    <article className="catalog-card" style={style} aria-labelledby={titleId}>
      <div className="catalog-card__head">
        <span className="catalog-card__icon">
          <Icon size={22} aria-hidden />
        </span>
        <div className="catalog-card__titles">
          <h3 id={titleId} className="catalog-card__title">{title}</h3>
          {description && <p className="catalog-card__text">{description}</p>}
        </div>
        <span className="catalog-pill">{price}</span>
      </div>
      {children}
      <button type="button" className="button button--primary catalog-card__button" disabled={button.disabled} title={button.tooltip} onClick={onPress}>
        {button.label}
      </button>
    </article>
  );
}
