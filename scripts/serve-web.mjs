#!/usr/bin/env node
// Serves the web build (a folder of static files) over HTTP, safe to put on a network:
//   node scripts/serve-web.mjs DIR [--host ADDRESS] [--port N] [--https CERT_DIR]
// Port 0 picks a free one. Prints "serving DIR at http://HOST:PORT/" once it listens; for
// --host 0.0.0.0 it also prints the machine's own addresses, for a phone on the same network.
// --https serves https with a certificate made for those addresses (scripts/page-certificate.mjs)
// and offers the certificate authority a phone must trust at /zandoro-ca.crt.
//
// Only GET and HEAD; only regular files inside DIR (a link is followed only when it ends inside
// DIR), never a name that starts with a dot. Files are streamed, so a client that does not read
// holds a socket's buffers, not a file. The build's brotli and gzip copies beside a file
// (NAME.br, NAME.gz) are sent to clients that accept them, only while they decode to the file
// itself; every answer carries an ETag made of the file's content, and If-None-Match gets 304.
import { createReadStream } from "node:fs";
import { realpath, stat } from "node:fs/promises";
import { createHash } from "node:crypto";
import { createServer } from "node:http";
import { createServer as createSecureServer } from "node:https";
import { networkInterfaces } from "node:os";
import { basename, extname, join, sep } from "node:path";
import { pipeline } from "node:stream/promises";
import { createBrotliDecompress, createGunzip } from "node:zlib";
import { pageCertificate } from "./page-certificate.mjs";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8", ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".json": "application/json",
  ".png": "image/png", ".webp": "image/webp", ".ico": "image/x-icon", ".svg": "image/svg+xml", ".ttf": "font/ttf",
  ".txt": "text/plain; charset=utf-8", ".webmanifest": "application/manifest+json",
};

// What the page needs and nothing more: its own scripts and WebAssembly, its inline style, the
// Twitter relay and the world table over https (plain http only to a world table on this
// machine's loopback, as the game itself allows); no frames around it, no plugins, no forms
// posted elsewhere.
export const contentSecurityPolicy = [
  "default-src 'self'", "script-src 'self' 'wasm-unsafe-eval'", "style-src 'self' 'unsafe-inline'",
  "img-src 'self' data: blob:", "connect-src 'self' https: http://127.0.0.1:* http://localhost:*",
  "worker-src 'self'", "manifest-src 'self'",
  "object-src 'none'", "base-uri 'none'", "form-action 'none'", "frame-ancestors 'none'",
].join("; ");

const securityHeaders = {
  "Content-Security-Policy": contentSecurityPolicy,
  "X-Content-Type-Options": "nosniff",
  "X-Frame-Options": "DENY",
};

// The encodings the build leaves beside a file, best first.
const encodings = [
  { name: "br", suffix: ".br", decoder: createBrotliDecompress },
  { name: "gzip", suffix: ".gz", decoder: createGunzip },
];

// Names that carry a build's hash (zandoro.0123abcd.wasm) never change: a year, no revalidation.
const hashedName = /\.[0-9a-f]{8,}\.[a-z0-9]+$/;

class HttpError extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}

// The codings a request accepts (q above 0), from its Accept-Encoding header.
export function acceptedEncodings(header) {
  const accepted = new Set();
  for (const part of (header || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    if (name && (q === undefined || Number(q.slice(2)) > 0)) accepted.add(name);
  }
  return accepted;
}

// Whether an If-None-Match header names the tag (weak comparison, as RFC 9110 asks for it).
function matchesTag(header, tag) {
  if (!header) return false;
  if (header.trim() === "*") return true;
  const bare = (t) => t.trim().replace(/^W\//, "");
  return header.split(",").some((t) => bare(t) === bare(tag));
}

// Content hashes of files, remembered while a file's identity, size and time stay the same
// (one entry a file: a changed file replaces its own).
class Digests {
  constructor() { this.known = new Map(); }

  async of(file, info, decoder) {
    const stamp = `${info.ino}\0${info.size}\0${info.mtimeMs}`;
    let entry = this.known.get(file);
    if (!entry || entry.stamp !== stamp) {
      entry = { stamp, digest: Digests.compute(file, decoder) };
      this.known.set(file, entry);
    }
    try {
      return await entry.digest;
    } catch (error) {
      if (this.known.get(file) === entry) this.known.delete(file);
      throw error;
    }
  }

  static async compute(file, decoder) {
    const hash = createHash("sha256");
    const stages = [createReadStream(file), ...(decoder ? [decoder()] : [])];
    await pipeline(...stages, async (source) => { for await (const chunk of source) hash.update(chunk); });
    return hash.digest("base64url").slice(0, 22);
  }
}

// The regular file a request's path names inside base (a folder's index.html for the folder).
async function fileFor(base, pathname) {
  let path;
  try {
    path = decodeURIComponent(pathname);
  } catch {
    throw new HttpError(400, "bad address");
  }
  const parts = path.split("/").filter((part) => part !== "");
  if (path.includes("\0") || path.includes("\\") || parts.some((part) => part.startsWith(".")))
    throw new HttpError(404, "not found");
  let file = join(base, ...parts);
  if ((await regularOrFolder(base, file)) === "folder") file = join(file, "index.html");
  if ((await regularOrFolder(base, file)) !== "file") throw new HttpError(404, "not found");
  return file;
}

// "file", "folder" or null: what path is once its links are followed, if that is inside base.
async function regularOrFolder(base, path) {
  try {
    const real = await realpath(path);
    if (real !== base && !real.startsWith(base + sep)) return null;
    const info = await stat(real);
    return info.isFile() ? "file" : info.isDirectory() ? "folder" : null;
  } catch {
    return null;
  }
}

// A request handler that answers with the files under root() (read at each request, so the
// folder served can change).
export function staticFiles(root) {
  const digests = new Digests();

  // The build's compressed copy of file that the request accepts and that is still that file.
  async function encodedCopy(base, file, request, tag) {
    const accepted = acceptedEncodings(request.headers["accept-encoding"]);
    for (const encoding of encodings) {
      if (!accepted.has(encoding.name)) continue;
      const copy = file + encoding.suffix;
      if ((await regularOrFolder(base, copy)) !== "file") continue;
      const info = await stat(copy);
      const decoded = await digests.of(copy, info, encoding.decoder).catch(() => null);
      if (decoded === tag) return { encoding, copy, info };
    }
    return null;
  }

  async function answer(request, response) {
    if (request.method !== "GET" && request.method !== "HEAD") {
      response.setHeader("Allow", "GET, HEAD");
      throw new HttpError(405, "only GET and HEAD");
    }
    const base = await realpath(root());
    const file = await fileFor(base, new URL(request.url, "http://x").pathname);
    const info = await stat(file);
    const content = await digests.of(file, info);
    const copy = await encodedCopy(base, file, request, content);
    const tag = `"${content}${copy ? "-" + copy.encoding.name : ""}"`;
    const headers = {
      ...securityHeaders,
      "Content-Type": types[extname(file)] || "application/octet-stream",
      "Cache-Control": hashedName.test(basename(file)) ? "public, max-age=31536000, immutable" : "no-cache",
      "ETag": tag,
      "Vary": "Accept-Encoding",
    };
    if (copy) headers["Content-Encoding"] = copy.encoding.name;
    if (matchesTag(request.headers["if-none-match"], tag)) {
      response.writeHead(304, headers);
      response.end();
      return;
    }
    const sent = copy || { copy: file, info };
    headers["Content-Length"] = sent.info.size;
    response.writeHead(200, headers);
    if (request.method === "HEAD") {
      response.end();
      return;
    }
    // pipeline waits for the client to take each part: a slow reader holds back the file, and
    // holds no more than a small read buffer of it.
    await pipeline(createReadStream(sent.copy, { highWaterMark: 16 * 1024 }), response);
  }

  return async (request, response) => {
    try {
      await answer(request, response);
    } catch (error) {
      if (response.headersSent) {
        response.destroy();
        return;
      }
      const status = error instanceof HttpError ? error.status : 404;
      response.writeHead(status, { ...securityHeaders, "Content-Type": "text/plain; charset=utf-8" });
      response.end(request.method === "HEAD" ? undefined : `${error instanceof HttpError ? error.message : "not found"}\n`);
    }
  };
}

// An idle client is let go after this long: a socket that takes nothing holds nothing for ever.
const idleSeconds = 60;

// Where a phone fetches the certificate authority to trust (its certificate, never a key).
export const authorityPath = "/zandoro-ca.crt";

// The page's files, and over https the authority's certificate too.
function pageServer(dir, certificate) {
  const files = staticFiles(() => dir);
  if (!certificate) return createServer(files);
  return createSecureServer({ key: certificate.key, cert: certificate.cert }, (request, response) => {
    if (new URL(request.url, "https://x").pathname !== authorityPath || !["GET", "HEAD"].includes(request.method))
      return files(request, response);
    response.writeHead(200, { ...securityHeaders, "Content-Type": "application/x-x509-ca-cert",
                              "Content-Length": certificate.ca.length, "Cache-Control": "no-cache" });
    response.end(request.method === "HEAD" ? undefined : certificate.ca);
  });
}

// Listens on host and port (0: a free one); certificate ({ key, cert, ca }) makes it https.
export function serve(dir, { host = "127.0.0.1", port = 0, certificate = null } = {}) {
  const server = pageServer(dir, certificate);
  server.setTimeout(idleSeconds * 1000);
  return new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, host, () => done(server));
  });
}

// This machine's own IPv4 addresses, for a phone on the same network.
function networkAddresses() {
  return Object.values(networkInterfaces()).flat().filter((a) => a && a.family === "IPv4" && !a.internal)
    .map((a) => a.address);
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
  };
  const dir = args[0];
  if (!dir) {
    console.error("usage: serve-web.mjs DIR [--host ADDRESS] [--port N] [--https CERT_DIR]");
    process.exit(2);
  }
  const host = option("--host", "127.0.0.1");
  const port = Number(option("--port", "8080"));
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error(`serve-web.mjs: bad port ${option("--port")}`);
    process.exit(2);
  }
  const everywhere = host === "0.0.0.0" || host === "::";
  const shown = everywhere ? "127.0.0.1" : host;
  const addresses = everywhere ? networkAddresses() : [];
  const certificateDir = option("--https", null);
  let certificate = null;
  try {
    if (certificateDir) certificate = pageCertificate(certificateDir, ["127.0.0.1", ...(everywhere ? addresses : [host])]);
  } catch (error) {
    console.error(`serve-web.mjs: no certificate: ${error.message}`);
    process.exit(1);
  }
  const scheme = certificate ? "https" : "http";
  const server = await serve(dir, { host, port, certificate });
  const bound = server.address().port;
  console.log(`serving ${dir} at ${scheme}://${shown}:${bound}/`);
  for (const address of addresses) console.log(`  on the network: ${scheme}://${address}:${bound}/`);
  if (certificate) {
    console.log(`  a phone plays it as a secure page (offline copy, screen kept on) once it trusts ${certificate.caFile}:`);
    console.log(`  open ${scheme}://${addresses[0] || shown}:${bound}${authorityPath} on it and install that as a CA certificate (see the README)`);
  }
}
