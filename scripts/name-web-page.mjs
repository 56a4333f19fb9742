#!/usr/bin/env node
// Copies the linked program (zandoro.js, zandoro.wasm, zandoro.data, and the page's index.html as
// written, in PROGRAM_DIR) and the whole faces (DejaVuSans.ttf and DejaVuSans-Bold.ttf in
// FONTS_DIR) into the page folder under names that carry each file's content hash
// (zandoro.0123abcdef.wasm), and rewrites the names where the page asks for them: zandoro.js
// names the wasm, the data and the faces, index.html the script, and the wasm and the data for
// its early requests.
// A hashed name never changes its bytes, so hosts may cache it for a year and a returning visitor
// asks for nothing but the page itself. Copies of older builds are removed. The build runs it
// after linking and before the page is weighed and stamped.
//   node scripts/name-web-page.mjs PROGRAM_DIR PAGE_DIR FONTS_DIR
import { createHash } from "node:crypto";
import { readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const [programDir, pageDir, fontsDir] = process.argv.slice(2);
if (!programDir || !pageDir || !fontsDir) {
  console.error("usage: name-web-page.mjs PROGRAM_DIR PAGE_DIR FONTS_DIR");
  process.exit(2);
}

// The program's files, any copy of them under an older hash, and their compressed copies.
const programFile = /^(zandoro(\.[0-9a-f]{8,})?\.(js|wasm|data)|DejaVuSans(-Bold)?(\.[0-9a-f]{8,})?\.ttf)(\.br|\.gz)?$/;
const faceNames = ["DejaVuSans.ttf", "DejaVuSans-Bold.ttf"];

const hashedName = (name, bytes) => {
  const dot = name.lastIndexOf(".");
  const hash = createHash("sha256").update(bytes).digest("hex").slice(0, 10);
  return `${name.slice(0, dot)}.${hash}${name.slice(dot)}`;
};

// Every whole quoted mention of a name ("zandoro.wasm" or 'zandoro.wasm'), and only those: a
// name that appeared elsewhere in the program would be a surprise worth stopping the build for.
function rename(text, from, to, where, expected) {
  const quoted = new RegExp(`(["'])${from.replace(/\./g, "\\.")}\\1`, "g");
  const count = (text.match(quoted) || []).length;
  if (count < expected) {
    console.error(`name-web-page: ${where} names ${from} ${count} times, expected at least ${expected}`);
    process.exit(1);
  }
  return text.replace(quoted, (match, quote) => `${quote}${to}${quote}`);
}

let program;
try {
  program = {
    js: readFileSync(join(programDir, "zandoro.js"), "utf8"),
    wasm: readFileSync(join(programDir, "zandoro.wasm")),
    data: readFileSync(join(programDir, "zandoro.data")),
    faces: faceNames.map((name) => readFileSync(join(fontsDir, name))),
  };
} catch (error) {
  console.error(`name-web-page: ${error.message}`);
  process.exit(1);
}
const names = { wasm: hashedName("zandoro.wasm", program.wasm), data: hashedName("zandoro.data", program.data) };
// The script names the module (emscripten's loader and the page's own) and the data package.
let js = rename(program.js, "zandoro.wasm", names.wasm, "zandoro.js", 1);
js = rename(js, "zandoro.data", names.data, "zandoro.js", 1);
const faceFiles = faceNames.map((name, i) => hashedName(name, program.faces[i]));
faceNames.forEach((name, i) => { js = rename(js, name, faceFiles[i], "zandoro.js", 1); });
names.js = hashedName("zandoro.js", js);

// The page as written (the page folder's own copy already names an older build).
let html = readFileSync(join(programDir, "index.html"), "utf8");
html = rename(html, "zandoro.js", names.js, "index.html", 1);
html = rename(html, "zandoro.wasm", names.wasm, "index.html", 1);
html = rename(html, "zandoro.data", names.data, "index.html", 1);

const current = new Set([...Object.values(names), ...faceFiles]);
for (const name of readdirSync(pageDir)) {
  const match = programFile.exec(name);
  if (match && !current.has(name.replace(/\.(br|gz)$/, ""))) rmSync(join(pageDir, name));
}
writeFileSync(join(pageDir, names.wasm), program.wasm);
writeFileSync(join(pageDir, names.data), program.data);
faceFiles.forEach((name, i) => writeFileSync(join(pageDir, name), program.faces[i]));
writeFileSync(join(pageDir, names.js), js);
writeFileSync(join(pageDir, "index.html"), html);
console.log(`name-web-page: ${names.js}, ${names.wasm}, ${names.data}, ${faceFiles.join(", ")}`);
