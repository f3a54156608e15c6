// Figures of question packs in the page, in headless Chromium served from 127.0.0.1: how long the
// page takes from a dropped file (or a change in the editor) to its verdict for the largest packs
// and for the example pack, and the longest task on the page's main thread meanwhile (the pack is read in slices between
// the page's other tasks, so this is how long the page stands still at most).
// Usage: node bench/web_pack_figures.mjs build-web/dist  (after `make web`)
import { readFileSync } from 'node:fs';
import { openTitle } from '../tests/web/browser.mjs';

const dist = process.argv[2] || 'build-web/dist';
const RUNS = 5;

const { page, close } = await openTitle(dist);

// In the page: drops a pack made by `make(limit)` RUNS times; the milliseconds from the drop to
// the verdict (the line on the questions in use, or the problem list), and what it said.
const measure = (makeSource) =>
  page.evaluate(
    async ([source, runs]) => {
      const make = new Function('limit', source);
      const text = make(4 * 1024 * 1024);
      const file = new File([text], 'figures.txt', { type: 'text/plain' });
      const inUse = document.getElementById('questions-in-use');
      const panel = document.getElementById('pack-problems');
      const times = [];
      const longest = [];
      let verdict = '';
      // Chromium reports every task over 50 ms; a run with none has a longest task under 50 ms.
      let tasks = [];
      const observer = new PerformanceObserver((list) => tasks.push(...list.getEntries()));
      observer.observe({ type: 'longtask' });
      // The task that made the pack is reported after it ends: it is not the page's.
      await new Promise((resolve) => setTimeout(resolve, 100));
      for (let run = 0; run < runs; ++run) {
        inUse.textContent = '';
        panel.hidden = true;
        const data = new DataTransfer();
        data.items.add(file);
        tasks = [];
        const start = performance.now();
        document.body.dispatchEvent(new DragEvent('drop', { bubbles: true, dataTransfer: data }));
        while (inUse.textContent === '' && panel.hidden) {
          await new Promise((resolve) => setTimeout(resolve, 1));
        }
        times.push(performance.now() - start);
        await new Promise((resolve) => setTimeout(resolve, 100)); // the last tasks reported
        longest.push(Math.max(0, ...tasks.map((task) => task.duration)));
        verdict = panel.hidden
          ? inUse.textContent
          : document.getElementById('pack-problems-title').textContent;
      }
      observer.disconnect();
      times.sort((a, b) => a - b);
      return {
        median: times[Math.floor(runs / 2)],
        max: times.at(-1),
        longestTask: Math.max(...longest),
        bytes: text.length,
        verdict,
      };
    },
    [makeSource, RUNS],
  );

// In the page: puts the pack made by `make()` in the editor RUNS times (with a change each time,
// so each is checked anew); the milliseconds from the change to the check's verdict, the longest
// task meanwhile (the editor's own wait before it checks included) and the verdict. Its floor:
// the longest task of a frame of the page beside that text with nothing checked (a change of a
// line outside the editor), RUNS times.
const measureCheck = (makeSource) =>
  page.evaluate(
    async ([source, runs]) => {
      const text = new Function('limit', source)(4 * 1024 * 1024);
      document.getElementById('write-questions').click();
      const editor = document.getElementById('editor-text');
      const status = document.getElementById('editor-status');
      const times = [];
      const longest = [];
      let tasks = [];
      const observer = new PerformanceObserver((list) => tasks.push(...list.getEntries()));
      observer.observe({ type: 'longtask' });
      await new Promise((resolve) => setTimeout(resolve, 100));
      for (let run = 0; run < runs; ++run) {
        // The text area lays out the text it is given in a task of the browser's own, as it
        // would a pasted one: that comes before the figure.
        editor.value = `${text}\n# run ${run}\n`;
        status.textContent = ''; // its frame comes before the figure too
        await new Promise((resolve) => setTimeout(resolve, 200));
        tasks = [];
        const start = performance.now();
        editor.dispatchEvent(new Event('input', { bubbles: true }));
        while (status.textContent === '') {
          await new Promise((resolve) => setTimeout(resolve, 1));
        }
        times.push(performance.now() - start);
        await new Promise((resolve) => setTimeout(resolve, 100)); // the last tasks reported
        longest.push(Math.max(0, ...tasks.map((task) => task.duration)));
      }
      const line = document.getElementById('questions-in-use');
      const kept = line.textContent;
      tasks = [];
      for (let run = 0; run < runs; ++run) {
        line.textContent = `${kept} ${run}`;
        await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 100)));
      }
      line.textContent = kept;
      const floorTask = Math.max(0, ...tasks.map((task) => task.duration));
      observer.disconnect();
      times.sort((a, b) => a - b);
      return {
        median: times[Math.floor(runs / 2)],
        max: times.at(-1),
        longestTask: Math.max(...longest),
        floorTask,
        bytes: text.length,
        verdict: status.textContent,
      };
    },
    [makeSource, RUNS],
  );

const example = readFileSync(new URL('../data/packs/chess.txt', import.meta.url), 'utf8');
const packs = {
  'the example pack, chess.txt': `return ${JSON.stringify(example)};`,
  'the most questions (10,000), long texts, three answers each': `
    let text = '';
    for (let i = 0; i < 10000; ++i) {
      text += 'Question ' + i + ' of a large pack, which asks a long thing to use up its room ' +
          'on the rows of the screen, and asks it well?\\n= ANSWER NUMBER ' + i +
          '\\n= SECOND ' + i + '\\n= THIRD ' + i + '\\n\\n';
    }
    return text;`,
  'a pack at the size limit whose every question is wrong (the first 1,000 problems listed)': `
    let text = '';
    for (let i = 0; text.length < limit - 40; ++i) text += 'Q' + i + '?\\n= THE ' + i + '\\n\\n';
    return text;`,
  'one line of 4 MiB': `return '#' + 'x'.repeat(limit - 20) + '\\nWhy?\\n= BECAUSE\\n';`,
  'a question line of 4 MiB': `return 'Why ' + 'x'.repeat(limit - 20) + '?\\n= BECAUSE\\n';`,
  'an answer line of 4 MiB': `return 'Why?\\n= ' + 'x'.repeat(limit - 20) + '\\n';`,
  'a question line of 4 MiB of accented letters, each a letter and its mark': `
    return 'Why ' + 'e\\u0301'.repeat((limit - 20) / 3) + '?\\n= BECAUSE\\n';`,
  '100,000 questions (refused at the one past 10,000)': `
    let text = '';
    for (let i = 0; i < 100000; ++i) text += 'Q' + i + '?\\n= X\\n\\n';
    return text;`,
};
const checked = {
  "the editor's check of the most questions (10,000), notes looked for":
    packs['the most questions (10,000), long texts, three answers each'],
};
const cases = [
  ...Object.entries(packs).map(([name, source]) => [name, source, measure]),
  ...Object.entries(checked).map(([name, source]) => [name, source, measureCheck]),
];
for (const [name, source, measured] of cases) {
  const { median, max, longestTask, floorTask, bytes, verdict } = await measured(source);
  const shown = (duration) => (duration === 0 ? 'none over 50 ms' : `${duration.toFixed(0)} ms`);
  const floor =
    floorTask === undefined ? '' : ` (a frame beside it, nothing checked: ${shown(floorTask)})`;
  console.log(
    `${name} (${(bytes / 1024).toFixed(0)} KiB): median ${median.toFixed(0)} ms, ` +
      `max ${max.toFixed(0)} ms over ${RUNS} runs, longest task ${shown(longestTask)}${floor}; ` +
      `"${verdict}"`,
  );
}
await close();
