// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { CommunityVideoPlayer } from './CommunityVideoPlayer';

// jsdom has no media playback: play and pause only send their events, as a browser's would.
beforeEach(() => {
  vi.spyOn(HTMLMediaElement.prototype, 'paused', 'get').mockImplementation(function (this: HTMLMediaElement) {
    return this.dataset.playing !== 'yes';
  });
  vi.spyOn(HTMLMediaElement.prototype, 'play').mockImplementation(function (this: HTMLMediaElement) {
    this.dataset.playing = 'yes';
    this.dispatchEvent(new Event('play'));
    return Promise.resolve();
  });
  vi.spyOn(HTMLMediaElement.prototype, 'pause').mockImplementation(function (this: HTMLMediaElement) {
    if (this.dataset.playing !== 'yes') return;
    this.dataset.playing = 'no';
    this.dispatchEvent(new Event('pause'));
  });
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

function withDuration(video: HTMLVideoElement, seconds: number) {
  Object.defineProperty(video, 'duration', { configurable: true, value: seconds });
  fireEvent.loadedMetadata(video);
}

describe('CommunityVideoPlayer', () => {
  it('plays and pauses from its bar, one video at a time', async () => {
    render(
      <>
        <CommunityVideoPlayer src="/a.mp4" title="First" />
        <CommunityVideoPlayer src="/b.mp4" title="Second" />
      </>,
    );
    const [first, second] = screen.getAllByRole('button', { name: 'Play video' }).filter((b) => b.className === 'community-video__button');
    await act(async () => first.click());
    expect(screen.getAllByRole('button', { name: 'Pause video' })).toHaveLength(2); // the overlay and the bar of the first
    await act(async () => second.click());
    const videos = document.querySelectorAll('video');
    expect(videos[0].paused).toBe(true);
    expect(videos[1].paused).toBe(false);
  });

  it('stops when the document hides', async () => {
    render(<CommunityVideoPlayer src="/a.mp4" title="Clip" />);
    await act(async () => screen.getAllByRole('button', { name: 'Play video' })[0].click());
    const video = document.querySelector('video')!;
    expect(video.paused).toBe(false);
    vi.spyOn(document, 'hidden', 'get').mockReturnValue(true);
    act(() => void document.dispatchEvent(new Event('visibilitychange')));
    expect(video.paused).toBe(true);
  });

  it('keeps a seek inside the video and reports the time', () => {
    const onMediaLoad = vi.fn();
    render(<CommunityVideoPlayer src="/a.mp4" title="Clip" onMediaLoad={onMediaLoad} />);
    const video = document.querySelector('video')!;
    const slider = screen.getByRole('slider', { name: 'Video playback position' });
    expect(slider).toBeDisabled();
    withDuration(video, 90);
    expect(onMediaLoad).toHaveBeenCalledOnce();
    fireEvent.change(slider, { target: { value: '75' } });
    expect(video.currentTime).toBe(75);
    expect(screen.getByText('1:15 / 1:30')).toBeInTheDocument();
  });

  it('switches the sound and says why a video cannot play', () => {
    render(<CommunityVideoPlayer src="/a.webm" title="Clip" />);
    const video = document.querySelector('video')!;
    expect(video.muted).toBe(true);
    fireEvent.click(screen.getByRole('button', { name: 'Unmute video' }));
    expect(video.muted).toBe(false);
    expect(screen.getByRole('button', { name: 'Mute video' })).toBeInTheDocument();
    fireEvent.error(video);
    expect(screen.getByRole('alert')).toHaveTextContent('This video cannot play in this browser. Try an MP4 (H.264/AAC).');
    expect(screen.getByRole('link', { name: 'Open file' })).toHaveAttribute('href', '/a.webm');
  });
});
