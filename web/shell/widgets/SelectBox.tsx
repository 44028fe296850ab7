// A select drawn in the screen's own look, not the toolkit's, with its arrow. The select
// inside keeps its own label, value and keyboard: this only frames it.
import type { ReactNode } from 'react';
import { ChevronDown } from 'lucide-react';
import './selectBox.css';

export function SelectBox({ children }: { children: ReactNode }) {
  return (
    <div className="select-box">
      {children}
      <ChevronDown className="select-box__icon" size={16} aria-hidden />
    </div>
  );
}
