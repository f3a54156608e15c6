// The keyboard: a key event goes to the game as KeyboardEvent.code, .key and the state bits
// (game_facts.js); the game's verdict says whether the browser's own action is held back and
// whether the page switches full screen (Alt+Enter).
import { MODIFIER_STATE, REPEAT_STATE, PREVENT_DEFAULT, TOGGLE_FULLSCREEN } from './game_facts.js';

export function keyState(event) {
  let state = event.repeat ? REPEAT_STATE : 0;
  for (const [name, flag] of MODIFIER_STATE) if (event.getModifierState(name)) state |= flag;
  return state;
}

// A keydown for the game.
export function keyEvent(event, game, toggleFullscreen) {
  const verdict = game.keyDown(event.code, event.key, keyState(event));
  if (verdict & PREVENT_DEFAULT) event.preventDefault();
  if (verdict & TOGGLE_FULLSCREEN) toggleFullscreen();
}
