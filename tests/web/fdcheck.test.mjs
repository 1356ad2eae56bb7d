// The fdcheck page in a real browser: Debian's chromium, headless, opens
// build-web/fdcheck.html from disk and is driven through its fixed points
// (input[type=file], window.fdcheck, #score, #error, #rate,
// #download-cabrillo, #download-sheets). Every result, Cabrillo entry and
// sheet is compared with what the command line's fdcheck makes of the same
// files with the same cty.dat.
//
//   node --test tests/web/fdcheck.test.mjs
//
// Settings: FDCHECK_HTML (the page), FDCHECK (the command line's program),
// FDCHECK_CTY (the cty.dat built into the page), CHROMIUM (the browser,
// else chromium on PATH).

import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath, pathToFileURL} from 'node:url';
import zlib from 'node:zlib';

import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const pageFile = path.resolve(process.env.FDCHECK_HTML ?? path.join(root, 'build-web/fdcheck.html'));
const fdcheck = path.resolve(process.env.FDCHECK ?? path.join(root, 'build/fdcheck'));
const builtInCty = process.env.FDCHECK_CTY ?? '/usr/share/hamradio-files/cty.dat';
const screenshot = path.join(root, 'build-web/fdcheck.png');
const samples = path.join(root, 'samples');
const checkerFixtures = path.join(root, 'tests/fixtures/checker');

// Long enough for a slow machine to compile the page's WebAssembly and
// check the sample log; a page that hangs fails here rather than in CI's
// overall limit.
const settleMs = 60000;

let browser;
let cdp;  // the browser target's session: downloads are set there
let work;  // a temporary directory for the inputs, downloads and CLI output
const downloadsBegun = [];  // Browser.downloadWillBegin events in order
const downloadState = new Map();  // guid -> last Browser.downloadProgress state

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
      }
    }
  }
  return null;
}

// Runs the command line's fdcheck; cwd is where the log's files stand, so
// its messages name them as the page's do.
function cli(args, cwd) {
  const run = spawnSync(fdcheck, args, {cwd, encoding: 'utf8'});
  assert.equal(run.error, undefined, `cannot run ${fdcheck}`);
  return run;
}

function cliJson(logArg, cwd, cty = builtInCty) {
  const run = cli(['--json', '--cty', cty, '--', logArg], cwd);
  assert.equal(run.status, 0, `fdcheck --json ${logArg}: ${run.stderr}`);
  return JSON.parse(run.stdout);
}

function cliCabrillo(logArg, cwd) {
  const out = fs.mkdtempSync(path.join(work, 'cli-cabrillo-'));
  const file = path.join(out, 'entry.cbr');
  const run = cli(['--cty', builtInCty, '--cabrillo', file, '--', logArg], cwd);
  assert.equal(run.status, 0, `fdcheck --cabrillo ${logArg}: ${run.stderr}`);
  return fs.readFileSync(file);
}

// The files fdcheck --sheets writes, by name.
function cliSheets(logArg, cwd) {
  const out = fs.mkdtempSync(path.join(work, 'cli-sheets-'));
  const run = cli(['--cty', builtInCty, '--sheets', out, '--', logArg], cwd);
  assert.equal(run.status, 0, `fdcheck --sheets ${logArg}: ${run.stderr}`);
  return new Map(fs.readdirSync(out).sort().map(name => [name, fs.readFileSync(path.join(out, name))]));
}

const crcTable = Array.from({length: 256}, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// The entries of a ZIP file by name, read through its central directory:
// stored or deflated, each checked against its CRC-32. No ZIP64, no
// encryption, no multi-disk archives: the page's download needs none.
function readZip(zip) {
  const eocdMin = 22;
  let eocd = -1;
  for (let at = zip.length - eocdMin; at >= Math.max(0, zip.length - eocdMin - 0xffff); --at) {
    if (zip.readUInt32LE(at) === 0x06054b50) {
      eocd = at;
      break;
    }
  }
  assert.notEqual(eocd, -1, 'ZIP: no end of central directory');
  const count = zip.readUInt16LE(eocd + 10);
  let at = zip.readUInt32LE(eocd + 16);
  const entries = new Map();
  for (let i = 0; i < count; ++i) {
    assert.equal(zip.readUInt32LE(at), 0x02014b50, `ZIP: central entry ${i}`);
    const flags = zip.readUInt16LE(at + 8);
    const method = zip.readUInt16LE(at + 10);
    const crc = zip.readUInt32LE(at + 16);
    const packedSize = zip.readUInt32LE(at + 20);
    const size = zip.readUInt32LE(at + 24);
    const nameLength = zip.readUInt16LE(at + 28);
    const extraLength = zip.readUInt16LE(at + 30);
    const commentLength = zip.readUInt16LE(at + 32);
    const local = zip.readUInt32LE(at + 42);
    const name = zip.toString(flags & 0x800 ? 'utf8' : 'latin1', at + 46, at + 46 + nameLength);
    at += 46 + nameLength + extraLength + commentLength;

    assert.equal(zip.readUInt32LE(local), 0x04034b50, `ZIP: local header of ${name}`);
    assert.equal(flags & 1, 0, `ZIP: ${name} is encrypted`);
    const start = local + 30 + zip.readUInt16LE(local + 26) + zip.readUInt16LE(local + 28);
    const packed = zip.subarray(start, start + packedSize);
    let data;
    if (method === 0) {
      data = Buffer.from(packed);
    } else {
      assert.equal(method, 8, `ZIP: ${name} uses method ${method}`);
      data = zlib.inflateRawSync(packed);
    }
    assert.equal(data.length, size, `ZIP: size of ${name}`);
    assert.equal(crc32(data), crc, `ZIP: CRC-32 of ${name}`);
    assert.ok(!entries.has(name), `ZIP: ${name} twice`);
    entries.set(name, data);
  }
  return entries;
}

async function waitFor(what, condition, ms = settleMs) {
  const end = Date.now() + ms;
  while (!condition()) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise(resolve => setTimeout(resolve, 20));
  }
}

// A fresh browser context and page with the page loaded from disk. Every
// request is recorded and anything but file:, data: and blob: is refused,
// so a page that reaches for a network fails in check() and sends nothing.
async function openPage() {
  const context = await browser.createBrowserContext();
  const downloads = fs.mkdtempSync(path.join(work, 'downloads-'));
  await cdp.send('Browser.setDownloadBehavior', {
    behavior: 'allowAndName',
    browserContextId: context.id,
    downloadPath: downloads,
    eventsEnabled: true,
  });
  const page = await context.newPage();
  await page.setViewport({width: 1280, height: 1000});
  const session = {context, page, downloads, requests: [], sockets: [], errors: []};
  page.on('pageerror', error => session.errors.push(String(error)));
  await page.setRequestInterception(true);
  page.on('request', request => {
    const url = request.url();
    session.requests.push(url);
    if (/^(file|data|blob):/.test(url)) {
      request.continue();
    } else {
      request.abort('blockedbyclient');
    }
  });
  // Sockets are not requests; the page's and each worker's own are watched.
  const watchSockets = async client => {
    client.on('Network.webSocketCreated', event => session.sockets.push(event.url));
    await client.send('Network.enable');
  };
  page.on('workercreated', worker => watchSockets(worker.client).catch(() => {}));
  await watchSockets(await page.createCDPSession());

  await page.goto(pathToFileURL(pageFile).href, {waitUntil: 'load'});
  await page.waitForFunction(() => typeof window.fdcheck === 'object' && window.fdcheck !== null,
                             {timeout: settleMs});
  // Seen at the end of each change event of the file chooser, after the
  // page's own handlers: what the page shows while the new files are read.
  await page.evaluate(() => {
    window.__seenAtChange = [];
    window.addEventListener('change', () => {
      const score = document.querySelector('#score');
      window.__seenAtChange.push({
        state: window.fdcheck.state,
        result: window.fdcheck.result,
        error: window.fdcheck.error,
        scoreShown: score !== null && score.checkVisibility() ? score.textContent : '',
      });
    });
  });
  return session;
}

// What a page did besides its result: no request to a network, no socket,
// no uncaught error.
function checkQuiet(session) {
  const foreign = session.requests.filter(url => !/^(file|data|blob):/.test(url));
  assert.deepEqual(foreign, [], 'the page asked a network');
  assert.deepEqual(session.sockets, [], 'the page opened a WebSocket');
  assert.ok(session.requests.includes(pathToFileURL(pageFile).href), 'the page was not seen loading');
  assert.deepEqual(session.errors, [], 'uncaught errors in the page');
}

async function closePage(session) {
  await session.context.close();
}

// Gives the files to the file chooser and waits for the check to end;
// returns what the page showed at the change event and at the end.
async function load(session, files) {
  const {page} = session;
  const seenBefore = await page.evaluate(() => window.__seenAtChange.length);
  const input = await page.$('input[type=file]');
  assert.ok(input, 'no input[type=file]');
  await input.uploadFile(...files);
  await page.waitForFunction(n => window.__seenAtChange.length > n, {timeout: settleMs}, seenBefore);
  await page.waitForFunction(() => ['done', 'error'].includes(window.fdcheck.state), {timeout: settleMs});
  return page.evaluate(() => {
    const text = selector => {
      const element = document.querySelector(selector);
      return element !== null && element.checkVisibility() ? element.textContent : '';
    };
    return {
      atChange: window.__seenAtChange[window.__seenAtChange.length - 1],
      state: window.fdcheck.state,
      result: window.fdcheck.result,
      error: window.fdcheck.error,
      score: text('#score'),
      errorShown: text('#error'),
      chart: document.querySelector('#rate svg, #rate canvas') !== null,
    };
  });
}

function digits(text) {
  return text.replace(/\D/g, '');
}

// While a check runs the page shows nothing of an earlier one.
function checkWorkingAtChange(seen, earlierScore, name) {
  assert.equal(seen.state, 'working', `${name}: state at the change event`);
  assert.equal(seen.result, null, `${name}: result while working`);
  assert.equal(seen.error, null, `${name}: error while working`);
  if (earlierScore !== undefined) {
    assert.ok(!digits(seen.scoreShown).includes(String(earlierScore)),
              `${name}: #score still shows ${earlierScore} while working: ${seen.scoreShown}`);
  }
}

// Clicks a download button and returns the file the browser saved.
async function download(session, selector) {
  const begun = downloadsBegun.length;
  await session.page.click(selector);
  await waitFor(`the download of ${selector}`, () => downloadsBegun.length > begun);
  const {guid, suggestedFilename} = downloadsBegun[begun];
  await waitFor(`the download of ${selector} to finish`, () => {
    const state = downloadState.get(guid);
    if (state === 'canceled') throw new Error(`the download of ${selector} was canceled`);
    return state === 'completed';
  });
  return {name: suggestedFilename, bytes: fs.readFileSync(path.join(session.downloads, guid))};
}

// A download is named after the entry's call and year.
function checkDownloadName(name, expected, what) {
  const call = expected.call.split('/').filter(part => part.length > 1)[0] ?? expected.call;
  assert.ok(name.toUpperCase().includes(call.toUpperCase()), `${what} ${name} does not name ${call}`);
  assert.ok(name.includes(String(expected.year)), `${what} ${name} does not name ${expected.year}`);
}

function copyAs(from, dir, name) {
  fs.mkdirSync(dir, {recursive: true});
  const to = path.join(dir, name);
  fs.copyFileSync(from, to);
  return to;
}

before(async () => {
  assert.ok(fs.existsSync(pageFile), `${pageFile} is missing: run scripts/build-web`);
  assert.ok(fs.existsSync(fdcheck), `${fdcheck} is missing: build the command line first`);
  assert.ok(fs.existsSync(builtInCty), `${builtInCty} is missing: install hamradio-files`);
  const executablePath = findChromium();
  assert.ok(executablePath, 'no chromium on PATH and no CHROMIUM set');

  work = fs.mkdtempSync(path.join(os.tmpdir(), 'fdcheck-web-'));
  const profile = fs.mkdtempSync(path.join(work, 'profile-'));
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
  ];
  // Chromium's sandbox refuses to start as root; as anyone else it stays on.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({executablePath, headless: true, userDataDir: profile, args});
  cdp = await browser.target().createCDPSession();
  cdp.on('Browser.downloadWillBegin', event => downloadsBegun.push(event));
  cdp.on('Browser.downloadProgress', event => downloadState.set(event.guid, event.state));
});

after(async () => {
  await browser?.close();
  if (work) fs.rmSync(work, {recursive: true, force: true});
});

// Each log as a user gives it: the files to choose, and the log argument and
// directory of the command line for the same log.
function logCases() {
  const ctCw = path.join(work, 'ct-cw');
  const ctPh = path.join(work, 'ct-ph');
  return [
    {name: 'the sample ADIF log', files: [path.join(samples, 'log-CW.adi')], cwd: samples, arg: 'log-CW.adi'},
    {
      name: 'the sample CT contest',
      files: [copyAs(path.join(samples, 'listing-CW.ALL'), ctCw, 'FDCW26.ALL'),
              copyAs(path.join(samples, 'binlog-CW.BIN'), ctCw, 'FDCW26.BIN')],
      cwd: ctCw, arg: '.', screenshot: true,
    },
    {
      name: 'the phone sample as a CT contest in lower case',
      files: [copyAs(path.join(samples, 'binlog-PH.BIN'), ctPh, 'fdph26.bin'),
              copyAs(path.join(samples, 'listing-PH.ALL'), ctPh, 'fdph26.all')],
      cwd: ctPh, arg: '.',
    },
    {name: 'a fixed station\'s Cabrillo log', files: [path.join(checkerFixtures, 'worked-fixed.log')],
     cwd: checkerFixtures, arg: 'worked-fixed.log'},
    {name: 'a portable station\'s Cabrillo log', files: [path.join(checkerFixtures, 'worked-portable.log')],
     cwd: checkerFixtures, arg: 'worked-portable.log'},
  ];
}

test('each log gives the command line\'s result, Cabrillo entry and sheets', async t => {
  for (const c of logCases()) {
    await t.test(c.name, async () => {
      const expected = cliJson(c.arg, c.cwd);
      const session = await openPage();
      try {
        const shown = await load(session, c.files);
        checkWorkingAtChange(shown.atChange, undefined, c.name);
        assert.equal(shown.state, 'done', `${c.name}: state, error ${shown.error}`);
        assert.equal(shown.error, null, `${c.name}: error`);
        assert.deepEqual(shown.result, expected, `${c.name}: result`);
        assert.ok(digits(shown.score).includes(String(expected.score)),
                  `${c.name}: #score shows no ${expected.score}: ${shown.score}`);
        assert.equal(shown.errorShown.trim(), '', `${c.name}: #error`);
        assert.ok(shown.chart, `${c.name}: no svg or canvas in #rate`);
        if (c.screenshot) {
          fs.mkdirSync(path.dirname(screenshot), {recursive: true});
          await session.page.screenshot({path: screenshot, fullPage: true});
        }

        const cabrillo = await download(session, '#download-cabrillo');
        checkDownloadName(cabrillo.name, expected, `${c.name}: the Cabrillo download`);
        assert.ok(cabrillo.bytes.equals(cliCabrillo(c.arg, c.cwd)),
                  `${c.name}: the Cabrillo download differs from fdcheck --cabrillo`);

        const sheets = await download(session, '#download-sheets');
        checkDownloadName(sheets.name, expected, `${c.name}: the sheets' download`);
        assert.match(sheets.name, /\.zip$/i, `${c.name}: the sheets' download`);
        const entries = readZip(sheets.bytes);
        const wanted = cliSheets(c.arg, c.cwd);
        assert.deepEqual([...entries.keys()].sort(), [...wanted.keys()], `${c.name}: the ZIP's files`);
        for (const [name, bytes] of wanted) {
          assert.ok(entries.get(name).equals(bytes), `${c.name}: ${name} in the ZIP differs from fdcheck --sheets`);
        }
        checkQuiet(session);
      } finally {
        await closePage(session);
      }
    });
  }
});

test('a cty.dat given with the log is the one the page uses', async () => {
  // The fixture's countries with the United States moved to Europe: the
  // two QSOs with K stations then score as European ones.
  const dir = path.join(work, 'own-cty');
  fs.mkdirSync(dir);
  const own = fs.readFileSync(path.join(checkerFixtures, 'cty.dat'), 'latin1')
                  .replace(/^(United States:.*?)NA:/m, '$1EU:');
  fs.writeFileSync(path.join(dir, 'CTY.DAT'), own, 'latin1');
  const log = copyAs(path.join(checkerFixtures, 'worked-portable.log'), dir, 'worked-portable.log');
  const expected = cliJson('worked-portable.log', dir, 'CTY.DAT');
  assert.notDeepEqual(expected, cliJson('worked-portable.log', dir), 'the own cty.dat changes nothing');

  const session = await openPage();
  try {
    const shown = await load(session, [log, path.join(dir, 'CTY.DAT')]);
    assert.equal(shown.state, 'done', `state, error ${shown.error}`);
    assert.deepEqual(shown.result, expected);
    checkQuiet(session);
  } finally {
    await closePage(session);
  }
});

test('a file that is no log shows the command line\'s message, and no file shows an earlier result',
     async () => {
  const dir = path.join(work, 'sequence');
  const first = copyAs(path.join(checkerFixtures, 'worked-fixed.log'), dir, 'worked-fixed.log');
  const third = copyAs(path.join(checkerFixtures, 'worked-portable.log'), dir, 'worked-portable.log');
  const noLog = path.join(dir, 'notes.txt');
  fs.writeFileSync(noLog, 'Field Day 2026: take the long wire and the spare battery.\n');
  const refused = cli(['--json', '--cty', builtInCty, 'notes.txt'], dir);
  assert.equal(refused.status, 1, 'fdcheck takes notes.txt');
  const message = refused.stderr.trim().split('\n').map(line => line.replace(/^fdcheck: /, ''));

  const session = await openPage();
  try {
    const firstExpected = cliJson('worked-fixed.log', dir);
    const one = await load(session, [first]);
    assert.equal(one.state, 'done', `first log: error ${one.error}`);
    assert.deepEqual(one.result, firstExpected, 'first log');

    const two = await load(session, [noLog]);
    checkWorkingAtChange(two.atChange, firstExpected.score, 'the file that is no log');
    assert.equal(two.state, 'error');
    assert.equal(two.result, null, 'result after the refusal');
    for (const line of message) {
      assert.ok(typeof two.error === 'string' && two.error.includes(line),
                `window.fdcheck.error ${JSON.stringify(two.error)} lacks ${JSON.stringify(line)}`);
      assert.ok(two.errorShown.includes(line), `#error ${JSON.stringify(two.errorShown)} lacks ${JSON.stringify(line)}`);
    }
    assert.ok(!digits(two.score).includes(String(firstExpected.score)),
              `#score still shows the first log's ${firstExpected.score}: ${two.score}`);

    const thirdExpected = cliJson('worked-portable.log', dir);
    const three = await load(session, [third]);
    checkWorkingAtChange(three.atChange, undefined, 'the log after the refusal');
    assert.equal(three.state, 'done', `log after the refusal: error ${three.error}`);
    assert.equal(three.error, null);
    assert.deepEqual(three.result, thirdExpected, 'log after the refusal');
    assert.equal(three.errorShown.trim(), '', '#error after a good log');
    assert.ok(digits(three.score).includes(String(thirdExpected.score)), `#score: ${three.score}`);
    checkQuiet(session);
  } finally {
    await closePage(session);
  }
});

test('a log named like an option is a log, and a file over fdcheck\'s limit is refused unread', async t => {
  const dir = path.join(work, 'names');
  const session = await openPage();
  try {
    for (const name of ['--help', '--version', '-x.log']) {
      await t.test(name, async () => {
        const log = copyAs(path.join(checkerFixtures, 'worked-fixed.log'), dir, name);
        const shown = await load(session, [log]);
        assert.equal(shown.state, 'done', `${name}: state, error ${shown.error}`);
        assert.deepEqual(shown.result, cliJson(name, dir), name);
      });
    }
    // Sparse files: the page must refuse them from their size, as the
    // command line does, not read them.
    const cases = [
      {files: [['big.log', 256 * 2 ** 20 + 1]], args: ['big.log']},
      {files: [['worked-fixed.log', 0], ['CTY.DAT', 16 * 2 ** 20 + 1]],
       args: ['--cty', 'CTY.DAT', 'worked-fixed.log']},
    ];
    for (const c of cases) {
      await t.test(c.args.join(' '), async () => {
        const paths = c.files.map(([name, size]) => {
          const file = path.join(dir, name);
          if (size === 0) {
            fs.copyFileSync(path.join(checkerFixtures, name), file);
          } else {
            fs.writeFileSync(file, '');
            fs.truncateSync(file, size);
          }
          return file;
        });
        const refused = cli(c.args, dir);
        assert.equal(refused.status, 1, `fdcheck takes ${c.args.join(' ')}`);
        const shown = await load(session, paths);
        assert.equal(shown.state, 'error');
        assert.equal(shown.error, refused.stderr.trim());
        assert.ok(shown.errorShown.includes(refused.stderr.trim().replace(/^fdcheck: /, '')),
                  `#error ${JSON.stringify(shown.errorShown)}`);
      });
    }
    checkQuiet(session);
  } finally {
    await closePage(session);
  }
});
