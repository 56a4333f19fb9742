// What a new visitor downloads: every file of the built page, each as the
// brotli copy the server sends (or the file itself where no copy is smaller), within 1 MiB.
import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readdirSync, statSync } from "node:fs";
import { join } from "node:path";
import { compressedPageBytes, pageDir, programFile } from "./harness.mjs";

test("the whole page is at most 1 MiB as a browser that takes brotli downloads it", () => {
  const total = compressedPageBytes();
  const sizes = readdirSync(pageDir)
    .filter((name) => !name.endsWith(".br") && !name.endsWith(".gz") && statSync(join(pageDir, name)).isFile())
    .map((name) => `${name} ${statSync(join(pageDir, existsSync(join(pageDir, name + ".br")) ? name + ".br" : name)).size}`);
  assert.ok(total > 0, `no page in ${pageDir}`);
  assert.ok(total <= 1048576, `${total} bytes: ${sizes.join(", ")}`);
});

// The first frame waits for the program's script, its wasm module and its data package (the
// start's cut of the faces): on a 1.6 Mbit/s line each 200 KB is another second before it.
test("what the first frame waits for is at most 700 KiB as a browser that takes brotli downloads it", () => {
  const sizes = ["js", "wasm", "data"].map((extension) => {
    const name = programFile(extension);
    return [name, statSync(join(pageDir, existsSync(join(pageDir, name + ".br")) ? name + ".br" : name)).size];
  });
  const total = sizes.reduce((sum, [, size]) => sum + size, 0);
  assert.ok(total <= 700 * 1024, `${total} bytes: ${sizes.map(([name, size]) => `${name} ${size}`).join(", ")}`);
});
