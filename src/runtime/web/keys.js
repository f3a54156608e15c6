// The keyboard: a key event goes to the game as KeyboardEvent.code, .key and the modifier state;
// the game's mapping says whether the browser's own action is held back.
const STATE_FLAGS = [
  ['Shift', 1],
  ['Control', 2],
  ['Alt', 4],
  ['NumLock', 8],
  ['CapsLock', 16],
];

export function modifierState(event) {
  let state = 0;
  for (const [name, flag] of STATE_FLAGS) if (event.getModifierState(name)) state |= flag;
  return state;
}

// A keydown for the game; Alt+Enter is the page's full-screen switch.
export function keyEvent(event, game, toggleFullscreen) {
  if (event.altKey && (event.code === 'Enter' || event.code === 'NumpadEnter')) {
    event.preventDefault();
    if (!event.repeat) toggleFullscreen();
    return;
  }
  if (game.keyDown(event.code, event.key, modifierState(event))) event.preventDefault();
}
