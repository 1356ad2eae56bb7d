// A ZIP archive of stored (uncompressed) files, enough for the seven sheets:
// local headers, the central directory and its end record, names in ASCII,
// each entry's CRC-32. The time stamp is the DOS zero date (1980-01-01), so
// the same files give the same archive.
"use strict";

const kCrcTable = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = kCrcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// files: [{name, bytes}] in the order they go in; gives the archive's bytes.
function storedZip(files) {
  const encoder = new TextEncoder();
  const locals = [];
  const centrals = [];
  let offset = 0;
  const record = (size, fill) => {
    const buffer = new Uint8Array(size);
    fill(new DataView(buffer.buffer));
    return buffer;
  };
  for (const f of files) {
    const name = encoder.encode(f.name);
    const crc = crc32(f.bytes);
    const size = f.bytes.length;
    // Fields shared by the local and the central header, from "version
    // needed" on: version 2.0, no flags, stored, time and date 0.
    const common = (v, at) => {
      v.setUint16(at, 20, true);
      v.setUint16(at + 2, 0, true);
      v.setUint16(at + 4, 0, true);
      v.setUint16(at + 6, 0, true);
      v.setUint16(at + 8, 0x21, true);  // 1980-01-01
      v.setUint32(at + 10, crc, true);
      v.setUint32(at + 14, size, true);
      v.setUint32(at + 18, size, true);
      v.setUint16(at + 22, name.length, true);
      v.setUint16(at + 24, 0, true);
    };
    const local = record(30, (v) => {
      v.setUint32(0, 0x04034b50, true);
      common(v, 4);
    });
    const central = record(46, (v) => {
      v.setUint32(0, 0x02014b50, true);
      v.setUint16(4, 20, true);  // made by: version 2.0
      common(v, 6);
      // comment length, disk, internal and external attributes stay 0
      v.setUint32(42, offset, true);
    });
    locals.push(local, name, f.bytes);
    centrals.push(central, name);
    offset += local.length + name.length + size;
  }
  const centralSize = centrals.reduce((n, p) => n + p.length, 0);
  const end = record(22, (v) => {
    v.setUint32(0, 0x06054b50, true);
    v.setUint16(8, files.length, true);
    v.setUint16(10, files.length, true);
    v.setUint32(12, centralSize, true);
    v.setUint32(16, offset, true);
  });
  const parts = [...locals, ...centrals, end];
  const out = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) {
    out.set(p, at);
    at += p.length;
  }
  return out;
}
