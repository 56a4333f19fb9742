#!/usr/bin/env python3
"""What the page's wasm module holds: its sections, and its code by library, from the function
names a build linked with --profiling-funcs keeps (the product's module has none).
  emcmake cmake -S . -B build-web/game -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs
  cmake --build build-web/game --target zandoro -j4
  python3 bench/web/wasm-contents.py build-web/game/program/zandoro.wasm [TOP]
  emcmake cmake -S . -B build-web/game -DCMAKE_EXE_LINKER_FLAGS=   (then build the page again)
"""
import collections
import re
import sys

SECTIONS = {0: "custom (names)", 1: "types", 2: "imports", 3: "functions", 4: "table", 5: "memory", 6: "globals",
            7: "exports", 9: "elements",
            10: "code", 11: "data"}
# A function's library by its name; the first pattern that matches wins.
LIBRARIES = [
    ("Nettle", r"^_?nettle_"),
    ("OpenSSL", r"^(ossl|OSSL|OPENSSL|CRYPTO|EVP|evp|BN|bn_|RSA|rsa|ASN1|asn1|X509|x509|aes|AES|sha|SHA|MD5|md5|HMAC|"
                r"PKCS|BIO|ERR|OBJ|pkey|kdf|drbg|RAND|rand|PEM|CONF|conf|OCSP|EC_|ec_|DH|DSA|SEED|IDEA|x25519)"),
    ("FreeType", r"^(FT_|ft_|tt_|TT_|cff|cf2_|t1_|T1_|ps_|PS_|af_|psh|pfr|bdf|BDF|pcf|sfnt|cid|gray_|Load_Glyph|"
                 r"load_truetype|Render_|FNT_|afm|sdf|bsdf)"),
    ("libpng", r"^png_"),
    ("zlib", r"^(inflate|deflate|crc32|adler32|_tr_|longest_match|fill_window|build_tree|send_tree|updatewindow|zcalloc)"),
    ("SDL2 and its libraries", r"^(SDL|Mix_|TTF_|IMG_|Emscripten|EMSCRIPTEN|GLES2_|SW_|Blit|SDLgfx|tdefl_|mz_)"),
    ("Box2D", r"^b2"),
    ("pugixml", r"pugi"),
    ("nlohmann-json", r"nlohmann"),
    ("CLI11", r"\bCLI::"),
    ("the game and engine", r"(ZEngine|Orvane|GameControl|Character|GameScene|ScreenLayout|Twitter|Scores|Wall|Target|"
                            r"Spawn|Scrolling|Restart|Blinking|Random|Tell|Explosion|Autoplay|Script|GameRunner|Run|"
                            r"Player|Recorder|main$)"),
    ("C++ library", r"^(std::|void std::|__cxa|__cxx|operator|__gxx|__dynamic_cast|__cxxabiv1)"),
]


def leb(data, i):
    value = shift = 0
    while True:
        byte = data[i]
        i += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, i


def main():
    data = open(sys.argv[1], "rb").read()
    top = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    if data[:4] != b"\0asm":
        sys.exit(f"{sys.argv[1]}: not a wasm module")
    sections, i = [], 8
    while i < len(data):
        kind = data[i]
        size, i = leb(data, i + 1)
        sections.append((kind, i, size))
        i += size
    imported, bodies, names = 0, [], {}
    for kind, start, size in sections:
        j = start
        if kind == 2:
            count, j = leb(data, j)
            for _ in range(count):
                for _ in range(2):
                    length, j = leb(data, j)
                    j += length
                what = data[j]
                j += 1
                if what == 0:
                    _, j = leb(data, j)
                    imported += 1
                elif what in (1, 2):
                    if what == 1:
                        j += 1
                    flags, j = leb(data, j)
                    _, j = leb(data, j)
                    if flags & 1:
                        _, j = leb(data, j)
                else:
                    j += 2
        elif kind == 10:
            count, j = leb(data, j)
            for _ in range(count):
                length, j = leb(data, j)
                bodies.append(length)
                j += length
        elif kind == 0:
            length, j = leb(data, j)
            if data[j:j + length] == b"name":
                j += length
                while j < start + size:
                    sub = data[j]
                    sub_size, j = leb(data, j + 1)
                    end = j + sub_size
                    if sub == 1:
                        count, j = leb(data, j)
                        for _ in range(count):
                            index, j = leb(data, j)
                            length, j = leb(data, j)
                            names[index] = data[j:j + length].decode("utf-8", "replace")
                            j += length
                    j = end
    if not names:
        sys.exit(f"{sys.argv[1]}: no function names (link with --profiling-funcs)")
    print(f"{len(data)} bytes")
    for kind, _, size in sections:
        print(f"  section {SECTIONS.get(kind, str(kind)):16s} {size:9d}")
    by_library = collections.Counter()
    functions = []
    for k, size in enumerate(bodies):
        name = names.get(imported + k, "?")
        library = next((lib for lib, pattern in LIBRARIES if re.search(pattern, name)), "other")
        by_library[library] += size
        functions.append((size, name))
    print(f"code by library ({len(bodies)} functions):")
    for library, size in by_library.most_common():
        print(f"  {library:24s} {size:9d}")
    print(f"largest functions:")
    for size, name in sorted(functions, reverse=True)[:top]:
        print(f"  {size:7d} {name[:110]}")


main()
