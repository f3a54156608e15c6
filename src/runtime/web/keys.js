// The keyboard: a key event goes to the game as KeyboardEvent.code, .key and the state bits
// (`bits`, from the backend's key rules: browser_keys.h); the game's verdict says whether the
// browser's own action is held back and whether the page switches full screen (Alt+Enter).

// The handler of a keydown for the game: `bits` holds MODIFIER_STATE, REPEAT_STATE,
// PREVENT_DEFAULT and TOGGLE_FULLSCREEN.
export function keyHandler(game, toggleFullscreen, bits) {
  const keyState = (event) => {
    let state = event.repeat ? bits.REPEAT_STATE : 0;
    for (const [name, flag] of bits.MODIFIER_STATE) if (event.getModifierState(name)) state |= flag;
    return state;
  };
  return (event) => {
    const verdict = game.keyDown(event.code, event.key, keyState(event));
    if (verdict & bits.PREVENT_DEFAULT) event.preventDefault();
    if (verdict & bits.TOGGLE_FULLSCREEN) toggleFullscreen();
  };
}
