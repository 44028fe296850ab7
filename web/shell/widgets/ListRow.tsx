import type { ReactNode } from 'react';

export function ListRow({ title, description, right }: { title: ReactNode; description?: ReactNode; right?: ReactNode }) {
  return (
    <div className="list-row">
      <div className="list-row__text">
        <div className="list-row__title">{title}</div>
        {description !== undefined && description !== null && description !== '' && (
          <div className="list-row__description">{description}</div>
        )}
      </div>
      {right !== undefined && right !== null && <div className="list-row__right">{right}</div>}
    </div>
  );
}
