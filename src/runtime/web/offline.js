// The page installed and offline: registers the service worker (service-worker.js). When a new
// build of the page has been fetched while this one runs, it takes over and the page loads afresh
// only while nothing of this build has started beyond the first title screen (no key, no tap);
// otherwise the new build waits for the next visit.
export function keepOffline(window, untouched) {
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
  // After the page's own load, whose files come first.
  if (window.document.readyState === 'complete') register();
  else window.addEventListener('load', register, { once: true });
}
