// Text from outside the page (a file's name, an address, a server's answer) as the page shows it,
// escaped as the game's pack reader escapes it: the characters the game names unprintable
// (game_facts.js: controls, and the invisible marks that reorder or hide text) become \t, \x1B,
// \u202E or \U000E0041, and a backslash is doubled, so a name can neither disguise itself nor
// forge an escape. It is always put in the page as text (textContent), never as markup.
import { UNPRINTABLE } from './game_facts.js';

const hex = (code) => code.toString(16).toUpperCase();
const HIDDEN = new RegExp(
  `[\\\\${UNPRINTABLE.map(([first, last]) => `\\u{${hex(first)}}-\\u{${hex(last)}}`).join('')}]`,
  'gu',
);
const NAMED = { '\\': '\\\\', '\t': '\\t', '\n': '\\n', '\r': '\\r' };

export function printable(text) {
  return text.replace(HIDDEN, (character) => {
    if (NAMED[character]) return NAMED[character];
    const code = character.codePointAt(0);
    if (code < 0x80) return `\\x${hex(code).padStart(2, '0')}`;
    return code <= 0xffff ? `\\u${hex(code).padStart(4, '0')}` : `\\U${hex(code).padStart(8, '0')}`;
  });
}
