// Text from outside the page (a file's name, a pack's problems, a shelf's titles) as it is shown:
// control characters and the invisible marks that reorder or hide text (bidirectional controls,
// zero-width marks) appear as \u{…} escapes, so a name or an answer cannot disguise itself. It is
// always put in the page as text (textContent), never as markup.
const HIDDEN =
  /[\u0000-\u001f\u007f-\u009f\u00ad\u061c\u180e\u200b-\u200f\u2028-\u202e\u2060-\u2069\ufeff\ufff9-\ufffb]/g;

export function printable(text) {
  return text.replace(
    HIDDEN,
    (character) => `\\u{${character.codePointAt(0).toString(16).toUpperCase()}}`,
  );
}
