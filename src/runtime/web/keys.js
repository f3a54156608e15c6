// The keyboard: the canvas's key events go to the game as KeyboardEvent.code, .key and the
// modifier state; the game's mapping says whether the browser's own action is held back.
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

export function attachKeyboard(canvas, game, toggleFullscreen) {
  canvas.addEventListener('keydown', (event) => {
    if (event.altKey && (event.code === 'Enter' || event.code === 'NumpadEnter')) {
      event.preventDefault();
      if (!event.repeat) toggleFullscreen();
      return;
    }
    if (game.keyDown(event.code, event.key, modifierState(event))) event.preventDefault();
  });
  canvas.addEventListener('keyup', (event) => game.keyUp(event.code));
  canvas.addEventListener('blur', () => game.blur());
}
