// The page installed and offline: registers the service worker (service-worker.js). When a new
// build of the page has been fetched while this one runs, it takes over and the page loads afresh
// only while nothing of this build has started beyond the first title screen (no key, no tap);
// otherwise the new build waits for the next visit. The worker is registered once the page has
// loaded and `shown` has resolved (the game's first lit frame), so its fetches of the whole build
// come after the page's own start.
export function keepOffline(window, untouched, shown) {
  const workers = window.navigator.serviceWorker;
  if (!workers) return;
  const updating = workers.controller !== null; // an earlier visit's build serves this page
  workers.addEventListener('controllerchange', () => {
    if (updating) window.location.reload();
  });
  const offer = (registration) => {
    if (updating && registration.waiting && untouched())
      registration.waiting.postMessage('take-over');
  };
  const register = () =>
    workers
      .register('service-worker.js', { updateViaCache: 'none' })
      .then((registration) => {
        offer(registration);
        registration.addEventListener('updatefound', () => {
          const worker = registration.installing;
          worker?.addEventListener('statechange', () => {
            if (worker.state === 'installed') offer(registration);
          });
        });
      })
      .catch((error) => console.warn(`The page cannot be kept for offline play: ${error.message}`));
  const loaded = new Promise((resolve) => {
    if (window.document.readyState === 'complete') resolve();
    else window.addEventListener('load', resolve, { once: true });
  });
  Promise.all([loaded, shown]).then(register);
}
