// What a new visitor downloads before the first frame: every file of the built page, each as the
// brotli copy the server sends (or the file itself where no copy is smaller), within 1 MiB.
import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readdirSync, statSync } from "node:fs";
import { join } from "node:path";
import { compressedPageBytes, pageDir } from "./harness.mjs";

test("the whole page is at most 1 MiB as a browser that takes brotli downloads it", () => {
  const total = compressedPageBytes();
  const sizes = readdirSync(pageDir)
    .filter((name) => !name.endsWith(".br") && !name.endsWith(".gz") && statSync(join(pageDir, name)).isFile())
    .map((name) => `${name} ${statSync(join(pageDir, existsSync(join(pageDir, name + ".br")) ? name + ".br" : name)).size}`);
  assert.ok(total > 0, `no page in ${pageDir}`);
  assert.ok(total <= 1048576, `${total} bytes: ${sizes.join(", ")}`);
});
