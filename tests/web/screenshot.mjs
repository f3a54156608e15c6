// The README's picture of the page: the first question, in a 1440x1100 window (scale 2).
// Usage: node tests/web/screenshot.mjs build-web/dist docs/page.png
import { serve, launch, waitForText } from './browser.mjs';

const [dist = 'build-web/dist', output = 'docs/page.png'] = process.argv.slice(2);
const server = await serve(dist);
const browser = await launch();
const page = await browser.newPage({ viewport: { width: 1440, height: 1100 } });
await page.goto(server.url);
await waitForText(page, 'Press a key to continue...', 20000);
await page.keyboard.press('Space');
await page.waitForFunction(
  () =>
    /^\s*B {2}\S/m.test(document.getElementById('screen-text').textContent) ||
    document.getElementById('screen-text').textContent.includes('\u00AB'),
  null,
  { timeout: 20000 },
);
await page.waitForTimeout(1500);
await page.locator('#help').focus(); // shows a button's focus ring
await page.screenshot({ path: output });
await browser.close();
await server.close();
