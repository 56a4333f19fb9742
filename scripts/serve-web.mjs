#!/usr/bin/env node
// Serves the web build (a folder of static files) over HTTP.
//   node scripts/serve-web.mjs DIR [--host ADDRESS] [--port N]
// Port 0 picks a free one. Prints "serving DIR at http://HOST:PORT/" once it listens; for
// --host 0.0.0.0 it also prints the machine's own addresses, for a phone on the same network.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { networkInterfaces } from "node:os";
import { extname, join, normalize, resolve, sep } from "node:path";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".json": "application/json",
  ".png": "image/png", ".ico": "image/x-icon", ".webmanifest": "application/manifest+json",
};

// A request handler that answers with the files under root() (read at each request, so the
// folder served can change), a folder's index.html for the folder, and 404 for anything else or
// outside it.
export function staticFiles(root) {
  return async (request, response) => {
    try {
      const base = resolve(root());
      const path = decodeURIComponent(new URL(request.url, "http://x").pathname);
      let file = normalize(join(base, path));
      if (file !== base && !file.startsWith(base + sep)) throw new Error("outside");
      if ((await stat(file)).isDirectory()) file = join(file, "index.html");
      const body = await readFile(file);
      response.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream",
                                "Cache-Control": "no-cache" });
      response.end(body);
    } catch {
      response.writeHead(404, { "Content-Type": "text/plain" });
      response.end("not found\n");
    }
  };
}

export function serve(dir, { host = "127.0.0.1", port = 0 } = {}) {
  const server = createServer(staticFiles(() => dir));
  return new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, host, () => done(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
  };
  const dir = args[0];
  if (!dir) {
    console.error("usage: serve-web.mjs DIR [--host ADDRESS] [--port N]");
    process.exit(2);
  }
  const host = option("--host", "127.0.0.1");
  const port = Number(option("--port", "8080"));
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error(`serve-web.mjs: bad port ${option("--port")}`);
    process.exit(2);
  }
  const server = await serve(dir, { host, port });
  const bound = server.address().port;
  const shown = host === "0.0.0.0" || host === "::" ? "127.0.0.1" : host;
  console.log(`serving ${dir} at http://${shown}:${bound}/`);
  if (host === "0.0.0.0" || host === "::") {
    for (const list of Object.values(networkInterfaces()))
      for (const a of list || [])
        if (a.family === "IPv4" && !a.internal) console.log(`  on the network: http://${a.address}:${bound}/`);
  }
}
