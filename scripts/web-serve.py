#!/usr/bin/env python3
"""Serves the phone build's folder: the page, its script, the wasm and the data file, gzipped
when the browser takes it, with the right types. Nothing else is served (no listing, no paths
outside the folder), and no cross-origin isolation is needed."""

import argparse
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
}


def make_handler(folder):
    files = {name for name in os.listdir(folder) if os.path.splitext(name)[1] in TYPES}

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            self.send(True)

        def do_HEAD(self):
            self.send(False)

        def send(self, body):
            name = self.path.split("?", 1)[0].lstrip("/") or "index.html"
            if name not in files:
                self.send_error(404)
                return
            path = os.path.join(folder, name)
            gzipped = path + ".gz"
            encoding = None
            if "gzip" in self.headers.get("Accept-Encoding", "") and os.path.exists(gzipped):
                path, encoding = gzipped, "gzip"
            with open(path, "rb") as f:
                data = f.read()
            self.send_response(200)
            self.send_header("Content-Type", TYPES[os.path.splitext(name)[1]])
            self.send_header("Content-Length", str(len(data)))
            self.send_header("Cache-Control", "no-cache")
            if encoding:
                self.send_header("Content-Encoding", encoding)
            self.end_headers()
            if body:
                self.wfile.write(data)

        def log_message(self, format, *args):
            if os.environ.get("GUNSIM_WEB_QUIET") != "1":
                super().log_message(format, *args)

    return Handler


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("folder")
    args = parser.parse_args()
    server = http.server.ThreadingHTTPServer((args.bind, args.port), make_handler(args.folder))
    # The test asks for port 0 and reads the one it got from here.
    print(f"web-serve: listening on {args.bind}:{server.server_address[1]}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
