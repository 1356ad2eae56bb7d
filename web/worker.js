// The page's worker: runs fdcheck, compiled to WebAssembly, on files in the
// module's memory file system, so the page stays answering while a long
// log is checked. The page hands over the files and the arguments of one
// run and gets back what fdcheck printed, its exit status and the files it
// wrote; which arguments a run gets is the page's business.
//
// Layout of the memory file system:
//   /usr/share/hamradio-files/cty.dat  the page's cty.dat, where fdcheck
//                                      looks by default
//   /in        the user's files under their own names; the working
//              directory, so fdcheck's messages name them as a shell would
//   /out       what the run writes; emptied before each run

"use strict";

const kIn = "/in";
const kOut = "/out";
const kBuiltInCty = "/usr/share/hamradio-files/cty.dat";

let fdcheck = null;
let printed = null;  // the lines of the run going on: {out: [], err: []}

function removeTree(FS, path) {
  if (!FS.analyzePath(path).exists) return;
  if (FS.isDir(FS.stat(path).mode)) {
    for (const name of FS.readdir(path)) {
      if (name !== "." && name !== "..") removeTree(FS, path + "/" + name);
    }
    FS.rmdir(path);
  } else {
    FS.unlink(path);
  }
}

// Every file under path, as {relative name: bytes}.
function filesUnder(FS, path, prefix, into) {
  if (!FS.analyzePath(path).exists) return into;
  for (const name of FS.readdir(path)) {
    if (name === "." || name === "..") continue;
    const full = path + "/" + name;
    if (FS.isDir(FS.stat(full).mode)) {
      filesUnder(FS, full, prefix + name + "/", into);
    } else {
      // The module's umask leaves what fdcheck writes with no permission
      // bits at all; the page reads it as its owner would.
      FS.chmod(full, 0o644);
      into[prefix + name] = FS.readFile(full);
    }
  }
  return into;
}

// Calls fdcheckRun with args packed as its C side reads them: each argument
// in UTF-8 ended by a NUL byte.
function callFdcheck(args) {
  const encoder = new TextEncoder();
  const encoded = args.map((a) => encoder.encode(a));
  const size = encoded.reduce((n, e) => n + e.length + 1, 0);
  const packed = fdcheck._malloc(size);
  let at = packed;
  for (const e of encoded) {
    fdcheck.HEAPU8.set(e, at);
    fdcheck.HEAPU8[at + e.length] = 0;
    at += e.length + 1;
  }
  try {
    return fdcheck._fdcheckRun(packed, args.length);
  } finally {
    fdcheck._free(packed);
  }
}

// One run: files = [{name, bytes}] go into /in, extra = [{path, bytes}]
// anywhere else (a header file); gives what fdcheck printed and wrote.
function run(files, extra, args) {
  const FS = fdcheck.FS;
  FS.chdir("/");
  removeTree(FS, kIn);
  removeTree(FS, kOut);
  FS.mkdir(kIn);
  FS.mkdir(kOut);
  for (const f of files) FS.writeFile(kIn + "/" + f.name, f.bytes);
  for (const f of extra) FS.writeFile(f.path, f.bytes);
  FS.chdir(kIn);
  printed = {out: [], err: []};
  const status = callFdcheck(args);
  const lines = printed;
  printed = null;
  // Every line fdcheck prints ends with a line break, which print takes off.
  const text = (l) => (l.length ? l.join("\n") + "\n" : "");
  return {
    status,
    stdout: text(lines.out),
    stderr: text(lines.err),
    written: filesUnder(FS, kOut, "", {}),
  };
}

function start(cty) {
  createFdcheck({
    print: (line) => printed && printed.out.push(line),
    printErr: (line) => (printed ? printed.err.push(line) : console.warn(line)),
  }).then((module) => {
    fdcheck = module;
    const FS = fdcheck.FS;
    FS.mkdirTree("/usr/share/hamradio-files");
    FS.writeFile(kBuiltInCty, cty);
    FS.mkdirTree("/entry");
    const glyphs = [];
    for (let b = 0; b < 256; ++b) glyphs.push(fdcheck._fdcheckGlyph(b));
    postMessage({type: "ready", glyphs});
  });
}

onmessage = (event) => {
  const m = event.data;
  if (m.type === "start") {
    start(m.cty);
  } else if (m.type === "run") {
    let answer;
    try {
      answer = run(m.files, m.extra || [], m.args);
    } catch (e) {
      // A run that ends the module (an abort) leaves no program to ask.
      answer = {status: -1, stdout: "", stderr: String(e) + " " + e.errno + " " + e.stack, written: {}};
    }
    postMessage({type: "done", id: m.id, ...answer});
  }
};
