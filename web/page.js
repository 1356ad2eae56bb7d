// The page: hands the chosen files to the worker, which runs fdcheck on
// them, and shows what fdcheck gives back. Everything shown is fdcheck's
// output: the result is its --json, the entry and the forms the files of
// --cabrillo and --sheets; nothing of a result is worked out here.
//
// window.fdcheck is what other tools read: {state, result, error} with state
// "idle" before the first log, "working" while a check runs (result and
// error null), "done" (result the object fdcheck --json prints) or "error"
// (error the line fdcheck printed when it refused, or the page's own when
// the files hold no log).
"use strict";

const kEntryPath = "/out/entry.cbr";
const kSheetsPath = "/out/sheets";
const kHeaderPath = "/entry/header.txt";
const kOperatorClasses = ["SINGLE-OP", "MULTI-OP", "CHECKLOG"];
const kPowerClasses = ["QRP", "LOW", "HIGH"];
const $ = (id) => document.getElementById(id);

window.fdcheck = {state: "idle", result: null, error: null};

let texts = kTexts.en;
let glyphs = null;
let builtInVersion = "";
// The check shown: {files, logArg, ctyArgs, ctyName, result, cabrillo,
// sheets: [{name, bytes}], prefilled: {tag: value}}; null when none is.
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
const isCty = (name) => name.toLowerCase() === "cty.dat";

// fdcheck's arguments for the files, or {error} when they hold no single
// log. A CT contest is the working directory itself.
function logArguments(files) {
  const cty = files.find((f) => isCty(f.name));
  const ct = files.filter((f) => isCtFile(f.name));
  const logs = files.filter((f) => !isCty(f.name) && !isCtFile(f.name));
  const ctyArgs = cty ? ["--cty", cty.name] : [];
  const names = [...logs.map((f) => f.name), ...(ct.length ? [ct.map((f) => f.name).join(" + ")] : [])];
  if (names.length === 0) return {error: texts.noLog};
  if (names.length > 1) return {error: texts.severalLogs(names.join(", "))};
  return {logArg: ct.length ? "." : logs[0].name, ctyArgs, cty};
}

function setState(state, result, error) {
  window.fdcheck = {state, result, error};
}

// The largest files fdcheck reads: a cty.dat of 16 MiB, a log, listing or
// binary log of 256 MiB. A larger one is refused from its size, in
// fdcheck's words, before the page reads it.
const kMiB = 1 << 20;
const mostBytes = (name) => (isCty(name) ? 16 : 256) * kMiB;

// fdcheck's message for the first file over its limit, or "".
function tooLarge(fileList) {
  const big = [...fileList].find((f) => f.size > mostBytes(f.name));
  return big ? `fdcheck: ${big.name}: too large (over ${mostBytes(big.name) / kMiB} MiB)` : "";
}

async function checkFiles(fileList) {
  const mine = ++generation;
  shown = null;
  setState("working", null, null);
  render();
  const refused = tooLarge(fileList);
  if (refused) return fail(mine, refused);
  let files;
  try {
    files = await Promise.all([...fileList].map(async (f) =>
      ({name: f.name, bytes: new Uint8Array(await f.arrayBuffer())})));
  } catch (e) {
    return fail(mine, `${e.name}: ${e.message}`);
  }
  if (mine !== generation) return;
  const chosen = logArguments(files);
  $("cty-used").textContent = chosen.cty
    ? texts.ctyGiven(chosen.cty.name, ctyVersion(chosen.cty.bytes))
    : texts.ctyBuiltIn(builtInVersion);
  if (chosen.error) return fail(mine, chosen.error);
  $("status").textContent = texts.working(files.map((f) => f.name).join(", "));
  const began = performance.now();
  // The log's name follows "--": whatever it is called, it is no option.
  const answer = await runFdcheck(files, ["--json", "--cabrillo", kEntryPath, "--sheets", kSheetsPath,
    ...chosen.ctyArgs, "--", chosen.logArg]);
  if (mine !== generation) return;
  if (answer.status !== 0) return fail(mine, answer.stderr.trim() || `fdcheck: exit status ${answer.status}`);
  const result = JSON.parse(answer.stdout);
  const sheets = Object.keys(answer.written)
    .filter((k) => k.startsWith("sheets/"))
    .map((k) => ({name: k.slice("sheets/".length), bytes: answer.written[k]}))
    .sort(bySheetOrder);
  const cabrillo = answer.written["entry.cbr"];
  shown = {files, logArg: chosen.logArg, ctyArgs: chosen.ctyArgs, result, cabrillo, sheets,
    prefilled: headerFields(new TextDecoder().decode(cabrillo))};
  setState("done", result, null);
  render();
  $("status").textContent = texts.done(Math.round(performance.now() - began));
}

function fail(mine, message) {
  if (mine !== generation) return;
  shown = null;
  setState("error", null, message);
  render();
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

// The values of the form's tags in the written Cabrillo header: lines of one
// tag joined by line breaks.
function headerFields(cabrillo) {
  const fields = {};
  for (const c of headerControls()) fields[c.dataset.tag] = [];
  for (const line of cabrillo.split(/\r?\n/)) {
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

function fillHeaderForm() {
  const p = shown.prefilled;
  fillClasses($("f-operator"), kOperatorClasses, p["CATEGORY-OPERATOR"]);
  fillClasses($("f-power"), kPowerClasses, p["CATEGORY-POWER"]);
  for (const c of headerControls()) if (c.tagName !== "SELECT") c.value = p[c.dataset.tag];
}

// The options and --header lines of what the user changed, as the command
// line would take them; none when nothing changed.
function changedHeader() {
  const args = [];
  const lines = [];
  for (const c of headerControls()) {
    const tag = c.dataset.tag;
    const value = c.value.trim();
    if (value === shown.prefilled[tag]) continue;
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

async function downloadCabrillo() {
  if (!shown) return;
  const mine = generation;
  const changed = changedHeader();
  let bytes = shown.cabrillo;
  if (changed.args.length) {
    const extra = changed.header ? [{path: kHeaderPath, bytes: new TextEncoder().encode(changed.header)}] : [];
    const answer = await runFdcheck(shown.files, ["--json", "--cabrillo", kEntryPath, ...changed.args,
      ...shown.ctyArgs, "--", shown.logArg], extra);
    if (mine !== generation) return;
    if (answer.status !== 0) {
      showError(answer.stderr.trim());
      return;
    }
    showError("");
    bytes = answer.written["entry.cbr"];
  }
  download(bytes, entryName() + ".cbr", "text/plain");
}

function downloadSheets() {
  if (!shown) return;
  download(storedZip(shown.sheets), entryName() + "-forms.zip", "application/zip");
}

// ---- showing

// The bands of the result from 160 m to 10 m, as fdcheck prints them: an
// object parsed from JSON lists keys that are numbers in rising order.
const bandNames = (bands) => Object.keys(bands).sort((a, b) => Number(b) - Number(a));

function showError(message) {
  $("error").textContent = message;
  $("error").hidden = message === "";
}

function cell(row, text, header) {
  const c = document.createElement(header ? "th" : "td");
  if (header) c.scope = "row";
  c.textContent = text;
  row.appendChild(c);
  return c;
}

function fillQsoTable(table, list, reason) {
  const body = table.tBodies[0];
  body.replaceChildren();
  const rows = list.filter((q) => !reason || q.reason === reason);
  for (const q of rows) {
    const row = body.insertRow();
    for (const v of [q.line ?? "", q.qso, q.call, q.reason]) cell(row, String(v));
  }
  if (rows.length === 0) cell(body.insertRow(), texts.none).colSpan = 4;
}

function fillNotes(list, items) {
  list.replaceChildren();
  for (const item of items) {
    const li = document.createElement("li");
    if (typeof item !== "object" || item === null) {
      li.textContent = String(item);
    } else {
      const head = [item.line !== undefined ? `${texts.line} ${item.line}` : "", item.tag, item.reason]
        .filter((s) => s !== undefined && s !== "").join(": ");
      const rest = item.text ?? Object.entries(item)
        .filter(([k]) => !["line", "tag", "reason"].includes(k)).map(([k, v]) => `${k}: ${v}`).join(", ");
      li.textContent = head && rest ? `${head}: ${rest}` : head || rest;
    }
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
  $("score-formula").textContent = texts.scoreText(r.points, r.multipliers, "");
  $("score").textContent = String(r.score);

  drawRateChart($("rate"), bandNames(r.bands), r.hours, texts);

  const filter = $("flagged-filter");
  const reasons = [...new Set(r.flagged.map((q) => q.reason))];
  const was = filter.value;
  filter.replaceChildren(new Option(`${texts.allReasons} (${r.flagged.length})`, ""),
    ...reasons.map((why) => new Option(`${why} (${r.flagged.filter((q) => q.reason === why).length})`, why)));
  filter.value = reasons.includes(was) ? was : "";
  fillQsoTable($("flagged"), r.flagged, filter.value);
  fillQsoTable($("warnings"), r.warnings, "");
  fillNotes($("header-notes"), r.header);
  if (r.header.length === 0) fillNotes($("header-notes"), [texts.headerNone]);
  fillNotes($("log-notes"), r.log.length > 0 ? r.log : [texts.logNone]);
}

function renderSheets(sheets) {
  const list = $("sheet-list");
  list.replaceChildren();
  for (const s of sheets) {
    // Each form folds away on the screen; printing opens them all.
    const section = document.createElement("details");
    section.className = "sheet";
    const h = document.createElement("summary");
    h.textContent = s.name;
    section.appendChild(h);
    for (const page of sheetPages(s.bytes, glyphs)) {
      const pre = document.createElement("pre");
      pre.className = "sheet-page";
      pre.textContent = page;
      section.appendChild(pre);
    }
    list.appendChild(section);
  }
}

// Shows the state of window.fdcheck and the check shown, in the page's
// language; a result goes the moment another check begins.
function render() {
  const f = window.fdcheck;
  showError(f.state === "error" ? f.error : "");
  const has = shown !== null;
  for (const id of ["result", "entry-form", "sheets"]) $(id).hidden = !has;
  if (f.state !== "working") $("status").textContent = f.state === "idle" ? (glyphs ? texts.ready : texts.loading) : "";
  if (!has) {
    $("sheet-list").replaceChildren();
    $("rate").replaceChildren();
    return;
  }
  renderResult(shown.result);
  fillHeaderForm();
  renderSheets(shown.sheets);
}

function applyLanguage(language) {
  texts = kTexts[language];
  document.documentElement.lang = language;
  $("language").value = language;
  for (const e of document.querySelectorAll("[data-t]")) e.textContent = texts[e.dataset.t];
  $("cty-used").textContent = texts.ctyBuiltIn(builtInVersion);
  if (shown) {
    // The fields keep what the user typed.
    const typed = headerControls().map((c) => c.value);
    render();
    headerControls().forEach((c, i) => (c.value = typed[i]));
  } else {
    render();
  }
}

// ---- wiring

$("files").addEventListener("change", (e) => {
  if (e.target.files.length) checkFiles(e.target.files);
});
for (const type of ["dragover", "drop"]) {
  window.addEventListener(type, (e) => {
    e.preventDefault();
    if (type === "drop" && e.dataTransfer.files.length) checkFiles(e.dataTransfer.files);
  });
}
const drop = $("drop");
drop.addEventListener("dragenter", () => drop.classList.add("over"));
drop.addEventListener("dragleave", () => drop.classList.remove("over"));
window.addEventListener("drop", () => drop.classList.remove("over"));
$("flagged-filter").addEventListener("change", (e) => {
  if (shown) fillQsoTable($("flagged"), shown.result.flagged, e.target.value);
});
$("download-cabrillo").addEventListener("click", downloadCabrillo);
$("download-sheets").addEventListener("click", downloadSheets);
$("print-sheets").addEventListener("click", () => window.print());
let foldedBeforePrint = [];
window.addEventListener("beforeprint", () => {
  foldedBeforePrint = [...document.querySelectorAll("details.sheet:not([open])")];
  for (const d of foldedBeforePrint) d.open = true;
});
window.addEventListener("afterprint", () => {
  for (const d of foldedBeforePrint) d.open = false;
});
$("language").addEventListener("change", (e) => applyLanguage(e.target.value));

applyLanguage((navigator.language || "en").toLowerCase().startsWith("de") ? "de" : "en");
started.then(() => {
  if (window.fdcheck.state === "idle") $("status").textContent = texts.ready;
});
