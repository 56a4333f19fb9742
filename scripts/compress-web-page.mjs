// Writes the brotli and gzip copies of each file of a built page beside it (NAME.br, NAME.gz),
// for the page server and any web host that sends a file's compressed copy as is. A copy that
// would not be smaller (an already compressed picture) is not written, and copies whose file is
// gone or has no gain any more are removed, so none outlives its file.
import { readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { extname, join } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const textTypes = new Set([".html", ".js", ".mjs", ".css", ".json", ".webmanifest", ".svg", ".txt"]);
export const copySuffixes = [".br", ".gz"];
export const isCompressedCopy = (name) => copySuffixes.some((suffix) => name.endsWith(suffix));

function brotli(bytes, name) {
  return brotliCompressSync(bytes, { params: {
    [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
    [constants.BROTLI_PARAM_LGWIN]: constants.BROTLI_MAX_WINDOW_BITS,
    [constants.BROTLI_PARAM_MODE]: textTypes.has(extname(name)) ? constants.BROTLI_MODE_TEXT : constants.BROTLI_MODE_GENERIC,
    [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
  } });
}

const compressors = { ".br": brotli, ".gz": (bytes) => gzipSync(bytes, { level: 9 }) };

// Compresses every file of dir; returns { raw, br, gz }: the bytes a client takes with each coding.
export function compressPage(dir) {
  const names = readdirSync(dir).filter((name) => statSync(join(dir, name)).isFile());
  const files = names.filter((name) => !isCompressedCopy(name));
  const sizes = { raw: 0, br: 0, gz: 0 };
  const kept = new Set();
  for (const name of files) {
    const bytes = readFileSync(join(dir, name));
    sizes.raw += bytes.length;
    for (const suffix of copySuffixes) {
      const packed = compressors[suffix](bytes, name);
      const smaller = packed.length < bytes.length;
      if (smaller) {
        writeFileSync(join(dir, name + suffix), packed);
        kept.add(name + suffix);
      }
      sizes[suffix.slice(1)] += smaller ? packed.length : bytes.length;
    }
  }
  for (const name of names) if (isCompressedCopy(name) && !kept.has(name)) rmSync(join(dir, name));
  return sizes;
}
