#!/usr/bin/env node
// Stamps the web page's service worker with the build: the hash of every file the page is made
// of and their list, written into DIR/sw.js. The build runs it; run it again after changing a
// file of the built page (settings.js), so that installed copies take the new files.
//   node scripts/stamp-web-page.mjs DIR
import { createHash } from "node:crypto";
import { readdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const dir = process.argv[2];
if (!dir) {
  console.error("usage: stamp-web-page.mjs DIR");
  process.exit(2);
}
const worker = join(dir, "sw.js");
let source;
try {
  source = readFileSync(worker, "utf8");
} catch (error) {
  console.error(`stamp-web-page: cannot read ${worker}: ${error.message}`);
  process.exit(1);
}
const line = /^const BUILD = .*;$/m;
if (!line.test(source)) {
  console.error(`stamp-web-page: ${worker} has no "const BUILD = ...;" line`);
  process.exit(1);
}

// Every file but the worker itself, in name order; the page is fetched as "./".
const files = readdirSync(dir).filter((name) => name !== "sw.js" && statSync(join(dir, name)).isFile()).sort();
const hash = createHash("sha256");
for (const name of files) {
  hash.update(name + "\0");
  hash.update(createHash("sha256").update(readFileSync(join(dir, name))).digest());
}
const build = { hash: hash.digest("hex").slice(0, 16), files: ["./", ...files.filter((name) => name !== "index.html")] };
writeFileSync(worker, source.replace(line, `const BUILD = ${JSON.stringify(build)};`));
console.log(`stamp-web-page: build ${build.hash}, ${build.files.length} files`);
