// The page server (scripts/serve-web.mjs) as a client on the network meets it: the build's
// compressed copies by Accept-Encoding and only while they are the file's, validators and 304,
// caching by name, GET and HEAD only, nothing outside the folder or hidden, a client that does
// not read holding back the file rather than the server's memory, and https for a phone.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { connect } from "node:net";
import { execFileSync } from "node:child_process";
import { X509Certificate } from "node:crypto";
import { request } from "node:http";
import { request as httpsRequest } from "node:https";
import { mkdirSync, readFileSync, statSync, symlinkSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from "node:zlib";
import { pageCertificate } from "../../scripts/page-certificate.mjs";
import { authorityPath, serve } from "../../scripts/serve-web.mjs";
import { scratchDir } from "./harness.mjs";

const script = "console.log('the game');\n".repeat(200);
const webpHeader = "RIFF\u0004\0\0\0WEBP";
let dir, server, port;

before(async () => {
  dir = scratchDir();
  writeFileSync(join(dir, "index.html"), "<!doctype html><title>page</title>\n");
  writeFileSync(join(dir, "zandoro.js"), script);
  writeFileSync(join(dir, "zandoro.js.br"), brotliCompressSync(script));
  writeFileSync(join(dir, "zandoro.js.gz"), gzipSync(script));
  // A copy left from an older build: it must never stand in for the file.
  writeFileSync(join(dir, "settings.js"), "window.zandoroSettings = { build: 'new' };\n");
  writeFileSync(join(dir, "settings.js.br"), brotliCompressSync("window.zandoroSettings = {};\n"));
  writeFileSync(join(dir, "zandoro.0123abcd.wasm"), Buffer.from([0, 97, 115, 109, 1, 0, 0, 0]));
  // The manifest's screenshots: the install dialog shows them only under their own type.
  writeFileSync(join(dir, "shot.webp"), webpHeader);
  writeFileSync(join(dir, ".env"), "SECRET=1\n");
  mkdirSync(join(dir, "levels"));
  writeFileSync(join(dir, "levels", "index.html"), "levels\n");
  mkdirSync(join(dir, ".git"));
  writeFileSync(join(dir, ".git", "config"), "[core]\n");
  symlinkSync("/etc/passwd", join(dir, "passwd"));
  symlinkSync("/etc", join(dir, "etc"));
  symlinkSync("zandoro.js", join(dir, "game.js"));
  server = await serve(dir);
  port = server.address().port;
});
after(() => server.close());

// One request; the answer's status, headers and body (as sent: still compressed).
function fetchRaw(path, { method = "GET", headers = {} } = {}) {
  return new Promise((done, fail) => {
    const r = request({ host: "127.0.0.1", port, path, method, headers }, (response) => {
      const chunks = [];
      response.on("data", (chunk) => chunks.push(chunk));
      response.on("end", () => done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    });
    r.on("error", fail);
    r.end();
  });
}

const decoders = { br: brotliDecompressSync, gzip: gunzipSync, undefined: (b) => b };

test("each file goes out in the best coding the client takes, with its type, and decodes to the file", async () => {
  const cases = [
    { name: "brotli first", path: "/zandoro.js", accept: "gzip, deflate, br", encoding: "br", body: script },
    { name: "gzip when brotli is refused", path: "/zandoro.js", accept: "br;q=0, gzip", encoding: "gzip", body: script },
    { name: "as is without Accept-Encoding", path: "/zandoro.js", accept: undefined, encoding: undefined, body: script },
    { name: "as is for codings it has no copy in", path: "/zandoro.js", accept: "zstd, deflate", encoding: undefined, body: script },
    { name: "a stale copy is never sent", path: "/settings.js", accept: "br, gzip", encoding: undefined,
      body: "window.zandoroSettings = { build: 'new' };\n" },
    { name: "the folder's page", path: "/", accept: "br", encoding: undefined, body: "<!doctype html><title>page</title>\n",
      type: "text/html; charset=utf-8" },
    { name: "a sub-folder's page", path: "/levels/", accept: "", encoding: undefined, body: "levels\n",
      type: "text/html; charset=utf-8" },
    { name: "a link that stays inside", path: "/game.js", accept: "gzip", encoding: undefined, body: script },
    { name: "a WebP picture", path: "/shot.webp", accept: "br, gzip", encoding: undefined,
      body: webpHeader, type: "image/webp" },
  ];
  for (const c of cases) {
    const r = await fetchRaw(c.path, { headers: c.accept === undefined ? {} : { "Accept-Encoding": c.accept } });
    assert.equal(r.status, 200, c.name);
    assert.equal(r.headers["content-encoding"], c.encoding, c.name);
    assert.equal(r.headers["content-type"], c.type || "text/javascript; charset=utf-8", c.name);
    assert.equal(Number(r.headers["content-length"]), r.body.length, c.name);
    assert.equal(r.headers.vary, "Accept-Encoding", c.name);
    assert.equal(decoders[c.encoding](r.body).toString(), c.body, c.name);
  }
});

test("an ETag per file and coding answers a repeat with 304, and a changed file gets a new one", async () => {
  const first = await fetchRaw("/zandoro.js", { headers: { "Accept-Encoding": "br" } });
  const plain = await fetchRaw("/zandoro.js");
  assert.match(first.headers.etag, /^"[A-Za-z0-9_-]+-br"$/);
  assert.notEqual(first.headers.etag, plain.headers.etag, "the brotli body is another representation");
  assert.equal(first.headers["cache-control"], "no-cache", "a fixed name is checked at each use");
  const again = await fetchRaw("/zandoro.js", { headers: { "Accept-Encoding": "br", "If-None-Match": first.headers.etag } });
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);
  assert.equal(again.headers.etag, first.headers.etag);
  const listed = await fetchRaw("/zandoro.js", { headers: { "If-None-Match": `"other", W/${plain.headers.etag}` } });
  assert.equal(listed.status, 304, "a weak or listed tag matches too");

  writeFileSync(join(dir, "settings.js"), "window.zandoroSettings = { build: 'newer' };\n");
  const changed = await fetchRaw("/settings.js");
  const before = await fetchRaw("/settings.js", { headers: { "If-None-Match": changed.headers.etag } });
  assert.equal(before.status, 304);
  writeFileSync(join(dir, "settings.js"), "window.zandoroSettings = { build: 'newest, and longer' };\n");
  const after = await fetchRaw("/settings.js", { headers: { "If-None-Match": changed.headers.etag } });
  assert.equal(after.status, 200);
  assert.notEqual(after.headers.etag, changed.headers.etag);
  assert.equal(after.body.toString(), "window.zandoroSettings = { build: 'newest, and longer' };\n");
});

test("a name with the build's hash is kept a year, and a WebAssembly file says so", async () => {
  const r = await fetchRaw("/zandoro.0123abcd.wasm");
  assert.equal(r.status, 200);
  assert.equal(r.headers["content-type"], "application/wasm");
  assert.equal(r.headers["cache-control"], "public, max-age=31536000, immutable");
});

test("only GET and HEAD; nothing hidden, outside the folder or behind a link out of it", async () => {
  const cases = [
    { name: "POST", method: "POST", path: "/", status: 405 },
    { name: "PUT", method: "PUT", path: "/zandoro.js", status: 405 },
    { name: "DELETE", method: "DELETE", path: "/zandoro.js", status: 405 },
    { name: "a dotfile", path: "/.env", status: 404 },
    { name: "a file in a dot folder", path: "/.git/config", status: 404 },
    { name: "an escaped dotfile", path: "/%2eenv", status: 404 },
    { name: "up and out", path: "/../../etc/passwd", status: 404 },
    { name: "escaped up and out", path: "/%2e%2e/%2e%2e/etc/passwd", status: 404 },
    { name: "escaped slash up and out", path: "/..%2f..%2fetc%2fpasswd", status: 404 },
    { name: "a link to a file outside", path: "/passwd", status: 404 },
    { name: "through a link to a folder outside", path: "/etc/passwd", status: 404 },
    { name: "a missing file", path: "/nothing.js", status: 404 },
    { name: "a bad escape", path: "/%zz", status: 400 },
    { name: "a nul", path: "/zandoro.js%00.png", status: 404 },
  ];
  for (const c of cases) {
    const r = await fetchRaw(c.path, { method: c.method });
    assert.equal(r.status, c.status, c.name);
    assert.doesNotMatch(r.body.toString(), /root:|SECRET|\[core\]/, c.name);
    if (c.status === 405) assert.equal(r.headers.allow, "GET, HEAD", c.name);
  }
});

test("HEAD gives the headers of GET and no body", async () => {
  const get = await fetchRaw("/zandoro.js", { headers: { "Accept-Encoding": "gzip" } });
  const head = await fetchRaw("/zandoro.js", { method: "HEAD", headers: { "Accept-Encoding": "gzip" } });
  assert.equal(head.status, 200);
  assert.equal(head.body.length, 0);
  for (const name of ["content-type", "content-length", "content-encoding", "etag", "cache-control"])
    assert.equal(head.headers[name], get.headers[name], name);
});

test("every answer, errors too, forbids sniffing and framing and carries the page's policy", async () => {
  for (const path of ["/", "/zandoro.js", "/nothing", "/.env"]) {
    const r = await fetchRaw(path);
    assert.equal(r.headers["x-content-type-options"], "nosniff", path);
    assert.equal(r.headers["x-frame-options"], "DENY", path);
    assert.match(r.headers["content-security-policy"], /frame-ancestors 'none'/, path);
    assert.match(r.headers["content-security-policy"], /default-src 'self'/, path);
  }
});

test("a client that does not read holds back the file: the server has sent only what the socket took", async () => {
  const size = 64 * 1024 * 1024;
  writeFileSync(join(dir, "big.data"), Buffer.alloc(size, 7));
  const sockets = [];
  const onConnection = (socket) => sockets.push(socket);
  server.on("connection", onConnection);
  const client = connect(port, "127.0.0.1");
  try {
    await new Promise((done) => client.once("connect", done));
    client.pause();
    client.write("GET /big.data HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    // Until the server's side stops moving (bounded: 100 looks of 100 ms).
    let last = -1;
    for (let i = 0; i < 100 && sockets.length > 0; i++) {
      await new Promise((r) => setTimeout(r, 100));
      const now = sockets[0].bytesWritten + sockets[0].writableLength;
      if (now === last && now > 0) break;
      last = now;
    }
    assert.equal(sockets.length, 1);
    const held = sockets[0].bytesWritten + sockets[0].writableLength;
    assert.ok(held > 0, "the answer began");
    assert.ok(held < size / 4, `the server took ${held} bytes of the file in hand for a client that read nothing`);
  } finally {
    server.off("connection", onConnection);
    client.destroy();
  }
});

test("over https the server shows a certificate its own authority signed for its addresses, and offers that authority", async () => {
  const certificates = join(scratchDir(), "certificate");
  const certificate = pageCertificate(certificates, ["127.0.0.1"]);
  const secure = await serve(dir, { certificate });
  try {
    const get = (path) => new Promise((done, fail) => {
      // Trusting only the authority, and checking the name as a phone does.
      const r = httpsRequest({ host: "127.0.0.1", port: secure.address().port, path, ca: certificate.ca }, (response) => {
        const chunks = [];
        response.on("data", (chunk) => chunks.push(chunk));
        response.on("end", () => done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
      });
      r.on("error", fail);
      r.end();
    });
    const page = await get("/");
    assert.equal(page.status, 200);
    assert.equal(page.body.toString(), "<!doctype html><title>page</title>\n");
    const authority = await get(authorityPath);
    assert.equal(authority.status, 200);
    assert.equal(authority.headers["content-type"], "application/x-x509-ca-cert");
    assert.deepEqual(authority.body, readFileSync(certificate.caFile));
    assert.doesNotMatch(authority.body.toString(), /PRIVATE KEY/);
    assert.ok(new X509Certificate(authority.body).ca);
    await assert.rejects(new Promise((done, fail) => {
      const r = httpsRequest({ host: "127.0.0.1", port: secure.address().port, path: "/" }, done);
      r.on("error", fail);
      r.end();
    }), /self[- ]signed|unable to verify|local issuer/, "a client that does not trust the authority refuses the server");
  } finally {
    secure.close();
  }
  // The authority is kept, so that a phone's trust outlives a restart; new addresses get a new
  // server certificate from it.
  const again = pageCertificate(certificates, ["127.0.0.1", "192.168.1.7", "8.8.8.8"]);
  assert.deepEqual(again.ca, certificate.ca);
  assert.notDeepEqual(again.cert, certificate.cert);
  const server = new X509Certificate(again.cert);
  assert.match(server.subjectAltName, /IP Address:192\.168\.1\.7/);
  assert.doesNotMatch(server.subjectAltName, /8\.8\.8\.8/, "no address of the internet");
  assert.ok(server.checkIssued(new X509Certificate(again.ca)));
  assert.equal(statSync(join(certificates, "ca-key.pem")).mode & 0o077, 0, "the keys are the owner's only");
});

test("the authority vouches for local addresses only, even for a certificate its key signs for another", async () => {
  const certificates = join(scratchDir(), "certificate");
  const { ca } = pageCertificate(certificates, ["127.0.0.1"]);
  // A server certificate for an internet address, signed with the authority's own key.
  writeFileSync(join(certificates, "other.ext"), "subjectAltName=IP:127.0.0.1,IP:8.8.8.8\n");
  execFileSync("openssl", ["req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", "other-key.pem",
                           "-out", "other.csr", "-subj", "/CN=other"], { cwd: certificates, stdio: "ignore" });
  execFileSync("openssl", ["x509", "-req", "-in", "other.csr", "-CA", "ca.pem", "-CAkey", "ca-key.pem", "-CAcreateserial",
                           "-out", "other.pem", "-days", "30", "-extfile", "other.ext"], { cwd: certificates, stdio: "ignore" });
  const secure = await serve(dir, { certificate: { key: readFileSync(join(certificates, "other-key.pem")),
                                                   cert: readFileSync(join(certificates, "other.pem")), ca } });
  try {
    await assert.rejects(new Promise((done, fail) => {
      const r = httpsRequest({ host: "127.0.0.1", port: secure.address().port, path: "/", ca }, done);
      r.on("error", fail);
      r.end();
    }), /name constraint|permitted subtree/i);
  } finally {
    secure.close();
  }
});
