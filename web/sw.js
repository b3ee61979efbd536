// The page's service worker. It keeps the files of one build of the site in a cache named after
// that build, so the game starts without a network once it has been played, and answers the
// page's requests for them from there. When the site serves another build (another sw.js), the
// new worker fetches all of that build's files into a cache of their own, checks each against the
// build's list, and only then takes over and deletes the older caches: the next start plays the
// new build. scripts/stamp-web-site.sh writes the build and its files in.
const BUILD = '{{BUILD}}';
// Each file (relative to this one) with the first 16 hex digits of its SHA-256.
const FILES = {{FILES}};
const CACHE = 'cloudacre-' + BUILD;

async function digest(body) {
  const d = new Uint8Array(await crypto.subtle.digest('SHA-256', body));
  return Array.from(d.subarray(0, 8), (b) => b.toString(16).padStart(2, '0')).join('');
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      await Promise.all(Object.entries(FILES).map(async ([file, sum]) => {
        // Revalidated with the server: the browser's own copy is used only while it is current.
        // (The page is asked for as the start address, the one a first visit has most likely
        // loaded already.)
        const response = await fetch(file === 'index.html' ? './' : file, { cache: 'no-cache' });
        if (!response.ok) throw new Error(`${file}: ${response.status}`);
        if (await digest(await response.clone().arrayBuffer()) !== sum)
          throw new Error(`${file} is not the one of build ${BUILD} (a site being replaced?)`);
        await cache.put(file, response);
      }));
    } catch (e) {
      // A half-filled cache is never used; the browser tries again at a later visit.
      await caches.delete(CACHE);
      throw e;
    }
    // Takes over at once, not once every page of the old build is gone: a page has everything
    // of its build loaded once it runs. (Not awaited: that promise settles only on activation.)
    self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('cloudacre-') && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  // The address's options (?seed=...) do not change the files.
  let file = url.pathname.slice(scope.pathname.length);
  if (file === '' && request.mode === 'navigate') file = 'index.html';
  if (!Object.prototype.hasOwnProperty.call(FILES, file)) return;  // not the build's: the network
  event.respondWith((async () => {
    const cached = await (await caches.open(CACHE)).match(file);
    return cached || fetch(request);
  })());
});
