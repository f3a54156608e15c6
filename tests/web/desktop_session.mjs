// A desktop of its own for the screen-reader test: a virtual X display, a D-Bus session and the
// accessibility bus, speech-dispatcher speaking through a logging synthesiser (speech_log.sh),
// a window manager, Orca with its default settings, and Chromium on the page, its DevTools end
// reached through playwright-core. Everything lives in one temporary folder (HOME and the XDG
// folders too), and stopping ends every process the session started, found by that folder.
import { spawn, execFileSync } from 'node:child_process';
import {
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  readdirSync,
  rmSync,
  writeFileSync,
  chmodSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const HERE = path.dirname(fileURLToPath(import.meta.url));
export const DESKTOP_TOOLS = [
  'Xvfb',
  'dbus-daemon',
  'openbox',
  'orca',
  'speech-dispatcher',
  'xdotool',
  'gsettings',
];
const BUS_LAUNCHER = '/usr/libexec/at-spi-bus-launcher';
const TURN_LOCK = path.join(tmpdir(), 'quelb-orca-session.lock');
const TURN_WAIT_MS = 600000;
const SYNTH_MODULE = '/usr/lib/speech-dispatcher-modules/sd_generic';

// The tools the session needs that this machine lacks (empty when it can run).
export function missingTools() {
  const missing = DESKTOP_TOOLS.filter((tool) => {
    try {
      execFileSync('sh', ['-c', `command -v ${tool}`], { stdio: 'ignore' });
      return false;
    } catch {
      return true;
    }
  });
  for (const file of [BUS_LAUNCHER, SYNTH_MODULE]) if (!existsSync(file)) missing.push(file);
  return missing;
}

// Resolves to what `check()` gives once it is truthy, polling every `every_ms`;
// rejects after `timeout_ms` with `what` in the message.
export async function waitFor(check, what, timeout_ms = 30000, every_ms = 50) {
  const deadline = Date.now() + timeout_ms;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline)
      throw new Error(`timed out after ${timeout_ms} ms waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, every_ms));
  }
}

// One utterance of the speech log: when it began and ended (seconds since the epoch; `end` is
// null when it was cut off), and its text.
export function readSpeechLog(file) {
  if (!existsSync(file)) return [];
  const utterances = [];
  const byPid = new Map();
  for (const line of readFileSync(file, 'utf8').split('\n')) {
    const [mark, time, pid, text] = line.split('\t');
    if (mark === 'S') {
      const utterance = { start: Number(time), end: null, text: (text ?? '').trim() };
      utterances.push(utterance);
      byPid.set(pid, utterance);
    } else if (mark === 'E' && byPid.has(pid)) {
      byPid.get(pid).end = Number(time);
      byPid.delete(pid);
    }
  }
  return utterances;
}

export class DesktopSession {
  constructor() {
    this.root = mkdtempSync(path.join(tmpdir(), 'quelb-orca-'));
    this.children = [];
    this.env = null;
    this.speechLog = path.join(this.root, 'speech.log');
    this.orcaDebug = path.join(this.root, 'orca-debug.txt');
    this.browser = null;
    this.stopped = false;
  }

  folder(name, mode = 0o755) {
    const folder = path.join(this.root, name);
    mkdirSync(folder, { recursive: true, mode });
    return folder;
  }

  // Starts `command` in a process group of its own, its output into the session's folder.
  start(name, command, args, { fds = [] } = {}) {
    const out = path.join(this.root, `${name}.out`);
    const child = spawn(command, args, {
      env: this.env,
      cwd: this.root,
      detached: true,
      stdio: ['ignore', 'pipe', 'pipe', ...fds],
    });
    const chunks = [];
    const keep = (data) => {
      chunks.push(data);
      if (!this.stopped) writeFileSync(out, Buffer.concat(chunks));
    };
    child.stdout.on('data', keep);
    child.stderr.on('data', keep);
    child.on('error', (error) => keep(Buffer.from(`could not start: ${error.message}\n`)));
    child.name = name;
    this.children.push(child);
    return child;
  }

  output(name) {
    const file = path.join(this.root, `${name}.out`);
    return existsSync(file) ? readFileSync(file, 'utf8') : '';
  }

  run(command, args) {
    return execFileSync(command, args, { env: this.env, encoding: 'utf8', timeout: 30000 });
  }

  // The display, the buses, speech, a window manager and Orca, each waited for.
  async open() {
    const home = this.folder('home');
    this.env = {
      PATH: process.env.PATH,
      LANG: 'C.UTF-8',
      HOME: home,
      XDG_RUNTIME_DIR: this.folder('runtime', 0o700),
      XDG_CONFIG_HOME: this.folder('config'),
      XDG_DATA_HOME: this.folder('data'),
      XDG_CACHE_HOME: this.folder('cache'),
      XDG_STATE_HOME: this.folder('state'),
      TMPDIR: this.folder('tmp'),
      QUELB_DESKTOP_SESSION: this.root, // how stop() knows the processes of this session
      ACCESSIBILITY_ENABLED: '1',
      GTK_A11Y: 'atspi',
      NO_AT_BRIDGE: '0',
    };

    const xvfb = this.start(
      'xvfb',
      'Xvfb',
      ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp', '-noreset'],
      { fds: ['pipe'] },
    );
    let displayText = '';
    xvfb.stdio[3].on('data', (data) => {
      displayText += data;
    });
    const display = await waitFor(
      () => /\n/.test(displayText) && displayText.trim(),
      'the virtual display',
    );
    this.env.DISPLAY = `:${display}`;

    const bus = this.start(
      'dbus',
      'dbus-daemon',
      ['--session', '--nofork', '--nopidfile', '--print-address=3'],
      { fds: ['pipe'] },
    );
    let address = '';
    bus.stdio[3].on('data', (data) => {
      address += data;
    });
    this.env.DBUS_SESSION_BUS_ADDRESS = await waitFor(
      () => /\n/.test(address) && address.trim(),
      'the D-Bus session',
    );

    this.start('at-spi-bus', BUS_LAUNCHER, ['--launch-immediately']);
    await waitFor(() => {
      try {
        return this.run('dbus-send', [
          '--session',
          '--print-reply',
          '--dest=org.a11y.Bus',
          '/org/a11y/bus',
          'org.a11y.Bus.GetAddress',
        ]).includes('unix:');
      } catch {
        return false;
      }
    }, 'the accessibility bus');
    this.run('gsettings', ['set', 'org.gnome.desktop.interface', 'toolkit-accessibility', 'true']);

    this.startSpeech();
    const socket = path.join(this.env.XDG_RUNTIME_DIR, 'speech-dispatcher', 'speechd.sock');
    await waitFor(() => existsSync(socket), "speech-dispatcher's socket");
    this.start('openbox', 'openbox', ['--sm-disable']);
    await waitFor(() => {
      try {
        return this.run('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK']).includes('window id');
      } catch {
        return false;
      }
    }, 'the window manager');

    // Orca refuses to start while another Orca of this user runs (its --replace would kill every
    // one of them): sessions take turns through a lock, and a stranger's Orca is waited out.
    await this.takeTurn();
    await waitFor(() => !this.otherOrcaRuns(), 'another Orca of this user to end', TURN_WAIT_MS);
    this.start('orca', 'orca', [`--debug-file=${this.orcaDebug}`]);
    await waitFor(() => readSpeechLog(this.speechLog).length > 0, "Orca's first words", 60000);
  }

  // Holds the lock of the machine's Orca sessions until the session stops: a process of the
  // session keeps it.
  async takeTurn() {
    const holder = this.start('turn', 'flock', [
      '-x',
      TURN_LOCK,
      '-c',
      'echo taken; exec sleep 86400',
    ]);
    let said = '';
    holder.stdout.on('data', (data) => {
      said += data;
    });
    await waitFor(() => said.includes('taken'), 'the turn of this Orca session', TURN_WAIT_MS, 200);
  }

  otherOrcaRuns() {
    try {
      const mine = new Set(this.processes());
      const pids = execFileSync('pgrep', ['-u', String(process.getuid()), '-x', 'orca'], {
        encoding: 'utf8',
      });
      return pids
        .split(/\s+/)
        .filter(Boolean)
        .some((pid) => !mine.has(Number(pid)));
    } catch {
      return false; // pgrep finds none
    }
  }

  // speech-dispatcher in the foreground, its only output module the logging synthesiser.
  startSpeech() {
    const config = this.folder('speechd');
    const modules = path.join(config, 'modules');
    mkdirSync(modules, { recursive: true });
    const script = path.join(this.root, 'speech_log.sh');
    writeFileSync(script, readFileSync(path.join(HERE, 'speech_log.sh')));
    chmodSync(script, 0o755);
    writeFileSync(
      path.join(modules, 'logger.conf'),
      [
        // One run of the script for each utterance: no splitting at punctuation.
        `GenericExecuteSynth "printf %s \\'$DATA\\' | QUELB_SPEECH_LOG=${this.speechLog} ${script}"`,
        'GenericMaxChunkLength 100000',
        'GenericDelimiters "\x01"',
        'GenericLanguage "en" "en" "utf-8"',
        'AddVoice "en" "MALE1" "logger"',
        'DefaultVoice "logger"',
        '',
      ].join('\n'),
    );
    // The system's symbol tables, so punctuation is spoken as a player hears it.
    writeFileSync(
      path.join(config, 'speechd.conf'),
      [
        'LogLevel 3',
        // The synthesiser only writes the log: the sound goes to ALSA's null device.
        'AudioOutputMethod "alsa"',
        'AudioALSADevice "null"',
        `LogDir "${this.folder('speechd-log')}"`,
        'SymbolsPreproc "char"',
        ...[
          'gender-neutral.dic',
          'font-variants.dic',
          'symbols.dic',
          'emojis.dic',
          'orca.dic',
          'orca-chars.dic',
        ].map((file) => `SymbolsPreprocFile "${file}"`),
        'AddModule "logger" "sd_generic" "logger.conf"',
        'DefaultModule logger',
        'DefaultLanguage "en"',
        '',
      ].join('\n'),
    );
    this.start('speech-dispatcher', 'speech-dispatcher', [
      '--run-single',
      '--timeout',
      '0',
      '--config-dir',
      config,
    ]);
  }

  // Chromium, not headless, started on `url` (a page opened from a start page would leave the
  // focus in the address bar). Resolves to { browser, page } through DevTools.
  async openBrowser(url) {
    const profile = this.folder('chromium');
    const args = [
      `--user-data-dir=${profile}`,
      '--remote-debugging-port=0',
      '--force-renderer-accessibility',
      '--no-first-run',
      '--no-default-browser-check',
      '--password-store=basic',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--disable-features=Translate,MediaRouter',
      '--disable-gpu',
      '--start-maximized',
    ];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    this.start('chromium', 'chromium', [...args, url]);
    const portFile = path.join(profile, 'DevToolsActivePort');
    const port = await waitFor(
      () => existsSync(portFile) && readFileSync(portFile, 'utf8').split('\n')[0].trim(),
      "Chromium's DevTools port",
      60000,
    );
    const { chromium } = await import('playwright-core');
    this.browser = await chromium.connectOverCDP(`http://127.0.0.1:${port}`);
    const page = await waitFor(
      () =>
        this.browser
          .contexts()[0]
          ?.pages()
          .find((p) => p.url().startsWith(url)),
      'the page in Chromium',
    );
    return { browser: this.browser, page };
  }

  // Keys as a player presses them, through the X server's test extension.
  key(...names) {
    this.run('xdotool', ['key', '--clearmodifiers', '--delay', '80', ...names]);
  }

  type(text) {
    this.run('xdotool', ['type', '--clearmodifiers', '--delay', '150', text]);
  }

  speech() {
    return readSpeechLog(this.speechLog);
  }

  // The processes of this session: every process that carries its folder in its environment.
  processes() {
    const marker = `QUELB_DESKTOP_SESSION=${this.root}`;
    const pids = [];
    for (const entry of readdirSync('/proc')) {
      if (!/^\d+$/.test(entry) || Number(entry) === process.pid) continue;
      try {
        const environ = readFileSync(`/proc/${entry}/environ`, 'utf8').split('\0');
        if (environ.includes(marker)) pids.push(Number(entry));
      } catch {
        // gone already, or not ours to read
      }
    }
    return pids;
  }

  // Ends every process of the session and removes its folder (kept when `keep` is set).
  async stop({ keep = false } = {}) {
    try {
      await this.browser?.close();
    } catch {
      // the browser may be gone already
    }
    const signal = (sig) => {
      for (const child of [...this.children].reverse()) {
        try {
          if (child.exitCode === null && child.signalCode === null) process.kill(-child.pid, sig);
        } catch {
          // already ended
        }
      }
      for (const pid of this.processes()) {
        try {
          process.kill(pid, sig);
        } catch {
          // already ended
        }
      }
    };
    signal('SIGTERM');
    try {
      await waitFor(() => this.processes().length === 0, "the session's processes to end", 5000);
    } catch {
      signal('SIGKILL');
      await waitFor(() => this.processes().length === 0, "the session's processes to die", 5000);
    }
    this.stopped = true;
    if (!keep) rmSync(this.root, { recursive: true, force: true });
  }
}
