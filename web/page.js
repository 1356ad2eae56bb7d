// The page: hands the chosen files to the worker, which runs fdcheck on
// them, and shows what fdcheck gives back. Everything shown is fdcheck's
// output: the result is its --json, the entry and the forms the files of
// --cabrillo and --sheets; nothing of a result is worked out here.
//
// window.fdcheck is what other tools read: {state, result, error, messages}
// with state "idle" before the first log, "working" while a check runs
// (error null), "done" (result the object fdcheck --json prints, messages
// its "messages") or "error" (result null, error the line fdcheck printed
// when it refused, or the page's own when the files hold no log, and
// messages the refusal's {code, values}). Every change of a field runs the
// check again with it, so the result is always that of the entry that the
// download gives.
"use strict";

const kEntryPath = "/out/entry.cbr";
const kSheetsPath = "/out/sheets";
const kHeaderPath = "/entry/header.txt";
const kOperatorClasses = ["SINGLE-OP", "MULTI-OP", "CHECKLOG"];
const kPowerClasses = ["QRP", "LOW", "HIGH"];
const $ = (id) => document.getElementById(id);

window.fdcheck = {state: "idle", result: null, error: null, messages: []};

let texts = kTexts.en;
let glyphs = null;
let builtInVersion = "";
// The check shown: {result, cabrillo, sheets: [{name, bytes}], prefilled:
// {tag: value}}; null when none is.
let shown = null;
let generation = 0;  // counts the selections; an older answer is dropped

// ---- the worker

const worker = new Worker(URL.createObjectURL(
    new Blob([$("worker-source").textContent], {type: "text/javascript"})));
let nextRun = 0;
const waiting = new Map();
let ready;
const started = new Promise((resolve) => (ready = resolve));
worker.onmessage = (event) => {
  const m = event.data;
  if (m.type === "ready") {
    glyphs = m.glyphs;
    ready();
  } else if (m.type === "done") {
    waiting.get(m.id)(m);
    waiting.delete(m.id);
  }
};

// Runs fdcheck with args on files (in its working directory) and extra
// files at paths of their own; gives {status, stdout, stderr, written}.
async function runFdcheck(files, args, extra) {
  await started;
  const id = ++nextRun;
  return new Promise((resolve) => {
    waiting.set(id, resolve);
    worker.postMessage({type: "run", id, files, args, extra: extra || []});
  });
}

function decodeBase64(text) {
  const raw = atob(text.trim());
  const bytes = new Uint8Array(raw.length);
  for (let i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
  return bytes;
}

// The version entry "=VERyyyymmdd" that cty.dat carries, or "".
function ctyVersion(bytes) {
  const m = /=(VER\d{8})/.exec(new TextDecoder("latin1").decode(bytes));
  return m ? m[1] : "";
}

{
  const cty = decodeBase64($("cty-dat").textContent);
  builtInVersion = ctyVersion(cty);
  worker.postMessage({type: "start", cty}, [cty.buffer]);
}

// ---- the files

const isCtFile = (name) => /^fd(cw|ph)\d\d\.(all|bin)$/i.test(name);
// A country file by its name: cty.dat, or the makers' CTY_WT.DAT and
// CTY_WT_MOD.DAT; any case.
const isCtyName = (name) => /^(cty\.dat|cty_wt.*\.dat)$/i.test(name);
// A country file by its content: its first entity line, "Name: CQ: ITU:
// continent: latitude: longitude: offset: prefix:".
function looksLikeCty(bytes) {
  const head = new TextDecoder("latin1").decode(bytes.subarray(0, 512));
  return /^\s*[^:\r\n]+:\s*\d+:\s*\d+:\s*(AF|AN|AS|EU|NA|OC|SA):\s*-?[\d.]+:\s*-?[\d.]+:\s*-?[\d.]+:\s*\*?[A-Z0-9\/]+:/.test(head);
}
const isCty = (f) => isCtyName(f.name) || looksLikeCty(f.bytes);

// A message of the page's own, as fdcheck gives its refusals.
const pageMessage = (code, values) => ({code, values});

// fdcheck's arguments for the files, or {refusal} when they hold no single
// log. A CT contest is the working directory itself.
function logArguments(files) {
  const cty = files.find(isCty);
  const ct = files.filter((f) => f !== cty && isCtFile(f.name));
  const logs = files.filter((f) => f !== cty && !isCtFile(f.name) && !isCtyName(f.name));
  const ctyArgs = cty ? ["--cty", cty.name] : [];
  const names = [...logs.map((f) => f.name), ...(ct.length ? [ct.map((f) => f.name).join(" + ")] : [])];
  if (names.length === 0) return {refusal: pageMessage("no-log", {})};
  if (names.length > 1) return {refusal: pageMessage("several-logs", {files: names.join(", ")})};
  return {logArg: ct.length ? "." : logs[0].name, ctyArgs, cty};
}

function setState(state, result, error, messages) {
  window.fdcheck = {state, result, error, messages: messages || []};
}

// The largest files fdcheck reads: a cty.dat of 16 MiB, a log, listing or
// binary log of 256 MiB. A larger one is refused from its size, in
// fdcheck's words, before the page reads it.
const kMiB = 1 << 20;
const mostBytes = (name) => (isCtyName(name) ? 16 : 256) * kMiB;

// The refusal of the first file over its limit, or null.
function tooLarge(fileList) {
  const big = [...fileList].find((f) => f.size > mostBytes(f.name));
  if (!big) return null;
  const limit = mostBytes(big.name) / kMiB;
  return {line: `fdcheck: ${big.name}: too large (over ${limit} MiB)`,
    message: pageMessage("too-large", {file: big.name, limit})};
}

// The files of a dropped folder and of its folders, by their own names; a
// CT contest's folder so gives its listing and binary log.
async function folderFiles(entry) {
  const files = [];
  const walk = async (dir) => {
    const reader = dir.createReader();
    for (;;) {
      const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
      if (batch.length === 0) break;
      for (const e of batch) {
        if (e.isDirectory) await walk(e);
        else files.push(await new Promise((resolve, reject) => e.file(resolve, reject)));
      }
    }
  };
  await walk(entry);
  return files;
}

// The files of a drop: a dropped folder stands for the files in it.
async function droppedFiles(dataTransfer) {
  const entries = [...dataTransfer.items].map((i) => i.webkitGetAsEntry && i.webkitGetAsEntry());
  if (!entries.some((e) => e && e.isDirectory)) return {files: [...dataTransfer.files]};
  const files = [];
  for (const [i, e] of entries.entries()) {
    if (e && e.isDirectory) {
      try {
        files.push(...await folderFiles(e));
      } catch (error) {
        return {refusal: pageMessage("folder", {file: e.name}), line: `${e.name}: ${error.message || error}`};
      }
    } else {
      files.push(dataTransfer.files[i]);
    }
  }
  return {files};
}

// The files chosen: what the check is run on until others are chosen.
// {files, logArg, ctyArgs, cty}; null when none are.
let given = null;
// The header form's values as first shown for the files given: a field
// that still holds its value writes back the entry's own lines.
let baseline = null;

async function checkFiles(fileList) {
  const mine = ++generation;
  given = null;
  baseline = null;
  shown = null;
  for (const c of overrideControls()) c.value = "";
  setState("working", null, null);
  render();
  const refused = tooLarge(fileList);
  if (refused) return fail(mine, refused.line, refused.message);
  let files;
  try {
    files = await Promise.all([...fileList].map(async (f) =>
      ({name: f.name, bytes: new Uint8Array(await f.arrayBuffer())})));
  } catch (e) {
    // A folder handed over as a file cannot be read as one.
    const f = [...fileList].find((x) => x.size === 0 || x.type === "") || fileList[0];
    return fail(mine, `${e.name}: ${e.message}`, pageMessage("folder", {file: f ? f.name : ""}));
  }
  if (mine !== generation) return;
  const chosen = logArguments(files);
  ctyShown = chosen.cty ? {name: chosen.cty.name, version: ctyVersion(chosen.cty.bytes)} : null;
  if (chosen.refusal) return fail(mine, wordOf(chosen.refusal), chosen.refusal);
  given = {files, ...chosen};
  return runCheck();
}

const overrideControls = () => [...document.querySelectorAll("#override-form [data-option]")];

// The options of the station fields that hold something.
function overrideArgs() {
  const args = [];
  for (const c of overrideControls()) {
    const value = c.value.trim();
    if (value !== "") args.push(c.dataset.option, value);
  }
  return args;
}

let lastArgs = "";  // the arguments of the check shown or under way
let latestRun = Promise.resolve();

// Runs the check of the files given with every field as it stands now.
function runCheck() {
  if (!given) return latestRun;
  const mine = ++generation;
  const changed = baseline ? changedHeader() : {args: [], header: null};
  const args = ["--json", "--cabrillo", kEntryPath, "--sheets", kSheetsPath, ...given.ctyArgs,
    ...overrideArgs(), ...changed.args, "--", given.logArg];
  const extra = changed.header ? [{path: kHeaderPath, bytes: new TextEncoder().encode(changed.header)}] : [];
  lastArgs = JSON.stringify([args, changed.header]);
  latestRun = checkWith(mine, args, extra);
  return latestRun;
}

// Runs the check again where a field changed what it would be run with.
function fieldChanged() {
  if (!given) return;
  const changed = baseline ? changedHeader() : {args: [], header: null};
  const args = ["--json", "--cabrillo", kEntryPath, "--sheets", kSheetsPath, ...given.ctyArgs,
    ...overrideArgs(), ...changed.args, "--", given.logArg];
  if (JSON.stringify([args, changed.header]) !== lastArgs) runCheck();
}

// fdcheck's refusal on standard output under --json, or null.
function refusalOf(stdout) {
  try {
    const parsed = JSON.parse(stdout);
    return parsed && parsed.error && parsed.error.code ? parsed.error : null;
  } catch {
    return null;
  }
}

async function checkWith(mine, args, extra) {
  setState("working", null, null);
  renderVerdict();
  $("status").textContent = texts.working(given.files.map((f) => f.name).join(", "));
  const began = performance.now();
  const answer = await runFdcheck(given.files, args, extra);
  if (mine !== generation) return;
  if (answer.status !== 0) {
    const line = answer.stderr.trim() || `fdcheck: exit status ${answer.status}`;
    const refusal = refusalOf(answer.stdout) || pageMessage("unknown", {text: line.replace(/^fdcheck: /, "")});
    return fail(mine, line, refusal);
  }
  const result = JSON.parse(answer.stdout);
  const sheets = Object.keys(answer.written)
    .filter((k) => k.startsWith("sheets/"))
    .map((k) => ({name: k.slice("sheets/".length), bytes: answer.written[k]}))
    .sort(bySheetOrder);
  const cabrillo = answer.written["entry.cbr"];
  shown = {result, cabrillo, sheets, prefilled: headerFields(cabrillo)};
  setState("done", result, null, result.messages);
  render();
  $("status").textContent = texts.done(Math.round(performance.now() - began));
}

function fail(mine, line, message) {
  if (mine !== generation) return;
  shown = null;
  setState("error", null, line, [message]);
  render();
  if (["no-call", "not-a-call"].includes(message.code)) $("call").focus();
}

// The band forms from the longest band to the shortest, then the summary.
function bySheetOrder(a, b) {
  const rank = (s) => {
    const n = Number(s.name.slice(s.name.lastIndexOf(".") + 1));
    return Number.isNaN(n) ? -1 : n;
  };
  return rank(b) - rank(a);
}

// ---- the entry's header

const headerControls = () => [...document.querySelectorAll("#header-form [data-tag]")];

// A header value's bytes as text: UTF-8 where they are valid UTF-8, else
// Latin-1, as the entry's writer took them.
function headerText(bytes) {
  try {
    return new TextDecoder("utf-8", {fatal: true}).decode(bytes);
  } catch {
    return new TextDecoder("latin1").decode(bytes);
  }
}

// The values of the form's tags in the written Cabrillo header: lines of one
// tag joined by line breaks.
function headerFields(cabrillo) {
  const fields = {};
  for (const c of headerControls()) fields[c.dataset.tag] = [];
  let from = 0;
  while (from < cabrillo.length) {
    let end = cabrillo.indexOf(0x0a, from);
    if (end < 0) end = cabrillo.length;
    const line = headerText(cabrillo.subarray(from, end)).replace(/\r$/, "");
    from = end + 1;
    if (/^QSO:/i.test(line)) break;
    const m = /^([A-Z0-9-]+):\s?(.*)$/.exec(line);
    if (m && m[1] in fields) fields[m[1]].push(m[2].trim());
  }
  return Object.fromEntries(Object.entries(fields).map(([k, v]) => [k, v.join("\n")]));
}

function fillClasses(select, words, value) {
  const options = ["", ...words];
  if (value && !words.includes(value)) options.push(value);
  select.replaceChildren(...options.map((w) => new Option(w || texts.notGiven, w)));
  select.value = value;
}

// Fills the header form from the entry as first written for the files
// given, and keeps what each field then shows as its baseline.
function fillHeaderForm(prefilled) {
  fillClasses($("operator"), kOperatorClasses, prefilled["CATEGORY-OPERATOR"]);
  fillClasses($("power"), kPowerClasses, prefilled["CATEGORY-POWER"]);
  for (const c of headerControls()) if (c.tagName !== "SELECT") c.value = prefilled[c.dataset.tag];
  baseline = Object.fromEntries(headerControls().map((c) => [c.dataset.tag, c.value]));
}

// The options and --header lines of what the user changed, as the command
// line would take them; none when nothing changed.
function changedHeader() {
  const args = [];
  const lines = [];
  for (const c of headerControls()) {
    const tag = c.dataset.tag;
    if (c.value === baseline[tag]) continue;
    const value = c.value.trim();
    if (c.tagName === "SELECT" && value !== "") {
      args.push(tag === "CATEGORY-OPERATOR" ? "--operator" : "--power", value);
      continue;
    }
    const values = value.split("\n").map((v) => v.trim()).filter((v) => v !== "");
    for (const v of values.length ? values : [""]) lines.push(`${tag}: ${v}`);
  }
  if (lines.length) args.push("--header", kHeaderPath);
  return {args, header: lines.length ? lines.join("\n") + "\n" : null};
}

function entryName() {
  const r = shown.result;
  return `${r.call.replace(/[\/\\]/g, "-")}-${r.part}-${r.year}`;
}

function download(bytes, name, type) {
  const a = document.createElement("a");
  a.href = URL.createObjectURL(new Blob([bytes], {type}));
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 10000);
}

const kClassCodes = ["missing-category-operator", "missing-category-power"];

// The entry as the fields say now: a change still being checked is waited
// for. A class still missing is said first.
async function downloadCabrillo() {
  fieldChanged();
  await latestRun;
  if (!shown) return;
  const missing = shown.result.messages.filter((m) => kClassCodes.includes(m.code)).map((m) => m.values.tag);
  $("download-note").textContent = missing.length ? texts.classMissingOnDownload(missing.join(", ")) : "";
  $("download-note").hidden = missing.length === 0;
  download(shown.cabrillo, entryName() + ".cbr", "text/plain");
}

function downloadSheets() {
  if (!shown) return;
  download(storedZip(shown.sheets), entryName() + "-forms.zip", "application/zip");
}

// The problems and the flagged QSOs as a short text, in the page's words.
function problemsText() {
  const r = shown.result;
  const lines = [`${r.call} ${r.part} ${r.year}: ${texts.scoreText(r.points, r.multipliers, r.score)}`, ""];
  const problems = problemMessages(r.messages);
  lines.push(problems.length ? texts.verdictNotReady : texts.verdictReady);
  for (const m of problems) lines.push(`- ${wordOf(m)}`);
  const qsos = r.messages.filter((m) => kQsoCodes.includes(m.code));
  if (qsos.length) lines.push("", texts.flaggedHeading + " / " + texts.warningsHeading + ":");
  for (const m of qsos) lines.push(`  ${wordOf(m)}`);
  return lines.join("\n") + "\n";
}

function downloadProblems() {
  if (!shown) return;
  download(new TextEncoder().encode(problemsText()), entryName() + "-problems.txt", "text/plain");
}

// ---- the messages

// The codes of single QSOs: they stand in the QSO lists, not among the
// problems of the entry.
const kQsoCodes = ["malformed", "outside-period", "band", "mode", "unknown-country", "duplicate", "exchange"];

const problemMessages = (messages) => messages.filter((m) => !kQsoCodes.includes(m.code));

// A message in the page's language; fdcheck's own line where the page has
// no words for its code.
function wordOf(m) {
  const table = texts.messages;
  const key = m.code in table ? m.code : m.code.startsWith("repeated-") ? "repeated" : null;
  if (key) return table[key](m.values || {});
  return (m.values && m.values.text) || m.code;
}

// Where a problem is mended.
function placeOf(code) {
  if (code === "missing-category-operator") return "operator";
  if (code === "missing-category-power") return "power";
  if (code === "period" || code === "other-contest") return "part";
  if (code === "repeated-callsign" || code === "no-call" || code === "not-a-call") return "call";
  if (code === "repeated-category-station") return "station";
  return "result";
}

// ---- showing

// The bands of the result from 160 m to 10 m, as fdcheck prints them: an
// object parsed from JSON lists keys that are numbers in rising order.
const bandNames = (bands) => Object.keys(bands).sort((a, b) => Number(b) - Number(a));

// The version date of the country file in use, as a Date, or null.
function ctyDate() {
  const v = ctyShown ? ctyShown.version : builtInVersion;
  const m = /^VER(\d{4})(\d\d)(\d\d)$/.exec(v || "");
  return m ? new Date(Date.UTC(Number(m[1]), Number(m[2]) - 1, Number(m[3]))) : null;
}

let ctyShown = null;  // {name, version} of a country file given; null for the built-in

function showError(line, message) {
  $("error").hidden = !line;
  $("error-text").textContent = message ? wordOf(message) : "";
  $("error-line").textContent = line || "";
}

function renderVerdict() {
  const f = window.fdcheck;
  const verdict = $("verdict");
  const problems = shown ? problemMessages(shown.result.messages) : [];
  const ready = shown !== null && f.state === "done" && problems.length === 0;
  verdict.dataset.ready = ready ? "yes" : "no";
  $("verdict-text").textContent = f.state === "idle" ? texts.verdictNone
    : f.state === "error" ? texts.verdictRefused
    : f.state === "working" ? texts.working(given ? given.files.map((x) => x.name).join(", ") : "")
    : ready ? texts.verdictReady : texts.verdictNotReady;
  const list = $("problems");
  list.replaceChildren(...problems.map((m) => {
    const li = document.createElement("li");
    li.dataset.code = m.code;
    const a = document.createElement("a");
    a.href = "#" + placeOf(m.code);
    a.textContent = wordOf(m);
    li.appendChild(a);
    return li;
  }));
  $("headline").hidden = !shown;
  $("next-step").hidden = !shown;
  $("next-buttons").hidden = !shown;
  if (!shown) {
    $("download-note").hidden = true;
    $("score").textContent = "";
    $("score-formula").textContent = "";
    $("headline-call").textContent = "";
  }
  const age = $("cty-age");
  age.hidden = true;
  if (shown) {
    const r = shown.result;
    $("headline-call").textContent = r.call;
    $("score-formula").textContent = texts.scoreText(r.points, r.multipliers, "");
    $("score").textContent = String(r.score);
    const name = entryName() + ".cbr";
    $("next-step").textContent = ready ? texts.nextStep(name) : texts.nextStepNotReady(name);
    const date = ctyDate();
    const contest = new Date(Date.UTC(r.year, r.part === "CW" ? 5 : 8, 1));
    if (date && contest - date > 366 * 24 * 3600 * 1000) {
      age.textContent = texts.ctyOld(ctyShown ? ctyShown.version : builtInVersion, r.year);
      age.hidden = false;
    }
  }
}

function cell(row, text, header) {
  const c = document.createElement(header ? "th" : "td");
  if (header) c.scope = "row";
  c.textContent = text;
  row.appendChild(c);
  return c;
}

// Rows drawn at a time in a group of QSOs: a long list is drawn as it is
// asked for, so no task of the page takes long.
const kRowsAtOnce = 200;
// A group longer than this starts folded.
const kOpenGroup = 20;

// The QSOs of list grouped by reason, each group a fold with its count and
// a table drawn when it is opened.
function fillQsoGroups(container, list) {
  container.replaceChildren();
  if (list.length === 0) {
    const p = document.createElement("p");
    p.textContent = texts.none;
    container.appendChild(p);
    return;
  }
  const groups = new Map();
  for (const q of list) {
    if (!groups.has(q.reason)) groups.set(q.reason, []);
    groups.get(q.reason).push(q);
  }
  for (const [reason, rows] of groups) {
    const group = document.createElement("details");
    group.className = "group";
    group.dataset.reason = reason;
    const summary = document.createElement("summary");
    summary.textContent = `${texts.reasons[reason] ?? reason} (${rows.length})`;
    group.appendChild(summary);
    let drawn = 0;
    let table = null;
    const more = document.createElement("button");
    more.type = "button";
    more.className = "more";
    const drawMore = () => {
      if (!table) {
        const box = document.createElement("div");
        box.className = "scroll";
        table = document.createElement("table");
        table.className = "qsos";
        const head = table.createTHead().insertRow();
        const columns = [texts.line, texts.time, texts.band, texts.call, texts.sent, texts.received];
        if (reason === "duplicate") columns.push(texts.repeats);
        for (const h of columns) {
          const th = document.createElement("th");
          th.scope = "col";
          th.textContent = h;
          head.appendChild(th);
        }
        table.createTBody();
        box.appendChild(table);
        group.insertBefore(box, more.isConnected ? more : null);
      }
      const body = table.tBodies[0];
      const end = Math.min(rows.length, drawn + kRowsAtOnce);
      for (; drawn < end; ++drawn) {
        const q = rows[drawn];
        const row = body.insertRow();
        const values = [q.line, q.time, q.band ? `${q.band} m` : "", q.call, q.sent, q.received];
        if (reason === "duplicate") values.push(q.repeats ?? "");
        for (const v of values) cell(row, String(v ?? ""));
      }
      more.hidden = drawn >= rows.length;
      more.textContent = texts.showMore(Math.min(kRowsAtOnce, rows.length - drawn));
    };
    more.addEventListener("click", drawMore);
    group.appendChild(more);
    more.hidden = true;
    group.addEventListener("toggle", () => {
      if (group.open && !table) drawMore();
    });
    if (rows.length <= kOpenGroup) {
      group.open = true;
      drawMore();
    }
    container.appendChild(group);
  }
}

function fillNotes(list, messages, none) {
  list.replaceChildren();
  for (const m of messages) {
    const li = document.createElement("li");
    li.dataset.code = m.code;
    li.textContent = wordOf(m);
    list.appendChild(li);
  }
  if (messages.length === 0) {
    const li = document.createElement("li");
    li.textContent = none;
    list.appendChild(li);
  }
}

function renderResult(r) {
  const entry = $("entry");
  entry.replaceChildren();
  const facts = [[texts.call, r.call], [texts.part, r.part], [texts.year, r.year],
    [texts.station, texts.stations[r.station] ?? r.station]];
  if (r.period) facts.push([texts.period, texts.periodText(r.period.start, r.period.end)]);
  for (const [k, v] of facts) {
    const dt = document.createElement("dt");
    dt.textContent = k;
    const dd = document.createElement("dd");
    dd.textContent = String(v);
    entry.append(dt, dd);
  }
  const body = $("bands").tBodies[0];
  body.replaceChildren();
  for (const band of bandNames(r.bands)) {
    const b = r.bands[band];
    const row = body.insertRow();
    cell(row, `${band} m`, true);
    for (const v of [b.qsos, b.points, b.multipliers]) cell(row, String(v));
  }
  const foot = $("bands").tFoot;
  foot.replaceChildren();
  const total = foot.insertRow();
  cell(total, texts.total, true);
  for (const v of [r.qsos, r.points, r.multipliers]) cell(total, String(v));

  drawRateChart($("rate"), bandNames(r.bands), r.hours, texts, Number(r.period.start.slice(11, 13)));
  fillQsoGroups($("flagged"), r.flagged);
  fillQsoGroups($("warnings"), r.warnings);
  // The messages give the header's notes first, then the log's.
  const problems = problemMessages(r.messages);
  fillNotes($("header-notes"), problems.slice(0, r.header.length), texts.headerNone);
  fillNotes($("log-notes"), problems.slice(r.header.length), texts.logNone);
}

// A band form is shown and printed where its band has a QSO; the summary
// always.
function formHasSomething(sheet, r) {
  const band = sheet.name.slice(sheet.name.lastIndexOf(".") + 1);
  if (!(band in r.bands)) return true;
  return r.bands[band].qsos > 0 || [...r.flagged, ...r.warnings].some((q) => q.band === band);
}

// Pages of a form drawn in one task: a form of a long log has hundreds.
const kPagesAtOnce = 40;

// Draws the pages of a form's fold once: some at a time, each batch in a
// task of its own, or all at once where asked (for printing).
function drawSheet(section, all) {
  if (!section.pagesLeft) {
    if (section.dataset.drawn) return;
    section.dataset.drawn = "yes";
    section.pagesLeft = sheetPages(section.sheetBytes, glyphs);
  }
  const batch = section.pagesLeft.splice(0, all ? section.pagesLeft.length : kPagesAtOnce);
  for (const page of batch) {
    const pre = document.createElement("pre");
    pre.className = "sheet-page";
    pre.textContent = page;
    section.appendChild(pre);
  }
  if (section.pagesLeft.length) {
    setTimeout(() => drawSheet(section, false), 0);
  } else {
    section.pagesLeft = null;
  }
}

function renderSheets(sheets, r) {
  const list = $("sheet-list");
  list.replaceChildren();
  for (const s of sheets.filter((x) => formHasSomething(x, r))) {
    // Each form folds away on the screen and is drawn when opened;
    // printing opens them all.
    const section = document.createElement("details");
    section.className = "sheet";
    section.sheetBytes = s.bytes;
    const h = document.createElement("summary");
    h.textContent = s.name;
    section.appendChild(h);
    section.addEventListener("toggle", () => section.open && drawSheet(section));
    list.appendChild(section);
  }
}

// Shows the state of window.fdcheck and the check shown, in the page's
// language; a result goes the moment another check begins.
function render() {
  const f = window.fdcheck;
  showError(f.state === "error" ? f.error : "", f.state === "error" ? f.messages[0] : null);
  const has = shown !== null;
  for (const id of ["result", "entry-form", "sheets"]) $(id).hidden = !has;
  if (f.state !== "working") $("status").textContent = f.state === "idle" ? (glyphs ? texts.ready : texts.loading) : "";
  $("cty-used").textContent = ctyShown ? texts.ctyGiven(ctyShown.name, ctyShown.version) : texts.ctyBuiltIn(builtInVersion);
  renderVerdict();
  if (!has) {
    $("sheet-list").replaceChildren();
    $("rate").replaceChildren();
    return;
  }
  if (!baseline) fillHeaderForm(shown.prefilled);
  // What the log says stands in the empty station fields.
  $("call").placeholder = shown.result.call;
  $("year").placeholder = String(shown.result.year);
  renderResult(shown.result);
  renderSheets(shown.sheets, shown.result);
}

function applyLanguage(language) {
  texts = kTexts[language];
  document.documentElement.lang = language;
  $("language").value = language;
  for (const e of document.querySelectorAll("[data-t]")) e.textContent = texts[e.dataset.t];
  const words = {"": texts.fromLog, ...texts.partWords, ...texts.stations};
  for (const o of document.querySelectorAll("#override-form option")) o.textContent = words[o.value] ?? o.value;
  // The fields keep what the user typed.
  const typed = headerControls().map((c) => c.value);
  render();
  if (shown) {
    for (const [i, c] of headerControls().entries()) {
      if (c.tagName === "SELECT") {
        for (const o of c.options) if (o.value === "") o.textContent = texts.notGiven;
      }
      c.value = typed[i];
    }
  }
}

// ---- wiring

// The chooser is emptied once its files are taken, so that the same file
// chosen again (edited meanwhile) is read again.
$("files").addEventListener("change", (e) => {
  const files = [...e.target.files];
  e.target.value = "";
  if (files.length) checkFiles(files);
});
window.addEventListener("dragover", (e) => e.preventDefault());
window.addEventListener("drop", async (e) => {
  e.preventDefault();
  if (!e.dataTransfer.files.length) return;
  const dropped = await droppedFiles(e.dataTransfer);
  if (dropped.refusal) {
    const mine = ++generation;
    given = null;
    shown = null;
    return fail(mine, dropped.line, dropped.refusal);
  }
  checkFiles(dropped.files);
});
// A field applies when it changes, and at Enter.
for (const form of [$("override-form"), $("header-form")]) {
  form.addEventListener("change", fieldChanged);
  form.addEventListener("submit", (e) => {
    e.preventDefault();
    fieldChanged();
  });
  form.addEventListener("keydown", (e) => {
    if (e.key === "Enter" && e.target.tagName === "INPUT") {
      e.preventDefault();
      fieldChanged();
    }
  });
}
const drop = $("drop");
drop.addEventListener("dragenter", () => drop.classList.add("over"));
drop.addEventListener("dragleave", () => drop.classList.remove("over"));
window.addEventListener("drop", () => drop.classList.remove("over"));
$("download-cabrillo").addEventListener("click", downloadCabrillo);
$("download-sheets").addEventListener("click", downloadSheets);
$("download-problems").addEventListener("click", downloadProblems);
$("print-sheets").addEventListener("click", () => window.print());
let foldedBeforePrint = [];
window.addEventListener("beforeprint", () => {
  foldedBeforePrint = [...document.querySelectorAll("details.sheet:not([open])")];
  for (const d of document.querySelectorAll("details.sheet")) drawSheet(d, true);
  for (const d of foldedBeforePrint) d.open = true;
});
window.addEventListener("afterprint", () => {
  for (const d of foldedBeforePrint) d.open = false;
});
$("language").addEventListener("change", (e) => applyLanguage(e.target.value));
// The chart is drawn to the width it has.
let chartWidth = 0;
new ResizeObserver(() => {
  const width = $("rate").clientWidth;
  if (shown && width !== chartWidth) {
    chartWidth = width;
    const r = shown.result;
    drawRateChart($("rate"), bandNames(r.bands), r.hours, texts, Number(r.period.start.slice(11, 13)));
  }
}).observe($("rate"));

applyLanguage((navigator.language || "en").toLowerCase().startsWith("de") ? "de" : "en");
started.then(() => {
  if (window.fdcheck.state === "idle") $("status").textContent = texts.ready;
});
