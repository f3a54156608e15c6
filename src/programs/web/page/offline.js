// The page installed and offline: registers the service worker (service-worker.js). When a new
// build of the page has been fetched while this one runs, it takes over and the page loads afresh
// at once only while nothing of this build has started beyond the first title screen (no key, no
// tap). Otherwise a game may be in progress, here or in another tab that the new build takes over
// from: the page says that a new version is ready and loads it only when the player presses "Load
// the new version"; until then the game goes on. The worker is registered once the page has loaded
// and `shown` has resolved (the game's first lit frame), so its fetches of the whole build come
// after the page's own start. `onLayout` hears of the notice shown.
export function keepOffline(window, untouched, shown, onLayout = () => {}) {
  const workers = window.navigator.serviceWorker;
  if (!workers) return;
  const updating = workers.controller !== null; // an earlier visit's build serves this page
  const document = window.document;
  const notice = document.getElementById('update');
  let take = null; // what "Load the new version" does
  document.getElementById('update-load').addEventListener('click', () => take?.());
  const offerToPlayer = (action) => {
    take = action;
    if (!notice.hidden) return;
    notice.hidden = false;
    onLayout();
  };
  let asked = false; // this page asked the new build to take over
  workers.addEventListener('controllerchange', () => {
    if (!updating) return;
    if (asked || untouched()) window.location.reload();
    else offerToPlayer(() => window.location.reload());
  });
  const offer = (registration) => {
    const waiting = registration.waiting;
    if (!updating || !waiting) return;
    const takeOver = () => {
      asked = true;
      waiting.postMessage('take-over');
    };
    if (untouched()) takeOver();
    else offerToPlayer(takeOver);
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
