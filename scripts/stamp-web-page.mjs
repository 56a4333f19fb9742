#!/usr/bin/env node
// Stamps the web page's service worker with the build: the hash of every file the page is made
// of, their list and each one's SHA-256, written into DIR/sw.js; then writes each file's brotli
// and gzip copies beside it. The build runs it; run it again after changing a file of the built
// page (settings.js), so that installed copies take the new files and no copy is stale.
//   node scripts/stamp-web-page.mjs DIR
import { createHash } from "node:crypto";
import { readdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { compressPage, isCompressedCopy } from "./compress-web-page.mjs";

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

// Every file but the worker itself and the compressed copies, in name order; the page is
// fetched as "./".
const files = readdirSync(dir)
  .filter((name) => name !== "sw.js" && !isCompressedCopy(name) && statSync(join(dir, name)).isFile()).sort();
const hash = createHash("sha256");
const sums = {};
for (const name of files) {
  const digest = createHash("sha256").update(readFileSync(join(dir, name))).digest();
  hash.update(name + "\0");
  hash.update(digest);
  sums[name === "index.html" ? "./" : name] = digest.toString("hex");
}
const list = ["./", ...files.filter((name) => name !== "index.html")];
const build = { hash: hash.digest("hex").slice(0, 16), files: list, sha256: list.map((name) => sums[name]) };
writeFileSync(worker, source.replace(line, `const BUILD = ${JSON.stringify(build)};`));
const sizes = compressPage(dir);
const mib = (n) => (n / 1048576).toFixed(2);
console.log(`stamp-web-page: build ${build.hash}, ${build.files.length} files, ${mib(sizes.raw)} MiB ` +
            `(${mib(sizes.br)} MiB brotli, ${mib(sizes.gz)} MiB gzip)`);
