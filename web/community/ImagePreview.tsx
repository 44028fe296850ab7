// A cover image over the whole window: the wheel zooms, dragging pans while zoomed, Escape, the
// close button or a click beside the image closes it. Focus stays on the close button, its only control, while open.
import { useEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import { X } from 'lucide-react';
import { useDialogFocus, useWebScreenTexts } from '../shell';
import { communityTexts } from '../shell/texts/screens/communityTexts';
import { nextZoom } from './communityRules';

export interface PreviewImage {
  src: string;
  alt: string;
}

interface Drag {
  pointerId: number;
  startX: number;
  startY: number;
  originX: number;
  originY: number;
}

export function ImagePreview({ image, onClose }: { image: PreviewImage; onClose(): void }) {
  const { cmsText: t } = useWebScreenTexts(communityTexts);
  const [zoom, setZoom] = useState(1);
  const [pan, setPan] = useState({ x: 0, y: 0 });
  const [drag, setDrag] = useState<Drag | null>(null);
  const overlay = useRef<HTMLDivElement>(null);

  // Another image starts unzoomed and centred.
  useEffect(() => {
    setZoom(1);
    setPan({ x: 0, y: 0 });
  }, [image.src]);

  useDialogFocus(overlay, onClose);

  // React's wheel listener is passive; zooming must keep the page from scrolling.
  useEffect(() => {
    const node = overlay.current;
    if (!node) return;
    const onWheel = (event: WheelEvent) => {
      event.preventDefault();
      setZoom((current) => {
        const next = nextZoom(current, event.deltaY);
        if (next === 1) setPan({ x: 0, y: 0 });
        return next;
      });
    };
    node.addEventListener('wheel', onWheel, { passive: false });
    return () => node.removeEventListener('wheel', onWheel);
  }, []);

  const onPointerDown = (event: ReactPointerEvent<HTMLImageElement>) => {
    if (zoom <= 1) return;
    event.preventDefault();
    event.currentTarget.setPointerCapture(event.pointerId);
    setDrag({ pointerId: event.pointerId, startX: event.clientX, startY: event.clientY, originX: pan.x, originY: pan.y });
  };
  const onPointerMove = (event: ReactPointerEvent<HTMLImageElement>) => {
    if (!drag || drag.pointerId !== event.pointerId) return;
    setPan({ x: drag.originX + event.clientX - drag.startX, y: drag.originY + event.clientY - drag.startY });
  };
  const endDrag = (event: ReactPointerEvent<HTMLImageElement>) => {
    if (drag?.pointerId === event.pointerId) setDrag(null);
  };

  const cursor = zoom > 1 ? (drag ? 'grabbing' : 'grab') : 'default';
  return (
    <div
      ref={overlay}
      className="image-preview"
      role="dialog"
      aria-modal="true"
      aria-label={image.alt || t('web.community.close_image_preview')}
      onClick={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <button type="button" className="image-preview__close" aria-label={t('web.community.close_image_preview')} onClick={onClose}>
        <X size={22} aria-hidden />
      </button>
      <img
        className="image-preview__image"
        src={image.src}
        alt={image.alt}
        draggable={false}
        data-zoom={zoom}
        style={{
          transform: `translate(${pan.x}px, ${pan.y}px) scale(${zoom})`,
          transition: drag ? 'none' : 'transform 120ms ease',
          cursor,
        }}
        onPointerDown={onPointerDown}
        onPointerMove={onPointerMove}
        onPointerUp={endDrag}
        onPointerCancel={endDrag}
      />
    </div>
  );
}
