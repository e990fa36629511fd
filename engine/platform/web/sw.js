// The service worker of the browser build: keeps the game's versions (each its page and its
// content-hashed files) so that a later visit starts without a network. A new version is fetched
// in the background and takes over at once, but a page already running keeps the program it
// loaded (its later fetches still find their files), so the new one is what the next launch
// loads. scripts/web-site.py fills in the version and its files.
'use strict';

const VERSION = /*SHELF_VERSION*/null;
const FILES = /*SHELF_FILES*/null;
const CACHE = 'shelfcrew-' + VERSION;
const PAGE = 'shelfcrew.html';
// This version and the one before it: a page of that one may still be running.
const KEPT_VERSIONS = 2;

self.addEventListener('install', (event) => {
  // Every file or none: a half-kept version would fail offline. The hashed files usually come
  // from the browser's HTTP cache (they never change); the page must be this version's own.
  event.waitUntil(caches.open(CACHE).then(async (cache) => {
    const page = await fetch(PAGE, { cache: 'no-cache' });
    if (!page.ok || !(await page.clone().text()).includes(VERSION)) throw new Error('the page is not version ' + VERSION);
    await cache.put(PAGE, page);
    await cache.addAll(FILES.filter((name) => name !== PAGE));
  }).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  // Cache names come in the order they were made: all but the latest versions go.
  event.waitUntil(caches.keys().then((names) => {
    const ours = names.filter((name) => name.startsWith('shelfcrew-') && name !== CACHE);
    return Promise.all(ours.slice(0, Math.max(0, ours.length - (KEPT_VERSIONS - 1))).map((name) => caches.delete(name)));
  }));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== location.origin) return;
  const scope = new URL(self.registration.scope);
  let name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  if (request.mode === 'navigate' && (name === '' || name === 'index.html')) name = PAGE;
  if (name === null) return;
  // A launch gets this version's page (the query, ?level-file=..., selects nothing to fetch); a
  // hashed file is the same in whichever version keeps it; the network for what none keeps.
  const kept = name === PAGE ? caches.open(CACHE).then((cache) => cache.match(PAGE)) : caches.match(name);
  event.respondWith(kept.then((response) => response || fetch(request)));
});
