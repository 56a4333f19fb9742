#!/usr/bin/env node
// Writes the sizes of the web page's wasm module and data package onto its loading bar in
// DIR/index.html, so that the bar shows the share of bytes arrived. The build runs it after the
// program is linked and before the service worker is stamped.
//   node scripts/weigh-web-page.mjs DIR
import { readdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const dir = process.argv[2];
if (!dir) {
  console.error("usage: weigh-web-page.mjs DIR");
  process.exit(2);
}
const page = join(dir, "index.html");
let html;
try {
  html = readFileSync(page, "utf8");
} catch (error) {
  console.error(`weigh-web-page: cannot read ${page}: ${error.message}`);
  process.exit(1);
}
const bar = /<progress id="progress"[^>]*>/;
if (!bar.test(html)) {
  console.error(`weigh-web-page: ${page} has no <progress id="progress"> bar`);
  process.exit(1);
}
// The program's files carry their hash in their names (scripts/name-web-page.mjs): one of each.
function programFile(extension) {
  const names = readdirSync(dir).filter((name) => new RegExp(`^zandoro\\.[0-9a-f]{8,}\\.${extension}$`).test(name));
  if (names.length !== 1) {
    console.error(`weigh-web-page: ${dir} has ${names.length} zandoro.HASH.${extension} files, not one`);
    process.exit(1);
  }
  return join(dir, names[0]);
}
const sizes = { wasm: statSync(programFile("wasm")).size, data: statSync(programFile("data")).size };
html = html.replace(bar, (tag) => tag.replace(/ data-wasm-bytes="\d*"/, ` data-wasm-bytes="${sizes.wasm}"`)
                                     .replace(/ data-data-bytes="\d*"/, ` data-data-bytes="${sizes.data}"`));
writeFileSync(page, html);
