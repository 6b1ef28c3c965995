#!/usr/bin/env python3
"""The page's small static server: the site folder on 127.0.0.1, a file's .gz twin sent with
Content-Encoding: gzip to a client that accepts it, no path outside the folder.
    scripts/web-serve.py SITE_FOLDER [--port N] [--extra URL_PREFIX=FOLDER ...]
--extra serves another folder under a prefix (the browser test's scripts)."""
import argparse
import http.server
import os
import sys
import urllib.parse

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".html": "text/html; charset=utf-8",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".data": "application/octet-stream",
}


def make_handler(root, extras):
    class Handler(http.server.BaseHTTPRequestHandler):
        def log_message(self, fmt, *args):
            if os.environ.get("LASTWALL_SERVE_LOG"):
                sys.stderr.write("web-serve: " + fmt % args + "\n")

        def resolve(self):
            path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
            base, rel = root, path
            for prefix, folder in extras:
                if path.startswith(prefix):
                    base, rel = folder, path[len(prefix):]
                    break
            if rel.endswith("/") or rel == "":
                rel += "index.html"
            full = os.path.realpath(os.path.join(base, rel.lstrip("/")))
            # Confined to the served folder: no "..", no link leading out of it.
            if full != base and not full.startswith(base + os.sep):
                return None
            return full if os.path.isfile(full) else None

        def do_GET(self):
            self.send(True)

        def do_HEAD(self):
            self.send(False)

        def send(self, body):
            full = self.resolve()
            if full is None:
                self.send_error(404, "not found")
                return
            kind = TYPES.get(os.path.splitext(full)[1], "application/octet-stream")
            accepts = "gzip" in self.headers.get("Accept-Encoding", "")
            sent = full
            if accepts and os.path.isfile(full + ".gz"):
                sent = full + ".gz"
            with open(sent, "rb") as f:
                data = f.read()
            self.send_response(200)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(data)))
            if sent != full:
                self.send_header("Content-Encoding", "gzip")
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            if body:
                self.wfile.write(data)

    return Handler


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("site")
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--extra", action="append", default=[])
    a = ap.parse_args()
    root = os.path.realpath(a.site)
    extras = []
    for e in a.extra:
        prefix, _, folder = e.partition("=")
        extras.append(("/" + prefix.strip("/") + "/", os.path.realpath(folder)))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", a.port), make_handler(root, extras))
    print("Lastwall is served on http://127.0.0.1:%d/ (Ctrl+C stops)" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
