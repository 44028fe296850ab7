// The player of video covers: muted and paused at first, own controls, one video playing at a time,
// paused when the document hides or the player leaves the view.
import { useCallback, useEffect, useRef, useState } from 'react';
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
  const [fullscreen, setFullscreen] = useState(false);
  const [failed, setFailed] = useState(false);

  const pause = useCallback(() => video.current?.pause(), []);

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

  // Hidden documents and players scrolled out of view stop playing; so does a player that goes away.
  useEffect(() => {
    const onVisibility = () => {
      if (document.hidden) pause();
    };
    document.addEventListener('visibilitychange', onVisibility);
    let observer: IntersectionObserver | undefined;
    if (frame.current && typeof IntersectionObserver !== 'undefined') {
      observer = new IntersectionObserver(
        ([entry]) => {
          if (entry && !entry.isIntersecting && !fullscreenElement()) pause();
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
  }, [pause]);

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
      <div className="community-video__bar">
        <button type="button" className="community-video__button" aria-label={playLabel} onClick={() => void togglePlay()}>
          {playing ? <Pause size={16} aria-hidden /> : <Play size={16} aria-hidden />}
        </button>
        <input
          type="range"
          className="community-video__slider"
          aria-label="Video playback position"
          min={0}
          max={duration}
          step={0.1}
          value={Math.min(current, duration)}
          disabled={duration === 0}
          onChange={(event) => seek(Number(event.currentTarget.value))}
        />
        <span className="community-video__time">
          {formatMediaTime(current)} / {formatMediaTime(duration)}
        </span>
        <button
          type="button"
          className="community-video__button"
          aria-label={muted ? 'Unmute video' : 'Mute video'}
          onClick={() => {
            if (video.current) video.current.muted = !muted;
            setMuted(!muted);
          }}
        >
          {muted ? <VolumeX size={16} aria-hidden /> : <Volume2 size={16} aria-hidden />}
        </button>
        <button
          type="button"
          className="community-video__button"
          aria-label={fullscreen ? 'Exit fullscreen' : 'Open fullscreen video'}
          onClick={() => void toggleFullscreen()}
        >
          {fullscreen ? <Minimize size={16} aria-hidden /> : <Maximize size={16} aria-hidden />}
        </button>
      </div>
    </div>
  );
}
