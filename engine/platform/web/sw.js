// The service worker of the browser build: keeps one version of the game (its page and its
// content-hashed files) so that a later visit starts without a network. A new version is fetched
// in the background and waits; the page switches to it at its next launch, before a level starts.
// scripts/web-site.py fills in the version and its files.
'use strict';

const VERSION = /*SHELF_VERSION*/null;
const FILES = /*SHELF_FILES*/null;
const CACHE = 'shelfcrew-' + VERSION;
const PAGE = 'shelfcrew.html';

self.addEventListener('install', (event) => {
  // Every file or none: a half-kept version would fail offline. The hashed files usually come
  // from the browser's HTTP cache (they never change); the page must be this version's own.
  event.waitUntil(caches.open(CACHE).then(async (cache) => {
    const page = await fetch(PAGE, { cache: 'no-cache' });
    if (!page.ok || !(await page.clone().text()).includes(VERSION)) throw new Error('the page is not version ' + VERSION);
    await cache.put(PAGE, page);
    await cache.addAll(FILES.filter((name) => name !== PAGE));
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith('shelfcrew-') && name !== CACHE).map((name) => caches.delete(name)))));
});

// The page asks a waiting version to take over when it launches, before the game starts.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== location.origin) return;
  const scope = new URL(self.registration.scope);
  let name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  if (request.mode === 'navigate' && (name === '' || name === 'index.html')) name = PAGE;
  if (name === null || !FILES.includes(name)) return;
  // The kept version first (the query, ?level-file=..., selects nothing to fetch), the network
  // for what is not kept yet.
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(name)).then((kept) => kept || fetch(request)));
});
