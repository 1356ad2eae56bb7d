// The sheets are code page 437 text with CR LF line ends and a form feed
// before each page. The glyph of each byte is fdcheck's own table, which the
// worker hands over when it starts (glyphs[b] = code point).
"use strict";

// The text of a sheet as Unicode pages: each page's lines joined by "\n",
// split at each form feed; a form feed at the very start or end makes no
// empty page.
function sheetPages(bytes, glyphs) {
  let text = "";
  for (const b of bytes) {
    if (b === 0x0d) continue;
    text += b === 0x0a || b === 0x0c ? String.fromCharCode(b) : String.fromCodePoint(glyphs[b]);
  }
  const pages = text.split("\f");
  if (pages.length > 1 && pages[0].trim() === "") pages.shift();
  if (pages.length > 1 && pages[pages.length - 1].trim() === "") pages.pop();
  return pages;
}
