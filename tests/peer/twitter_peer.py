#!/usr/bin/env python3
"""A local HTTPS stand-in for the Twitter API, for tests of the game's Twitter client.

It serves the PIN flow (request token, authorisation page, access token, status update), checks
every OAuth 1.0a HMAC-SHA1 signature on its own from the request it received, and can be told to
misbehave per endpoint (error answers, duplicates, empty or non-JSON bodies, slow answers, dropped
connections). Standard library only; the certificate is made with the openssl command.
See README.md beside this file.
"""

import argparse
import base64
import hashlib
import hmac
import json
import os
import re
import socket
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

ENDPOINTS = {
    "/oauth/request_token": "request_token",
    "/oauth/access_token": "access_token",
    "/1.1/statuses/update.json": "update",
}
AUTH_FAILED = {"errors": [{"code": 32, "message": "Could not authenticate you."}]}
DUPLICATE = {"errors": [{"code": 187, "message": "Status is a duplicate."}]}
TOO_LONG = {"errors": [{"code": 186, "message": "Status is over 140 characters."}]}
NONCE = re.compile(r"^[1-9A-F][0-9A-F]{4,7}$")


def encode(text):
    """Percent-encoding of RFC 5849 section 3.6."""
    return urllib.parse.quote(text, safe="-._~")


def utf16_length(text):
    return len(text.encode("utf-16-le")) // 2


def make_certificate(directory):
    cert = os.path.join(directory, "cert.pem")
    key = os.path.join(directory, "key.pem")
    if not (os.path.exists(cert) and os.path.exists(key)):
        subprocess.run(
            ["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
             "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
             "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"],
            check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


class State:
    """Everything the peer remembers; guarded by one lock."""

    def __init__(self, args):
        self.lock = threading.Lock()
        self.base_config = {
            "consumer_key": args.consumer_key,
            "consumer_secret": args.consumer_secret,
            "request_token": args.request_token,
            "request_secret": args.request_secret,
            "pin": args.pin,
            "access_token": args.access_token,
            "access_secret": args.access_secret,
            "user_id": args.user_id,
            "screen_name": args.screen_name,
        }
        self.initial_faults = [parse_fault_option(f) for f in args.fault]
        self.reset()

    def reset(self):
        self.config = dict(self.base_config)
        self.faults = {}  # endpoint -> list of fault dicts, applied in order
        for fault in self.initial_faults:
            self.add_fault(dict(fault))
        self.requests = []
        self.statuses = []
        self.seen_nonces = set()
        self.next_id = 1000

    def add_fault(self, fault):
        endpoint = fault.get("endpoint", "*")
        if endpoint != "*" and endpoint not in ENDPOINTS.values():
            raise ValueError("unknown endpoint: %s" % endpoint)
        if fault.get("mode") not in FAULT_MODES:
            raise ValueError("unknown mode: %s" % fault.get("mode"))
        fault.setdefault("count", 1)
        self.faults.setdefault(endpoint, []).append(fault)

    def take_fault(self, endpoint):
        for key in (endpoint, "*"):
            queue = self.faults.get(key)
            if queue:
                fault = queue[0]
                if fault["count"] > 0:
                    fault["count"] -= 1
                    if fault["count"] == 0:
                        queue.pop(0)
                return fault
        return None


FAULT_MODES = {"status", "duplicate", "empty", "not_json", "slow", "drop", "hang"}


def parse_fault_option(text):
    """ENDPOINT=MODE[,key=value...], e.g. update=status,status=500,body={} or *=slow,delay=5."""
    endpoint, _, rest = text.partition("=")
    parts = rest.split(",")
    fault = {"endpoint": endpoint, "mode": parts[0]}
    for part in parts[1:]:
        key, _, value = part.partition("=")
        fault[key] = float(value) if key == "delay" else int(value) if key in ("status", "count") else value
    return fault


def parse_authorization(value):
    """The parameters of an OAuth header, decoded, in the order they were written."""
    if not value or not value.startswith("OAuth "):
        return None
    pairs = []
    for item in re.finditer(r'\s*([^=,\s]+)="([^"]*)"\s*(?:,|$)', value[len("OAuth "):]):
        pairs.append((urllib.parse.unquote(item.group(1)), urllib.parse.unquote(item.group(2))))
    return pairs


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "TwitterPeer/1.0"

    def log_message(self, fmt, *args):
        if self.server.verbose:
            sys.stderr.write("peer: " + (fmt % args) + "\n")

    # ---- plumbing ----

    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def answer(self, status, body=b"", content_type="application/json; charset=utf-8", reason=None, location=None):
        if isinstance(body, (dict, list)):
            body = json.dumps(body).encode()
        elif isinstance(body, str):
            body = body.encode()
        # A reason phrase goes out byte for byte: each character of it is one byte (latin-1).
        self.send_response(status, reason)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        if location:
            self.send_header("Location", location)
        self.allow_origin()
        self.end_headers()
        self.wfile.write(body)
        self.close_connection = True

    # The browser build's requests come from the page's origin: let any origin read the answers.
    def allow_origin(self):
        origin = self.headers.get("Origin")
        if origin:
            self.send_header("Access-Control-Allow-Origin", origin)

    def do_OPTIONS(self):
        self.send_response(204)
        self.allow_origin()
        self.send_header("Access-Control-Allow-Methods", "POST, GET")
        self.send_header("Access-Control-Allow-Headers", "Authorization, Content-Type")
        self.send_header("Access-Control-Max-Age", "600")
        self.send_header("Content-Length", "0")
        self.send_header("Connection", "close")
        self.end_headers()
        self.close_connection = True

    def drop(self):
        self.close_connection = True
        try:
            self.connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    def do_GET(self):
        self.handle_request("GET")

    def do_POST(self):
        self.handle_request("POST")

    def handle_request(self, method):
        url = urllib.parse.urlsplit(self.path)
        body = self.read_body()
        if url.path.startswith("/_peer/"):
            return self.control(url.path[len("/_peer/"):], body)
        if url.path == "/echo":
            return self.echo(url, body)
        if url.path == "/oauth/authenticate" and method == "GET":
            return self.authenticate(url)
        endpoint = ENDPOINTS.get(url.path)
        if endpoint is None or method != "POST":
            return self.answer(404, {"errors": [{"code": 34, "message": "Sorry, that page does not exist."}]})
        self.api(endpoint, method, url, body)

    # ---- the API ----

    def api(self, endpoint, method, url, body):
        state = self.server.state
        record = {
            "endpoint": endpoint,
            "method": method,
            "path": url.path,
            "query": url.query,
            "authorization": self.headers.get("Authorization", ""),
            "content_type": self.headers.get("Content-Type", ""),
            "body": body.decode("utf-8", "replace"),
            "body_hex": body.hex(),
        }
        header = parse_authorization(record["authorization"])
        record["header_names"] = [name for name, _ in header] if header is not None else []
        record["oauth"] = dict(header or [])
        form = []
        if record["content_type"].split(";")[0].strip() == "application/x-www-form-urlencoded":
            form = urllib.parse.parse_qsl(body.decode("utf-8", "replace"), keep_blank_values=True)
        record["form"] = dict(form)
        with state.lock:
            config = dict(state.config)
            problems = self.verify(endpoint, method, url, header, form, config, state)
            record["problems"] = problems
            record["signature_ok"] = not problems
            state.requests.append(record)
            fault = state.take_fault(endpoint)
        record["fault"] = fault["mode"] if fault else None

        if fault and fault["mode"] in ("slow", "hang"):
            time.sleep(float(fault.get("delay", 5.0 if fault["mode"] == "slow" else 120.0)))
            if fault["mode"] == "hang":
                return self.drop()
        if fault and fault["mode"] == "drop":
            return self.drop()
        if fault and fault["mode"] == "status":
            body = bytes.fromhex(fault["body_hex"]) if "body_hex" in fault else fault.get("body", "")
            return self.answer(int(fault.get("status", 500)), body,
                               fault.get("content_type", "application/json; charset=utf-8"), fault.get("reason"),
                               fault.get("location"))
        if fault and fault["mode"] == "duplicate":
            return self.answer(403, DUPLICATE)
        if fault and fault["mode"] == "empty":
            return self.answer(200, b"")
        if fault and fault["mode"] == "not_json":
            return self.answer(200, "<html><body>Over capacity</body></html>", "text/html")

        if problems:
            return self.answer(401, AUTH_FAILED)
        params = dict(header)
        if endpoint == "request_token":
            return self.answer(200, "oauth_token=%s&oauth_token_secret=%s&oauth_callback_confirmed=true"
                               % (config["request_token"], config["request_secret"]), "text/html; charset=utf-8")
        if endpoint == "access_token":
            if params.get("oauth_verifier") != config["pin"]:
                return self.answer(401, "Error processing your OAuth request: Invalid oauth_verifier parameter",
                                   "text/plain")
            return self.answer(200, "oauth_token=%s&oauth_token_secret=%s&user_id=%s&screen_name=%s"
                               % (config["access_token"], config["access_secret"], config["user_id"],
                                  config["screen_name"]), "text/html; charset=utf-8")
        status = dict(form).get("status", "")
        if utf16_length(status) > 140:
            return self.answer(403, TOO_LONG)
        with state.lock:
            if status in state.statuses:
                return self.answer(403, DUPLICATE)
            state.statuses.append(status)
            state.next_id += 1
            tweet_id = state.next_id
        return self.answer(200, {"id": tweet_id, "id_str": str(tweet_id), "text": status,
                                 "user": {"id_str": config["user_id"], "screen_name": config["screen_name"]}})

    def verify(self, endpoint, method, url, header, form, config, state):
        """Every reason the request's signature or credentials are not acceptable."""
        if header is None:
            return ["no OAuth Authorization header"]
        problems = []
        names = [name for name, _ in header]
        params = dict(header)
        if len(names) != len(set(names)):
            problems.append("a header parameter is repeated")
        for required in ("oauth_consumer_key", "oauth_nonce", "oauth_signature", "oauth_signature_method",
                         "oauth_timestamp"):
            if required not in params:
                problems.append("missing " + required)
        if problems:
            return problems
        if params["oauth_consumer_key"] != config["consumer_key"]:
            problems.append("unknown consumer key")
        if params["oauth_signature_method"] != "HMAC-SHA1":
            problems.append("signature method is not HMAC-SHA1")
        if params.get("oauth_version", "1.0") != "1.0":
            problems.append("oauth_version is not 1.0")
        nonce, stamp = params["oauth_nonce"], params["oauth_timestamp"]
        if not NONCE.match(nonce) or not 123400 <= int(nonce, 16) <= 2147483646:
            problems.append("nonce out of form: " + nonce)
        if not stamp.isdigit() or abs(int(stamp) - time.time()) > 300:
            problems.append("time stamp too far from now: " + stamp)
        if (nonce, stamp) in state.seen_nonces:
            problems.append("nonce used before")
        state.seen_nonces.add((nonce, stamp))

        # The signature, recomputed from what arrived (RFC 5849 section 3.4).
        signed = [(n, v) for n, v in header if n not in ("realm", "oauth_signature")]
        signed += urllib.parse.parse_qsl(url.query, keep_blank_values=True)
        signed += form
        normalized = "&".join("%s=%s" % pair for pair in sorted((encode(n), encode(v)) for n, v in signed))
        host = (self.headers.get("Host") or "").lower()
        if host.endswith(":443"):
            host = host[:-4]
        base = "&".join([method.upper(), encode("https://%s%s" % (host, url.path)), encode(normalized)])
        token_secret = ""
        if endpoint == "update":
            token_secret = config["access_secret"]
        key = encode(config["consumer_secret"]) + "&" + encode(token_secret)
        expected = base64.b64encode(hmac.new(key.encode(), base.encode(), hashlib.sha1).digest()).decode()
        if not hmac.compare_digest(expected, params["oauth_signature"]):
            problems.append("signature does not match")

        # What each step must and must not carry.
        if endpoint == "request_token":
            if dict(form).get("oauth_callback") != "oob":
                problems.append("form body lacks oauth_callback=oob")
            for name in ("oauth_token", "oauth_verifier", "oauth_callback"):
                if name in params:
                    problems.append("header carries " + name)
        elif endpoint == "access_token":
            if params.get("oauth_token") != config["request_token"]:
                problems.append("unknown request token")
            if "oauth_verifier" not in params:
                problems.append("header lacks oauth_verifier")
        else:
            if params.get("oauth_token") != config["access_token"]:
                problems.append("unknown access token")
            if "oauth_verifier" in params:
                problems.append("header carries oauth_verifier")
            if "status" in params:
                problems.append("header carries status")
        for secret in ("oauth_consumer_secret", "oauth_token_secret"):
            if secret in params:
                problems.append("header carries " + secret)
        return problems

    def authenticate(self, url):
        # The token stands in the address as it was issued (not encoded), so it is compared raw.
        found = re.search(r"(?:^|&)oauth_token=([^&]*)", url.query)
        token = found.group(1) if found else ""
        with self.server.state.lock:
            config = dict(self.server.state.config)
        if token != config["request_token"]:
            return self.answer(400, "<html><body>Unknown request token.</body></html>", "text/html")
        return self.answer(200, "<html><body><p>Authorise Zandoro. Your PIN:</p><code id=\"pin\">%s</code>"
                           "</body></html>" % config["pin"], "text/html")

    # ---- test hooks ----

    def echo(self, url, body):
        query = urllib.parse.parse_qs(url.query)
        if "delay" in query:
            time.sleep(float(query["delay"][0]))
        if query.get("drop"):
            return self.drop()
        status = int(query.get("status", ["200"])[0])
        self.answer(status, {"method": self.command, "path": url.path, "headers": dict(self.headers.items()),
                             "body_hex": body.hex()})

    def control(self, command, body):
        state = self.server.state
        try:
            data = json.loads(body.decode() or "{}")
        except ValueError:
            return self.answer(400, {"error": "control body is not JSON"})
        with state.lock:
            try:
                if command == "reset":
                    state.reset()
                    result = {"ok": True}
                elif command == "fault":
                    state.add_fault(dict(data))
                    result = {"ok": True}
                elif command == "clear-faults":
                    state.faults = {}
                    result = {"ok": True}
                elif command == "config":
                    unknown = set(data) - set(state.config)
                    if unknown:
                        raise ValueError("unknown settings: " + ", ".join(sorted(unknown)))
                    state.config.update({k: str(v) for k, v in data.items()})
                    result = dict(state.config)
                elif command == "requests":
                    result = state.requests
                elif command == "statuses":
                    result = state.statuses
                else:
                    return self.answer(404, {"error": "unknown control command: " + command})
            except ValueError as error:
                return self.answer(400, {"error": str(error)})
        self.answer(200, result)


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A client that gave up (a timeout, an aborted request) is expected here; say so briefly.
        error = sys.exc_info()[1]
        if self.verbose or not isinstance(error, (OSError, ssl.SSLError)):
            sys.stderr.write("peer: request from %s failed: %r\n" % (client_address[0], error))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--dir", required=True, help="directory for cert.pem and key.pem (made when missing)")
    parser.add_argument("--port", type=int, default=0, help="port to listen on (0: any free port)")
    parser.add_argument("--consumer-key", default="peerconsumerkey0000000001")
    parser.add_argument("--consumer-secret", default="peerconsumersecret000000000000000000000000000000001")
    parser.add_argument("--request-token", default="req%2Dtoken")
    parser.add_argument("--request-secret", default="req-secret")
    parser.add_argument("--pin", default="2718281")
    parser.add_argument("--access-token", default="12345-access%2Dtoken")
    parser.add_argument("--access-secret", default="access-secret")
    parser.add_argument("--user-id", default="12345")
    parser.add_argument("--screen-name", default="zandoro_player")
    parser.add_argument("--fault", action="append", default=[],
                        help="ENDPOINT=MODE[,key=value...], may repeat (see README.md)")
    parser.add_argument("--verbose", action="store_true", help="log each request on standard error")
    args = parser.parse_args()

    os.makedirs(args.dir, exist_ok=True)
    cert, key = make_certificate(args.dir)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)

    server = Server(("127.0.0.1", args.port), Handler)
    # The handshake happens in the request's own thread, so a stuck client blocks nobody else.
    server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
    server.state = State(args)
    server.verbose = args.verbose
    port = server.server_address[1]
    print("READY port=%d cert=%s" % (port, cert), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
