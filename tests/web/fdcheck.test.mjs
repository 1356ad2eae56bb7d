// The fdcheck page in a real browser: Debian's chromium, headless, opens
// build-web/fdcheck.html from disk and is driven through its fixed points
// (input[type=file], window.fdcheck with its messages, #score, #error,
// #rate, #download-cabrillo, #download-sheets, #verdict and #problems, the
// station's fields #call, #part, #year, #station, the classes #operator and
// #power, #language). Every result, Cabrillo entry and sheet is compared
// with what the command line's fdcheck makes of the same files with the
// same cty.dat and the options the page's fields stand for.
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

// ---- the page as an entry assistant

// Hand-made logs for the cases below, written into dir.
function assistantFixtures(dir) {
  fs.mkdirSync(dir, {recursive: true});
  const write = (name, bytes) => {
    fs.writeFileSync(path.join(dir, name), bytes);
    return path.join(dir, name);
  };
  const qso = (khz, mode, date, time, n, call) =>
    `QSO: ${String(khz).padStart(5)} ${mode} ${date} ${time} DK1ABC/P      599 ${String(n).padStart(3, '0')}    ${call.padEnd(13)} 599 ${String(10 + n).padStart(3, '0')}\n`;
  return {
    dir,
    // An ADIF log that names no own station.
    noCall: write('nocall.adi',
      '<ADIF_VER:5>3.1.0<EOH>\n' +
      '<CALL:6>DL1ABC<QSO_DATE:8>20260606<TIME_ON:4>1500<FREQ:5>7.010<MODE:2>CW<RST_SENT:3>599<RST_RCVD:3>599<STX:3>001<SRX:3>011<EOR>\n' +
      '<CALL:6>OK1ABC<QSO_DATE:8>20260606<TIME_ON:4>1510<FREQ:6>14.010<MODE:2>CW<RST_SENT:3>599<RST_RCVD:3>599<STX:3>002<SRX:3>012<EOR>\n'),
    // A phone log of September that says CW in its header: the period is
    // doubted until the part is given.
    wrongPart: write('wrong-part.cbr',
      'START-OF-LOG: 3.0\nCALLSIGN: DK1ABC/P\nCATEGORY-MODE: CW\n' +
      qso(7080, 'PH', '2026-09-05', '1500', 1, 'DL1ABC') + qso(7085, 'PH', '2026-09-05', '1510', 2, 'DL2ABC') +
      qso(14200, 'PH', '2026-09-05', '1520', 3, 'OK1ABC') + 'END-OF-LOG:\n'),
    // Repeated and empty tags, two own calls and a NAME in Latin-1.
    tags: write('tags.cbr', Buffer.concat([Buffer.from(
      'START-OF-LOG: 3.0\nCONTEST: IARU-FD-R1-DARC-CW\nCALLSIGN: DK1ABC/P\nCALLSIGN: DK2ABC/P\n' +
      'CATEGORY-STATION: PORTABLE\nCLUB: One\nCLUB: Two\nCLUB: Three\nADDRESS:\nADDRESS:\n'),
      Buffer.from('NAME: J\xfcrgen M\xfcller\n', 'latin1'), Buffer.from(
      qso(7010, 'CW', '2026-06-06', '1500', 1, 'DL1ABC') + qso(14010, 'CW', '2026-06-06', '1510', 2, 'OK1ABC') +
      'END-OF-LOG:\n')])),
    clubHeader: write('club.txt', 'CLUB: Ortsverband Süd\n'),
    portable: path.join(checkerFixtures, 'worked-portable.log'),
    empty: write('empty.log', ''),
    jpeg: write('photo.jpg', Buffer.from([0xff, 0xd8, 0xff, 0xe0, 0, 0x10, 0x4a, 0x46, 0x49, 0x46, 0, 1, 1, 0, 0, 1])),
    utf16: write('wide.cbr', Buffer.concat([Buffer.from([0xff, 0xfe]),
      Buffer.from(fs.readFileSync(path.join(checkerFixtures, 'worked-portable.log'), 'latin1'), 'utf16le')])),
  };
}

// What the page shows of its verdict and messages.
function shownVerdict(page) {
  return page.evaluate(() => {
    const visible = (s) => {
      const e = document.querySelector(s);
      return e !== null && e.checkVisibility();
    };
    return {
      state: window.fdcheck.state,
      result: window.fdcheck.result,
      error: window.fdcheck.error,
      messages: window.fdcheck.messages,
      ready: document.querySelector('#verdict').dataset.ready,
      verdict: document.querySelector('#verdict-text').textContent,
      problems: [...document.querySelectorAll('#problems li')].map(li => li.dataset.code),
      problemTexts: [...document.querySelectorAll('#problems li')].map(li => li.textContent),
      errorShown: visible('#error') ? document.querySelector('#error-text').textContent : '',
      fields: ['#call', '#part', '#year', '#station'].filter(visible),
    };
  });
}

// Waits for the check that a change of a field began.
async function settled(page) {
  await page.waitForFunction(() => ['done', 'error'].includes(window.fdcheck.state), {timeout: settleMs});
}

// Types into a field and presses Enter, as a user applies it.
async function typeAndEnter(page, selector, text) {
  await page.click(selector, {clickCount: 3});
  await page.type(selector, text);
  await page.keyboard.press('Enter');
  await settled(page);
}

async function choose(page, selector, value) {
  await page.select(selector, value);
  await settled(page);
}

test('the page leads an entry to a verdict: each case its files, what a user does, and what then shows',
     async t => {
  const f = assistantFixtures(path.join(work, 'assistant'));
  const cwd = f.dir;
  const cases = [
    {
      name: 'a log without an own call: the call field, then the result for it',
      files: [f.noCall],
      first: {state: 'error', code: 'no-call', words: 'names no own call: give it in the Own call field'},
      act: page => typeAndEnter(page, '#call', 'DL0ABC/P'),
      then: {state: 'done', args: ['--call', 'DL0ABC/P', 'nocall.adi']},
    },
    {
      name: 'a period in doubt: the part given, the doubt gone',
      files: [f.wrongPart],
      first: {state: 'done', problems: ['missing-category-operator', 'missing-category-power', 'period']},
      act: page => choose(page, '#part', 'SSB'),
      then: {state: 'done', args: ['--part', 'SSB', 'wrong-part.cbr'],
             problems: ['missing-category-operator', 'missing-category-power']},
    },
    {
      name: 'the class chosen in the form: the notes gone, the entry ready',
      files: [f.portable],
      first: {state: 'done', ready: 'no', problems: ['missing-category-operator', 'missing-category-power']},
      act: async page => {
        await choose(page, '#operator', 'SINGLE-OP');
        await choose(page, '#power', 'LOW');
      },
      then: {state: 'done', ready: 'yes', problems: [],
             cabrillo: ['--operator', 'SINGLE-OP', '--power', 'LOW', path.basename(f.portable)],
             cwd: checkerFixtures},
    },
    {
      name: 'repeated and empty tags and a Latin-1 name: the unedited download is the command line\'s',
      files: [f.tags],
      first: {state: 'done', problems: ['repeated-callsign', 'missing-category-operator', 'missing-category-power'],
              cabrillo: ['tags.cbr'], classNote: true, name: 'Jürgen Müller'},
    },
    {
      name: 'a header field changed: its lines replaced, the others kept as written',
      files: [f.tags],
      first: {state: 'done', problems: ['repeated-callsign', 'missing-category-operator', 'missing-category-power']},
      act: page => typeAndEnter(page, '#f-club', 'Ortsverband Süd'),
      then: {state: 'done', cabrillo: ['--header', f.clubHeader, 'tags.cbr']},
    },
    {
      name: 'a year the check cannot take: said in the field\'s name, and the log is still there to mend',
      files: [f.portable],
      first: {state: 'done'},
      act: async page => {
        await typeAndEnter(page, '#year', '1800');
        assert.match((await shownVerdict(page)).errorShown, /The Year field under Station cannot take "1800"/);
        await typeAndEnter(page, '#year', '2026');
      },
      then: {state: 'done', args: ['--year', '2026', path.basename(f.portable)], cwd: checkerFixtures},
    },
    {name: 'two logs at once', files: [f.portable, f.tags],
     first: {state: 'error', pageCode: 'several-logs', words: 'More than one log among the files'}},
    {name: 'a country file alone', files: [copyAs(builtInCty, path.join(work, 'cty-alone'), 'cty.dat')],
     first: {state: 'error', pageCode: 'no-log', words: 'No log among the files'}},
    {name: 'an empty file', files: [f.empty], first: {state: 'error', code: 'empty', words: 'is empty'}},
    {name: 'an image', files: [f.jpeg], first: {state: 'error', code: 'binary', words: 'binary file'}},
    {name: 'a UTF-16 log', files: [f.utf16], first: {state: 'error', code: 'utf-16', words: 'save it as UTF-8'}},
    {
      name: 'a country file by its name beside the log is no second log',
      files: [f.portable, copyAs(builtInCty, path.join(work, 'cty-named'), 'CTY_WT.DAT')],
      first: {state: 'done', problems: ['missing-category-operator', 'missing-category-power']},
    },
    {
      name: 'a country file by its content beside the log is no second log',
      files: [f.portable, copyAs(builtInCty, path.join(work, 'cty-content'), 'countries.txt')],
      first: {state: 'done', problems: ['missing-category-operator', 'missing-category-power']},
    },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const session = await openPage();
      const {page} = session;
      try {
        await load(session, c.files);
        for (const [when, want] of [['first', c.first], ['then', c.then]]) {
          if (!want) continue;
          if (when === 'then') await c.act(page);
          const shown = await shownVerdict(page);
          const what = `${c.name} (${when})`;
          assert.equal(shown.state, want.state, `${what}: state, error ${shown.error}`);
          assert.deepEqual(shown.fields, ['#call', '#part', '#year', '#station'], `${what}: the station's fields`);
          if (want.code) {
            const cli = spawnSync(fdcheck, ['--json', '--cty', builtInCty, path.basename(c.files[0])],
                                  {cwd: path.dirname(c.files[0]), encoding: 'utf8'});
            assert.equal(JSON.parse(cli.stdout).error.code, want.code, `${what}: fdcheck's code`);
            assert.equal(shown.error, cli.stderr.trim(), `${what}: window.fdcheck.error`);
            assert.deepEqual(shown.messages.map(m => m.code), [want.code], `${what}: messages`);
            assert.ok(shown.errorShown.includes(want.words), `${what}: #error ${JSON.stringify(shown.errorShown)}`);
            assert.equal(shown.result, null, `${what}: result`);
            assert.equal(shown.ready, 'no', `${what}: verdict`);
          }
          if (want.pageCode) {
            assert.deepEqual(shown.messages.map(m => m.code), [want.pageCode], `${what}: messages`);
            assert.ok(shown.errorShown.includes(want.words), `${what}: #error ${JSON.stringify(shown.errorShown)}`);
            assert.equal(shown.result, null, `${what}: result`);
          }
          if (want.args) {
            const run = cli(['--json', '--cty', builtInCty, ...want.args], want.cwd ?? cwd);
            assert.equal(run.status, 0, `${what}: ${run.stderr}`);
            assert.deepEqual(shown.result, JSON.parse(run.stdout), `${what}: result`);
          }
          if (want.problems) {
            assert.deepEqual(shown.problems, want.problems, `${what}: #problems`);
            assert.deepEqual(shown.messages, shown.result.messages, `${what}: window.fdcheck.messages`);
          }
          if (want.ready) assert.equal(shown.ready, want.ready, `${what}: #verdict data-ready`);
          if (want.cabrillo) {
            const out = fs.mkdtempSync(path.join(work, 'cabrillo-'));
            const file = path.join(out, 'entry.cbr');
            const run = cli(['--cty', builtInCty, '--cabrillo', file, ...want.cabrillo], want.cwd ?? cwd);
            assert.equal(run.status, 0, `${what}: ${run.stderr}`);
            const got = await download(session, '#download-cabrillo');
            assert.ok(got.bytes.equals(fs.readFileSync(file)),
                      `${what}: the download differs from fdcheck --cabrillo:\n${got.bytes.toString('latin1')}`);
          }
          if (want.classNote) {
            // A download with a class missing says so.
            const note = await page.evaluate(() => {
              const e = document.querySelector('#download-note');
              return e.checkVisibility() ? e.textContent : '';
            });
            assert.match(note, /CATEGORY-OPERATOR, CATEGORY-POWER/, `${what}: #download-note`);
          }
          if (want.name) {
            assert.equal(await page.$eval('#f-name', e => e.value), want.name, `${what}: NAME as shown`);
          }
        }
        checkQuiet(session);
      } finally {
        await closePage(session);
      }
    });
  }
});

test('the page words the verdict and the messages in English and German', async () => {
  const session = await openPage();
  const {page} = session;
  try {
    const f = assistantFixtures(path.join(work, 'languages'));
    await load(session, [f.tags]);
    const words = {};
    for (const language of ['en', 'de']) {
      await page.select('#language', language);
      words[language] = await shownVerdict(page);
    }
    assert.match(words.en.verdict, /Not ready/);
    assert.match(words.de.verdict, /Noch nicht bereit/);
    for (const language of ['en', 'de']) {
      for (const text of words[language].problemTexts) {
        assert.doesNotMatch(text, /--\w/, `${language}: an option named: ${text}`);
      }
    }
    assert.match(words.en.problemTexts[0], /CALLSIGN on 2 lines/);
    assert.match(words.de.problemTexts[0], /CALLSIGN in 2 Zeilen/);
    assert.match(words.de.problemTexts[1], /wer funkte/);
    // The refusal as well, in the page's own words.
    await load(session, [f.noCall]);
    assert.match((await shownVerdict(page)).errorShown, /nennt kein eigenes Rufzeichen/);
    checkQuiet(session);
  } finally {
    await closePage(session);
  }
});

test('a file chosen again is read again', async () => {
  const dir = path.join(work, 'again');
  const log = copyAs(path.join(checkerFixtures, 'worked-portable.log'), dir, 'log.cbr');
  const session = await openPage();
  try {
    const first = await load(session, [log]);
    assert.equal(first.state, 'done');
    // The entrant mends the log in an editor and chooses it again.
    fs.writeFileSync(log, fs.readFileSync(log, 'latin1').replace('DL1ABC        599 013', 'DL9ABC        599 013'), 'latin1');
    const second = await load(session, [log]);
    assert.equal(second.state, 'done');
    assert.deepEqual(second.result, cliJson('log.cbr', dir));
    assert.notDeepEqual(second.result, first.result);
    checkQuiet(session);
  } finally {
    await closePage(session);
  }
});

test('on a phone-sized window the page has no sideways scrolling and the chart\'s text stays readable',
     async () => {
  const session = await openPage();
  const {page} = session;
  try {
    await page.setViewport({width: 360, height: 740});
    await load(session, [path.join(samples, 'log-CW.adi')]);
    await page.evaluate(() => new Promise(resolve => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const measured = await page.evaluate(() => {
      const svg = document.querySelector('#rate svg');
      const scale = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
      const sizes = [...svg.querySelectorAll('text')].map(t => parseFloat(getComputedStyle(t).fontSize) * scale);
      for (const d of document.querySelectorAll('details')) d.open = true;
      return {scrollWidth: document.documentElement.scrollWidth, smallest: Math.min(...sizes)};
    });
    assert.ok(measured.scrollWidth <= 360, `the page is ${measured.scrollWidth} px wide`);
    assert.ok(measured.smallest >= 11, `chart text of ${measured.smallest.toFixed(1)} px`);
    await page.screenshot({path: path.join(path.dirname(screenshot), 'fdcheck-phone.png'), fullPage: false});
    checkQuiet(session);
  } finally {
    await closePage(session);
  }
});

test('the first screen of a desktop window shows the call, the score, the verdict and the next step',
     async () => {
  const session = await openPage();
  const {page} = session;
  try {
    await page.setViewport({width: 1366, height: 768});
    await load(session, [path.join(samples, 'log-CW.adi')]);
    const expected = cliJson('log-CW.adi', samples);
    const seen = await page.evaluate(() => Object.fromEntries(
      ['#headline-call', '#score', '#verdict-text', '#problems', '#next-step', '#download-cabrillo'].map(s => {
        const e = document.querySelector(s);
        return [s, {bottom: e.getBoundingClientRect().bottom, visible: e.checkVisibility(), text: e.textContent}];
      })));
    for (const [selector, e] of Object.entries(seen)) {
      assert.ok(e.visible && e.bottom <= 768, `${selector} ends at ${e.bottom} px`);
    }
    assert.equal(seen['#headline-call'].text, expected.call);
    assert.equal(seen['#score'].text, String(expected.score));
    assert.ok(seen['#next-step'].text.includes('DL0KFD-P-CW-2026.cbr'), seen['#next-step'].text);
    await page.screenshot({path: path.join(path.dirname(screenshot), 'fdcheck-first-screen.png')});
    checkQuiet(session);
  } finally {
    await closePage(session);
  }
});

// A portable station's 100,000 QSOs, one in ten a duplicate.
function largeLog(file) {
  const lines = ['START-OF-LOG: 3.0', 'CALLSIGN: DK1ABC/P', 'CATEGORY-OPERATOR: MULTI-OP', 'CATEGORY-POWER: LOW'];
  const bands = [3550, 7010, 14010, 21010, 28010, 1810];
  for (let i = 0; i < 100000; ++i) {
    const n = i % 10 === 9 ? i - 1 : i;
    const call = `DL${n % 10}${String.fromCharCode(65 + (n / 10 | 0) % 26, 65 + (n / 260 | 0) % 26, 65 + (n / 6760 | 0) % 26)}`;
    const minute = Math.floor(i * 1440 / 100000);
    const day = minute + 900 < 1440 ? '06' : '07';
    const hhmm = (minute + 900) % 1440;
    const time = `${String(hhmm / 60 | 0).padStart(2, '0')}${String(hhmm % 60).padStart(2, '0')}`;
    lines.push(`QSO: ${String(bands[(n / 17576 | 0) % 6]).padStart(5)} CW 2026-06-${day} ${time} DK1ABC/P 599 ${i % 10000} ${call} 599 ${i % 10000}`);
  }
  lines.push('END-OF-LOG:');
  fs.writeFileSync(file, lines.join('\n') + '\n');
}

test('a 100,000-QSO log blocks the page for no more than 200 ms at a time', async () => {
  const dir = path.join(work, 'large');
  fs.mkdirSync(dir, {recursive: true});
  const file = path.join(dir, 'large.cbr');
  largeLog(file);
  const session = await openPage();
  const {page} = session;
  try {
    await page.evaluate(() => {
      window.__longest = 0;
      new PerformanceObserver(list => {
        for (const e of list.getEntries()) window.__longest = Math.max(window.__longest, e.duration);
      }).observe({type: 'longtask', buffered: false});
    });
    const shown = await load(session, [file]);
    assert.equal(shown.state, 'done', `error ${shown.error}`);
    assert.ok(shown.result.flagged.length >= 9000, `${shown.result.flagged.length} flagged`);
    // Every fold opened, as a user looking through them would.
    await page.evaluate(() => {
      for (const d of document.querySelectorAll('details')) d.open = true;
    });
    await new Promise(resolve => setTimeout(resolve, 500));
    const longest = await page.evaluate(() => window.__longest);
    assert.ok(longest <= 200, `a task of ${Math.round(longest)} ms`);
    checkQuiet(session);
  } finally {
    await closePage(session);
  }
});

// The pages of a sheet as fdcheck writes it: a form feed before each.
const sheetPageCount = bytes => bytes.toString('latin1').split('\f').filter(page => page.trim() !== '').length;

test('printing gives the result on at most 3 pages, then each form with something on it', async () => {
  const log = path.join(checkerFixtures, 'worked-portable.log');
  const sheets = cliSheets(path.basename(log), checkerFixtures);
  // The log has QSOs on 80, 40 and 20 m only: the summary and those forms.
  const printed = [...sheets.keys()].filter(name => /\.(SUM|80|40|20)$/.test(name));
  const formPages = printed.reduce((n, name) => n + sheetPageCount(sheets.get(name)), 0);
  const session = await openPage();
  const {page} = session;
  try {
    const shown = await load(session, [log]);
    assert.equal(shown.state, 'done');
    const forms = await page.evaluate(() => [...document.querySelectorAll('#sheet-list summary')].map(s => s.textContent));
    assert.deepEqual(forms.sort(), printed.sort(), 'the forms shown');
    const pdf = Buffer.from(await page.pdf({format: 'A4'}));
    const pages = (pdf.toString('latin1').match(/\/Type\s*\/Page[^s]/g) ?? []).length;
    assert.ok(pages - formPages >= 1 && pages - formPages <= 3,
              `${pages} pages printed for ${formPages} pages of forms`);
    checkQuiet(session);
  } finally {
    await closePage(session);
  }
});

// Drops paths on the page as a file manager would, and waits for the answer.
async function dropPaths(page, paths) {
  const cdp = await page.createCDPSession();
  const data = {items: [], files: paths, dragOperationsMask: 1};
  for (const type of ['dragEnter', 'dragOver', 'drop']) {
    await cdp.send('Input.dispatchDragEvent', {type, x: 300, y: 200, data});
  }
  await page.waitForFunction(() => ['done', 'error'].includes(window.fdcheck.state), {timeout: settleMs});
  await cdp.detach();
  return shownVerdict(page);
}

test('a dropped log is checked, and a dropped CT folder gives its result or says the page cannot read it',
     async () => {
  const ct = path.join(work, 'dropped', 'FD2026');
  copyAs(path.join(samples, 'listing-CW.ALL'), ct, 'FDCW26.ALL');
  copyAs(path.join(samples, 'binlog-CW.BIN'), ct, 'FDCW26.BIN');
  const session = await openPage();
  const {page} = session;
  try {
    await page.waitForFunction(() => document.querySelector('#status').textContent !== '', {timeout: settleMs});
    const log = await dropPaths(page, [path.join(checkerFixtures, 'worked-fixed.log')]);
    assert.equal(log.state, 'done', `the dropped log: ${log.error}`);
    assert.deepEqual(log.result, cliJson('worked-fixed.log', checkerFixtures));
    const folder = await dropPaths(page, [ct]);
    if (folder.state === 'done') {
      assert.deepEqual(folder.result, cliJson('.', ct), 'the dropped folder');
    } else {
      assert.deepEqual(folder.messages.map(m => m.code), ['folder'], `the dropped folder: ${folder.error}`);
      assert.match(folder.errorShown, /FD2026 is a folder/);
    }
    checkQuiet(session);
  } finally {
    await closePage(session);
  }
});
