// The page server's certificate for a phone on the local network: a certificate authority of
// this machine's own, made once and kept (a phone that trusts it goes on trusting it), and a
// server certificate it signs for the machine's addresses, made again when they change. Made
// with the openssl command; the keys stay in the folder, readable by its owner only. The
// authority can vouch only for local addresses (name constraints): a phone that trusts it
// trusts no site of the internet through it, even if its key got out.
import { execFileSync } from "node:child_process";
import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const ecKey = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"];

function openssl(args, cwd) {
  try {
    execFileSync("openssl", args, { cwd, stdio: ["ignore", "ignore", "pipe"] });
  } catch (error) {
    throw new Error(`openssl ${args[0]} failed: ${error.stderr ? error.stderr.toString().trim() : error.message}`);
  }
}

// Loopback, the private ranges, link-local and shared (carrier-grade NAT) addresses, as
// [first octets, prefix length, mask].
const localRanges = [
  ["127.0.0.0", 8, "255.0.0.0"], ["10.0.0.0", 8, "255.0.0.0"], ["172.16.0.0", 12, "255.240.0.0"],
  ["192.168.0.0", 16, "255.255.0.0"], ["169.254.0.0", 16, "255.255.0.0"], ["100.64.0.0", 10, "255.192.0.0"],
];
const asNumber = (address) => address.split(".").reduce((n, part) => n * 256 + Number(part), 0);

// Whether an IPv4 address is one the authority may vouch for.
export function isLocalAddress(address) {
  if (!/^\d+\.\d+\.\d+\.\d+$/.test(address)) return false;
  return localRanges.some(([first, bits]) => Math.floor(asNumber(address) / 2 ** (32 - bits)) ===
                                             Math.floor(asNumber(first) / 2 ** (32 - bits)));
}

function makeAuthority(dir) {
  const permitted = ["permitted;DNS:localhost", ...localRanges.map(([first, , mask]) => `permitted;IP:${first}/${mask}`)];
  openssl(["req", "-x509", ...ecKey, "-keyout", "ca-key.pem", "-out", "ca.pem", "-days", "3650",
           "-subj", "/CN=Zandoro page server on this machine",
           "-addext", "basicConstraints=critical,CA:TRUE,pathlen:0",
           "-addext", "keyUsage=critical,keyCertSign,cRLSign",
           "-addext", `nameConstraints=critical,${permitted.join(",")}`], dir);
}

// The names the server certificate covers: each local address, and localhost.
const altNames = (addresses) => ["DNS:localhost", ...addresses.filter(isLocalAddress).map((a) => `IP:${a}`)].join(",");

function makeServer(dir, addresses) {
  writeFileSync(join(dir, "server.ext"), [
    `subjectAltName=${altNames(addresses)}`, "basicConstraints=critical,CA:FALSE",
    "keyUsage=critical,digitalSignature", "extendedKeyUsage=serverAuth", ""].join("\n"));
  openssl(["req", ...ecKey, "-keyout", "key.pem", "-out", "server.csr", "-subj", "/CN=Zandoro page server"], dir);
  // 397 days: phones refuse server certificates that are valid for longer.
  openssl(["x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca-key.pem", "-CAcreateserial",
           "-out", "cert.pem", "-days", "397", "-extfile", "server.ext"], dir);
  writeFileSync(join(dir, "names"), altNames(addresses) + "\n");
}

// { key, cert, ca, caFile } for a server on addresses (IPv4 text; those that are not local are
// left out of the certificate), from dir.
export function pageCertificate(dir, addresses) {
  mkdirSync(dir, { recursive: true, mode: 0o700 });
  if (!existsSync(join(dir, "ca.pem")) || !existsSync(join(dir, "ca-key.pem"))) makeAuthority(dir);
  const names = join(dir, "names");
  const current = existsSync(names) ? readFileSync(names, "utf8").trim() : "";
  if (current !== altNames(addresses) || !existsSync(join(dir, "cert.pem")) || !existsSync(join(dir, "key.pem")))
    makeServer(dir, addresses);
  for (const key of ["ca-key.pem", "key.pem"]) chmodSync(join(dir, key), 0o600);
  return {
    key: readFileSync(join(dir, "key.pem")),
    cert: readFileSync(join(dir, "cert.pem")),
    ca: readFileSync(join(dir, "ca.pem")),
    caFile: join(dir, "ca.pem"),
  };
}
