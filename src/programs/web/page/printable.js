// Text from outside the page (a file's name, an address, a server's answer) as the page shows it,
// escaped as the game's pack reader escapes it: the characters the game names unprintable
// (game_facts.js: controls, and the invisible marks that reorder or hide text) become the game's
// escapes (\t, \x1B, \u202E or \U000E0041, game_facts.js too), and a backslash is doubled, so a
// name can neither disguise itself nor forge an escape. It is always put in the page as text
// (textContent), never as markup.
import { UNPRINTABLE, NAMED_ESCAPES, NUMBERED_ESCAPES } from './game_facts.js';

const hex = (code) => code.toString(16).toUpperCase();
const HIDDEN = new RegExp(
  `[\\\\${UNPRINTABLE.map(([first, last]) => `\\u{${hex(first)}}-\\u{${hex(last)}}`).join('')}]`,
  'gu',
);
const NAMED = new Map(NAMED_ESCAPES);

export function printable(text) {
  return text.replace(HIDDEN, (character) => {
    if (NAMED.has(character)) return NAMED.get(character);
    const code = character.codePointAt(0);
    const [, prefix, digits] = NUMBERED_ESCAPES.find(([last]) => code <= last);
    return `${prefix}${hex(code).padStart(digits, '0')}`;
  });
}
