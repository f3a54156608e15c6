// The line under the controls where the page's pack features speak: a link that could not be
// opened, files left alone, a link made by Share (shown in a field to copy by hand as well).
export class PackMessage {
  constructor(document, onLayout) {
    this.box = document.getElementById('pack-message');
    this.text = document.getElementById('pack-message-text');
    this.linkRow = document.getElementById('share-link-row');
    this.link = document.getElementById('share-link');
    this.onLayout = onLayout;
    this.link.addEventListener('focus', () => this.link.select());
  }

  // Says `message`; `link`, when given, is shown to be copied.
  say(message, link = '') {
    this.text.textContent = message;
    this.link.value = link;
    this.linkRow.hidden = link === '';
    this.box.hidden = false;
    this.onLayout();
  }

  clear() {
    if (this.box.hidden) return;
    this.box.hidden = true;
    this.onLayout();
  }
}
