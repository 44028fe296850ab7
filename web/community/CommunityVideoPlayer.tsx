// The player of video covers: muted and paused at first, own controls, one video playing at a time,
// paused when the document hides or the player leaves the view.
import { useEffect, useRef, useState, type ReactNode, type RefObject } from 'react';
import { Maximize, Minimize, Pause, Play, Volume2, VolumeX } from 'lucide-react';
import { formatMediaTime } from './communityRules';

const VIDEO_SELECTOR = 'video[data-community-video]';

export interface CommunityVideoPlayerProps {
  src: string;
  title: string;
  onMediaLoad?(): void;
}

function fullscreenElement(): Element | null {
  return document.fullscreenElement ?? null;
}

export function CommunityVideoPlayer({ src, title, onMediaLoad }: CommunityVideoPlayerProps) {
  const frame = useRef<HTMLDivElement>(null);
  const video = useRef<HTMLVideoElement>(null);
  const [playing, setPlaying] = useState(false);
  const [muted, setMuted] = useState(true);
  const [duration, setDuration] = useState(0);
  const [current, setCurrent] = useState(0);
  const [failed, setFailed] = useState(false);

  const togglePlay = async () => {
    const element = video.current;
    if (!element) return;
    if (!element.paused) {
      element.pause();
      return;
    }
    for (const other of document.querySelectorAll<HTMLVideoElement>(VIDEO_SELECTOR)) if (other !== element) other.pause();
    try {
      await element.play();
    } catch {
      setFailed(true);
    }
  };

  usePauseWhenAway(frame, video);
  const { fullscreen, toggleFullscreen } = useFullscreen(frame, video);

  const seek = (value: number) => {
    const element = video.current;
    if (!element) return;
    const time = Math.min(Math.max(0, value), duration);
    element.currentTime = time;
    setCurrent(time);
  };

  const playLabel = playing ? 'Pause video' : 'Play video';
  return (
    <div ref={frame} className="community-video">
      <video
        ref={video}
        data-community-video=""
        className="community-video__media"
        src={src}
        muted={muted}
        preload="metadata"
        playsInline
        aria-label={title}
        onLoadedMetadata={(event) => {
          const value = event.currentTarget.duration;
          setDuration(Number.isFinite(value) ? value : 0);
          onMediaLoad?.();
        }}
        onTimeUpdate={(event) => setCurrent(event.currentTarget.currentTime)}
        onPlay={() => setPlaying(true)}
        onPause={() => setPlaying(false)}
        onEnded={() => setPlaying(false)}
        onVolumeChange={(event) => setMuted(event.currentTarget.muted)}
        onError={() => setFailed(true)}
      />
      <button type="button" className="community-video__overlay" aria-label={playLabel} onClick={() => void togglePlay()}>
        {!playing && (
          <span className="community-video__big-play">
            <Play size={30} aria-hidden />
          </span>
        )}
      </button>
      {failed && (
        <div className="community-video__error" role="alert">
          This video cannot play in this browser. Try an MP4 (H.264/AAC).{' '}
          <a href={src} target="_blank" rel="noopener noreferrer">
            Open file
          </a>
        </div>
      )}
      <VideoControls
        playing={playing}
        muted={muted}
        current={current}
        duration={duration}
        fullscreen={fullscreen}
        onTogglePlay={() => void togglePlay()}
        onSeek={seek}
        onToggleMute={() => {
          if (video.current) video.current.muted = !muted;
          setMuted(!muted);
        }}
        onToggleFullscreen={() => void toggleFullscreen()}
      />
    </div>
  );
}

/** Hidden documents and players scrolled out of view stop playing; so does a player that goes away. */
function usePauseWhenAway(frame: RefObject<HTMLDivElement | null>, video: RefObject<HTMLVideoElement | null>) {
  useEffect(() => {
    const onVisibility = () => {
      if (document.hidden) video.current?.pause();
    };
    document.addEventListener('visibilitychange', onVisibility);
    let observer: IntersectionObserver | undefined;
    if (frame.current && typeof IntersectionObserver !== 'undefined') {
      observer = new IntersectionObserver(
        ([entry]) => {
          if (entry && !entry.isIntersecting && !fullscreenElement()) video.current?.pause();
        },
        { threshold: 0.05 },
      );
      observer.observe(frame.current);
    }
    const element = video.current;
    return () => {
      document.removeEventListener('visibilitychange', onVisibility);
      observer?.disconnect();
      element?.pause();
    };
  }, [frame, video]);
}

/** Whether the page is in fullscreen, and the switch: the frame, else the video's own (older WebKit). */
function useFullscreen(frame: RefObject<HTMLDivElement | null>, video: RefObject<HTMLVideoElement | null>) {
  const [fullscreen, setFullscreen] = useState(false);
  useEffect(() => {
    const onChange = () => setFullscreen(fullscreenElement() !== null);
    document.addEventListener('fullscreenchange', onChange);
    return () => document.removeEventListener('fullscreenchange', onChange);
  }, []);

  const toggleFullscreen = async () => {
    if (fullscreenElement()) {
      await document.exitFullscreen().catch(() => undefined);
      return;
    }
    try {
      await frame.current!.requestFullscreen();
    } catch {
      const element = video.current as (HTMLVideoElement & { webkitEnterFullscreen?: () => void }) | null;
      element?.webkitEnterFullscreen?.();
    }
  };

  return { fullscreen, toggleFullscreen };
}

interface VideoControlsProps {
  playing: boolean;
  muted: boolean;
  current: number;
  duration: number;
  fullscreen: boolean;
  onTogglePlay(): void;
  onSeek(time: number): void;
  onToggleMute(): void;
  onToggleFullscreen(): void;
}

/** The bar under the video: play, position, time, sound and fullscreen. */
function VideoControls({ playing, muted, current, duration, fullscreen, onTogglePlay, onSeek, onToggleMute, onToggleFullscreen }: VideoControlsProps) {
  const playLabel = playing ? 'Pause video' : 'Play video';
  return (
    <div className="community-video__bar">
      <BarButton label={playLabel} onClick={onTogglePlay}>
        {playing ? <Pause size={16} aria-hidden /> : <Play size={16} aria-hidden />}
      </BarButton>
      <input
        type="range"
        className="community-video__slider"
        aria-label="Video playback position"
        min={0}
        max={duration}
        step={0.1}
        value={Math.min(current, duration)}
        disabled={duration === 0}
        onChange={(event) => onSeek(Number(event.currentTarget.value))}
      />
      <span className="community-video__time">
        {formatMediaTime(current)} / {formatMediaTime(duration)}
      </span>
      <BarButton label={muted ? 'Unmute video' : 'Mute video'} onClick={onToggleMute}>
        {muted ? <VolumeX size={16} aria-hidden /> : <Volume2 size={16} aria-hidden />}
      </BarButton>
      <BarButton label={fullscreen ? 'Exit fullscreen' : 'Open fullscreen video'} onClick={onToggleFullscreen}>
        {fullscreen ? <Minimize size={16} aria-hidden /> : <Maximize size={16} aria-hidden />}
      </BarButton>
    </div>
  );
}

function BarButton({ label, onClick, children }: { label: string; onClick(): void; children: ReactNode }) {
  return (
    <button type="button" className="community-video__button" aria-label={label} onClick={onClick}>
      {children}
    </button>
  );
}
