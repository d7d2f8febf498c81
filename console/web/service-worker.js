// The page's copy of itself for playing offline: the site's files, fetched when this worker is
// installed and answered from then on without the network. The build writes the site's files
// and their hash into this script (console/web/site.cmake), so a changed file is a changed
// worker, which the browser installs in place of this one.
"use strict";
const Files = @QUORBEL_SITE_FILES@;
// One cache a build, named after the site's folder too: two copies of the page on one host each
// keep their own.
const Prefix = `quorbel ${registration.scope} `;
const Cache = Prefix + "@QUORBEL_SITE_HASH@";

addEventListener("install", (event) => {
  // Revalidated with the host: a file from an older build in the HTTP cache would not match.
  const requests = Files.map((file) => new Request(file, { cache: "no-cache" }));
  event.waitUntil(caches.open(Cache).then((cache) => cache.addAll(requests))
    .then(() => skipWaiting()));
});

addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith(Prefix) && name !== Cache)
                                      .map((name) => caches.delete(name))))
    .then(() => clients.claim()));
});

addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== location.origin) return;
  // The site's folder itself is its index.html.
  const file = url.origin + url.pathname === registration.scope ? "index.html" : event.request;
  event.respondWith(caches.open(Cache).then((cache) => cache.match(file, { ignoreSearch: true }))
    .then((kept) => kept || fetch(event.request)));
});
