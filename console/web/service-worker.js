// The page's copy of itself for playing offline: the site's files, taken when this worker is
// installed and answered from then on without the network. The build writes the site's files and
// the start of each one's SHA-256 into this script (console/web/site.cmake), so a changed file is
// a changed worker, which the browser installs in place of this one.
"use strict";
// What the page needs to play: without any of them there is no offline copy.
const Files = @QUORBEL_SITE_FILES@;
// What it plays without: one that the host does not have is left out.
const Extras = @QUORBEL_SITE_EXTRAS@;
const Kept = { ...Files, ...Extras };
// One cache a build, named after the site's folder too: two copies of the page on one host each
// keep their own. What the page hands over on a first visit is in a cache of this prefix too.
const Prefix = `quorbel ${registration.scope} `;
const Cache = Prefix + "@QUORBEL_SITE_HASH@";
const Other = "not the file of this build";

const hex = (bytes) =>
  Array.from(new Uint8Array(bytes), (byte) => byte.toString(16).padStart(2, "0")).join("");

// The file `name` as this build has it, or why not. It is taken from a cache (the copy this
// worker replaces, or what the page handed over), else from the browser's HTTP cache however old,
// else downloaded outright: its hash decides, never a date or a tag, for an older release put
// back over a newer one has older dates, and an upload half done serves another build's files.
async function take(name) {
  // The page at its folder's address, where the browser has it and no host redirects it.
  const url = name === "index.html" ? registration.scope : name;
  let why = "not found";
  for (const source of [() => caches.match(name), () => fetch(url, { cache: "force-cache" }),
                        () => fetch(url, { cache: "reload" })]) {
    try {
      const response = await source();
      if (!response) continue;
      if (!response.ok) throw `answered ${response.status}`;
      const bytes = await response.arrayBuffer();
      if (hex(await crypto.subtle.digest("SHA-256", bytes)).startsWith(Kept[name])) {
        // A response of its own: one that came through a redirect cannot answer a navigation.
        return new Response(bytes, response);
      }
      why = Other;
    } catch (error) {
      why = String(error);
    }
  }
  return why;
}

addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const names = Object.keys(Kept);
    const taken = await Promise.all(names.map(take));
    const cache = await caches.open(Cache);
    for (const [at, name] of names.entries()) {
      if (taken[at] instanceof Response) {
        await cache.put(name, taken[at]);
      } else if (name in Files || taken[at] === Other) {
        throw new Error(`${name}: ${taken[at]}`);
      } else {
        console.warn(`Quorbel's offline copy is without ${name}: ${taken[at]}`);
      }
    }
    await skipWaiting();
  })().catch(async (error) => {
    await caches.delete(Cache);
    console.warn(`Quorbel is not kept for offline play: ${error.message}`);
    throw error;
  }));
});

addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith(Prefix) && name !== Cache)
                                      .map((name) => caches.delete(name))))
    .then(() => clients.claim()));
});

addEventListener("fetch", (event) => {
  const { origin, pathname } = new URL(event.request.url);
  // The site's folder itself is its index.html. Anything else goes to the network as it would
  // without a worker (the page's own look for a new worker among them).
  const name = (origin + pathname).slice(registration.scope.length) || "index.html";
  if (event.request.method !== "GET" || !(origin + pathname).startsWith(registration.scope) ||
      !Object.hasOwn(Kept, name)) return;
  event.respondWith(caches.open(Cache).then((cache) => cache.match(name))
    .then((kept) => kept || fetch(event.request)));
});
