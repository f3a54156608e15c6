// Packs by link. "?pack=NAME-OR-URL" opens a pack of the shelf by its name, or else the file at
// that address (relative to the page, or any address the browser lets the page read);
// "#name=…&pack=…" carries the pack itself (pack_link.js). Both go through the same checks as a
// file; a link that cannot be opened says why, loads nothing, and the game goes on. Share makes
// the "#pack=" link of the pack in play and copies it.
import { LINK_LIMIT, LinkError, linkFor, packOfFragment, readAtMost } from './pack_link.js';
import { printable } from './printable.js';

const LINK_ADVICE =
  'Nothing of it was loaded: the game goes on with the questions it had. Ask whoever sent the ' +
  'link to mend these lines and send it again.';

// The last part of an address's path, as a pack's name.
function nameOfAddress(url) {
  const last = decodeURIComponent(url.pathname.split('/').pop() || '') || url.host;
  return last;
}

export class PackLinks {
  // `packs` opens and checks packs; `shelf` names the shipped packs; `message` speaks.
  constructor(window, packs, shelf, message) {
    this.window = window;
    this.packs = packs;
    this.shelf = shelf;
    this.message = message;
    window.addEventListener('hashchange', () => this.openFragment(window.location.hash));
  }

  // Opens the pack the page's address names or carries, if any.
  async openAddress() {
    const location = this.window.location;
    const named = new URLSearchParams(location.search).get('pack');
    if (named !== null) return this.openNamed(named);
    return this.openFragment(location.hash);
  }

  // `what` starts the messages of a pack that cannot be fetched.
  async openNamed(named, what = 'The link’s pack') {
    const module = await this.packs.whenReady;
    const limit = module._quelb_pack_read_limit();
    const shelved = await this.shelf.find(named);
    let url;
    try {
      url = shelved ? this.shelf.addressOf(shelved) : new URL(named, this.window.location.href);
    } catch {
      url = null;
    }
    const shown = printable(named);
    if (!url || !/^https?:$/.test(url.protocol)) {
      this.message.say(`${what} “${shown}” is not an address the page can open.`);
      return false;
    }
    let response;
    try {
      response = await fetch(url, { credentials: 'same-origin' });
    } catch {
      this.message.say(
        `${what} “${shown}” could not be fetched (no connection, or its server does not ` +
          'let other pages read it). The game goes on with the questions it had.',
      );
      return false;
    }
    if (!response.ok) {
      this.message.say(
        `${what} “${shown}” could not be fetched: the server answered ` +
          `${response.status} ${printable(response.statusText)}. The game goes on with the questions it had.`,
      );
      return false;
    }
    const bytes = await readAtMost(response.body, limit);
    const name = shelved ? shelved.file : nameOfAddress(url);
    const opened = await this.packs.open(name, bytes, LINK_ADVICE);
    if (opened) this.message.clear();
    return opened;
  }

  async openFragment(hash) {
    const module = await this.packs.whenReady;
    let pack;
    try {
      pack = await packOfFragment(hash, module._quelb_pack_read_limit());
    } catch (error) {
      const why = error instanceof LinkError ? error.message : 'it cannot be read';
      this.message.say(
        `This link’s pack cannot be opened: ${why}. Nothing of it was loaded; the game goes on ` +
          'with the questions it had.',
      );
      return false;
    }
    if (!pack) return false;
    const opened = await this.packs.open(pack.name || 'the link’s pack', pack.bytes, LINK_ADVICE);
    if (opened) this.message.clear();
    return opened;
  }

  // Makes the link of `bytes` named `name`, copies it and says so, calling the pack `title` (as
  // the page does where it says which questions play); too large a pack is not shared, with the
  // limit said. A `round` above 0 goes with it ("?round=10").
  async share(name, bytes, title = printable(name), round = 0) {
    let link = await linkFor(this.window.location.href, name, bytes);
    if (round > 0) {
      const url = new URL(link);
      url.searchParams.set('round', String(round));
      link = url.href;
    }
    if (link.length > LINK_LIMIT) {
      this.message.say(
        `This pack is too large to share in a link: its link would be ${link.length} characters, ` +
          `and links of more than ${LINK_LIMIT} are not made, since mail and chat programs may ` +
          'cut them. Share the file itself instead.',
      );
      return null;
    }
    let copied = false;
    try {
      await this.window.navigator.clipboard.writeText(link);
      copied = true;
    } catch {
      // the field below lets it be copied by hand
    }
    this.message.say(
      copied
        ? `A link to “${title}” is copied (${link.length} characters): whoever opens it plays these questions.`
        : `Copy this link to “${title}” (${link.length} characters): whoever opens it plays these questions.`,
      link,
    );
    return link;
  }
}
