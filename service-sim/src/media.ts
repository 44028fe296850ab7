// Cover media of community posts: a fixed folder of files under /api/media/, with byte ranges
// so browsers can seek in a video.
import { createReadStream } from 'node:fs';
import { stat } from 'node:fs/promises';
import type { IncomingMessage, ServerResponse } from 'node:http';
import { extname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { resolveInside } from './static.js';

export const MEDIA_PREFIX = '/api/media/';
export const MEDIA_DIR = fileURLToPath(new URL('../../media/', import.meta.url));

const TYPES: Record<string, string> = {
  '.mp4': 'video/mp4',
  '.webm': 'video/webm',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.webp': 'image/webp',
};

/** "bytes=a-b", "bytes=a-" or "bytes=-n" within a file of `size` bytes; null when unusable. */
export function parseRange(header: string, size: number): { start: number; end: number } | null {
  const match = /^bytes=(\d*)-(\d*)$/.exec(header.trim());
  if (!match || (match[1] === '' && match[2] === '')) return null;
  let start: number;
  let end: number;
  if (match[1] === '') {
    start = Math.max(0, size - Number(match[2]));
    end = size - 1;
  } else {
    start = Number(match[1]);
    end = match[2] === '' ? size - 1 : Math.min(Number(match[2]), size - 1);
  }
  return start <= end && start < size ? { start, end } : null;
}

/** Answers a GET or HEAD under /api/media/; 404 for anything that is not a media file there. */
export async function serveMedia(req: IncomingMessage, res: ServerResponse, pathname: string): Promise<number> {
  const name = pathname.slice(MEDIA_PREFIX.length);
  const type = TYPES[extname(name).toLowerCase()];
  const path = type ? resolveInside(MEDIA_DIR, name) : null;
  const info = path ? await stat(path).catch(() => null) : null;
  if (!path || !info?.isFile() || (req.method !== 'GET' && req.method !== 'HEAD')) {
    res.writeHead(404, { 'Content-Type': 'application/json; charset=utf-8' });
    res.end(JSON.stringify({ message: 'Not found.', code: 'not_found' }));
    return 404;
  }
  const headers = { 'Content-Type': type, 'Accept-Ranges': 'bytes', 'Cache-Control': 'no-cache', 'X-Content-Type-Options': 'nosniff' };
  const rangeHeader = req.headers.range;
  const range = rangeHeader ? parseRange(rangeHeader, info.size) : null;
  if (rangeHeader && !range) {
    res.writeHead(416, { ...headers, 'Content-Range': `bytes */${info.size}` });
    res.end();
    return 416;
  }
  const { start, end } = range ?? { start: 0, end: info.size - 1 };
  const status = range ? 206 : 200;
  res.writeHead(status, {
    ...headers,
    'Content-Length': String(end - start + 1),
    ...(range ? { 'Content-Range': `bytes ${start}-${end}/${info.size}` } : {}),
  });
  if (req.method === 'HEAD' || info.size === 0) res.end();
  else createReadStream(path, { start, end }).on('error', () => res.destroy()).pipe(res);
  return status;
}
