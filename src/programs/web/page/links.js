// Packs by link. "?pack=NAME-OR-URL" opens a pack of the shelf by its name, or else the file at
// that address (relative to the page, or any address the browser lets the page read);
// "#name=…&pack=…" carries the pack itself (pack_link.js). Both go through the same checks as a
// file; a link that cannot be opened says why, loads nothing, and the game goes on. Share makes
// the "#pack=" link of the pack in play and copies it.
import {
  LINK_DAMAGED,
  LINK_LIMIT,
  LinkError,
  linkFor,
  namesAPack,
  packOfFragment,
  readAtMost,
} from './pack_link.js';
import { printable } from './printable.js';

// How long a "?pack=" address may take to answer whole before the page gives up on it.
export const FETCH_BOUND_MS = 30000;

const GOES_ON = 'The game goes on with the questions it had.';

const LINK_ADVICE =
  'Nothing of it was loaded: the game goes on with the questions it had. Ask whoever sent the ' +
  'link to mend these lines and send it again.';

// The last part of an address's path, as a pack's name (as it stands, when its %-escapes are not
// those of UTF-8 text).
function nameOfAddress(url) {
  const last = url.pathname.split('/').pop() || '';
  try {
    return decodeURIComponent(last) || url.host;
  } catch {
    return last;
  }
}

// Why the body of `response` stopped arriving after `got` bytes, as far as the page can tell: the
// browser reports a connection cut or reset and a body it cannot unpack alike.
function brokenBody(response, got) {
  const encoding = response.headers.get('Content-Encoding');
  const length = Number(response.headers.get('Content-Length'));
  if (encoding && encoding !== 'identity') {
    return (
      `its answer broke off after ${got} bytes: its ${printable(encoding)} compression is ` +
      'damaged, or the connection was cut short or reset'
    );
  }
  if (length > got) {
    return `its answer was cut short: ${got} of its ${length} bytes arrived (the connection broke off or was reset)`;
  }
  return `its answer broke off after ${got} bytes (the connection was cut short or reset)`;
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
    const query = new URLSearchParams(location.search);
    const named = query.get('pack');
    if (named !== null) return this.openNamed(named);
    // A pack link's fragment whose "#" was changed into "?".
    if (namesAPack(query)) return this.refuseLink(LINK_DAMAGED);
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
    if (named.trim() === '') {
      this.message.say(`${what} is not named: the address’s “pack=” is empty. ${GOES_ON}`);
      return false;
    }
    if (!url || !/^https?:$/.test(url.protocol) || /[\u0000-\u001F\u007F]/.test(named)) {
      this.message.say(`${what} “${shown}” is not an address the page can open. ${GOES_ON}`);
      return false;
    }
    const late = new AbortController();
    const timer = this.window.setTimeout(() => late.abort(), FETCH_BOUND_MS);
    const failed = (why) => {
      this.window.clearTimeout(timer);
      this.message.say(`${what} “${shown}” could not be fetched: ${why}. ${GOES_ON}`);
      return false;
    };
    const tooLate = `it had not arrived whole after ${FETCH_BOUND_MS / 1000} seconds`;
    let response;
    try {
      response = await fetch(url, { credentials: 'same-origin', signal: late.signal });
    } catch {
      if (late.signal.aborted) return failed(tooLate);
      return failed(
        'no connection, the connection was reset, the answer could not be unpacked, or its ' +
          'server does not let other pages read it',
      );
    }
    if (!response.ok) {
      response.body?.cancel().catch(() => {});
      return failed(
        `the server answered ${response.status} ${printable(response.statusText)}`.trimEnd(),
      );
    }
    let got = 0;
    const counted = new TransformStream({
      transform(chunk, controller) {
        got += chunk.length;
        controller.enqueue(chunk);
      },
    });
    let bytes;
    try {
      // An answer with no body (204) is an empty pack, which the reader names.
      const body = response.body ?? new Blob([]).stream();
      bytes = await readAtMost(body.pipeThrough(counted), limit);
    } catch {
      return failed(late.signal.aborted ? tooLate : brokenBody(response, got));
    }
    this.window.clearTimeout(timer);
    const name = shelved ? shelved.file : nameOfAddress(url);
    const opened = await this.packs.open(name, bytes, LINK_ADVICE);
    if (opened) {
      this.message.clear();
      this.shelf.show(shelved); // packs.open showed nothing chosen
    }
    return opened;
  }

  async openFragment(hash) {
    const module = await this.packs.whenReady;
    let pack;
    try {
      pack = await packOfFragment(hash, module._quelb_pack_read_limit());
    } catch (error) {
      return this.refuseLink(error instanceof LinkError ? error.message : 'it cannot be read');
    }
    if (!pack) return false;
    const opened = await this.packs.open(pack.name || 'the link’s pack', pack.bytes, LINK_ADVICE);
    if (opened) this.message.clear();
    return opened;
  }

  refuseLink(why) {
    this.message.say(
      `This link’s pack cannot be opened: ${why}. Nothing of it was loaded; the game goes on ` +
        'with the questions it had.',
    );
    return false;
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
