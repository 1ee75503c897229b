// Keeps the page's files, so that the game starts again without a network once it has been loaded.
const cacheName = "vinhakierukka-@VK_CACHE_VERSION@";
// Every file of the page's folder, listed by the build.
const kept = ["./", @VK_KEPT_FILES@];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(kept)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  // Older builds' caches go; this build's serves every open page at once.
  event.waitUntil(caches.keys()
                      .then((names) => Promise.all(names.filter((name) => name !== cacheName)
                                                       .map((name) => caches.delete(name))))
                      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== self.location.origin) return;
  // The page's own files come from the cache whatever their parameters (?watch=, ?clock=); anything else, a
  // script to watch say, from the network.
  event.respondWith(caches.open(cacheName)
                        .then((cache) => cache.match(event.request, {ignoreSearch: true}))
                        .then((found) => found || fetch(event.request)));
});
