// The screen's text on demand: F2, wherever focus is, says the screen's rows through the live log
// (the page's section "The screen" holds the same text for reading in browse mode). The game
// itself never sees F2.
export const READ_SCREEN_KEY = 'F2';

export function attachScreenReading(document, display, announcer) {
  document.addEventListener(
    'keydown',
    (event) => {
      if (event.code !== READ_SCREEN_KEY) return;
      if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
      event.preventDefault();
      event.stopPropagation();
      if (!event.repeat) announcer.sayScreen(display.text);
    },
    { capture: true },
  );
}
