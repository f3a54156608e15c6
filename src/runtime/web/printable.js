// Text from outside the page (a file's name, an address, a server's answer) as the page shows it:
// control characters and the invisible marks that reorder or hide text (bidirectional controls,
// zero-width marks) appear as escapes in the form the game's pack reader gives them (\t, \x1B,
// \u202E), so a name cannot disguise itself. It is always put in the page as text (textContent),
// never as markup.
const HIDDEN =
  /[\u0000-\u001f\u007f-\u009f\u00ad\u061c\u180e\u200b-\u200f\u2028-\u202e\u2060-\u206f\u3164\ufeff\ufff9-\ufffb]/g;
const NAMED = { '\t': '\\t', '\n': '\\n', '\r': '\\r' };

export function printable(text) {
  return text.replace(HIDDEN, (character) => {
    const code = character.codePointAt(0);
    const hex = code.toString(16).toUpperCase();
    if (NAMED[character]) return NAMED[character];
    return code < 0x80 ? `\\x${hex.padStart(2, '0')}` : `\\u${hex.padStart(4, '0')}`;
  });
}
