import { statusLabel } from '../helpers/statusLabel';

const HIGHLIGHTED = new Set(['active', 'qualified', 'rewarded', 'paid', 'approved', 'completed', 'confirmed']);

export function StatusPill({ value }: { value: string | null | undefined }) {
  const highlighted = HIGHLIGHTED.has((value ?? '').trim().toLowerCase());
  return (
    <span className={highlighted ? 'status-pill status-pill--primary' : 'status-pill'}>{statusLabel(value, 'Pending')}</span>
  );
}
