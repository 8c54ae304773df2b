#!/usr/bin/python3
"""Serves a web bundle on 127.0.0.1 only, sending a file's .br or .gz copy, with its
Content-Encoding, to a browser that accepts it. Every answer must be checked again (no-cache),
which costs a 304 when nothing changed.

Usage: webserver.py DIRECTORY PORT
"""
import email.utils
import functools
import http.server
import os
import sys

# Best first.
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]
TYPES = {".wasm": "application/wasm", ".data": "application/octet-stream",
         ".webmanifest": "application/manifest+json", ".js": "text/javascript"}


def accepted(header):
    """The encodings a request's Accept-Encoding allows (a q of 0 refuses one)."""
    names = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        if params.strip().replace(" ", "") in ("q=0", "q=0.0", "q=0.00", "q=0.000"):
            continue
        names.add(name.strip().lower())
    return names


class BundleHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def log_message(self, *args):
        pass

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().send_head()
        allowed = accepted(self.headers.get("Accept-Encoding"))
        for encoding, suffix in ENCODINGS:
            if encoding in allowed and os.path.isfile(path + suffix):
                return self.send_file(path + suffix, self.guess_type(path), encoding)
        return self.send_file(path, self.guess_type(path), None)

    def send_file(self, path, content_type, encoding):
        f = open(path, "rb")
        try:
            stat = os.fstat(f.fileno())
            since = self.headers.get("If-Modified-Since")
            if since and not self.headers.get("If-None-Match"):
                try:
                    if int(stat.st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp():
                        f.close()
                        self.send_response(304)
                        self.send_header("Vary", "Accept-Encoding")
                        self.end_headers()
                        return None
                except (TypeError, ValueError, OverflowError, IndexError):
                    pass
            self.send_response(200)
            self.send_header("Content-Type", content_type)
            if encoding:
                self.send_header("Content-Encoding", encoding)
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Content-Length", str(stat.st_size))
            self.send_header("Last-Modified", self.date_time_string(stat.st_mtime))
            self.end_headers()
            return f
        except Exception:
            f.close()
            raise


def serve(directory, port=0, handler_class=BundleHandler):
    """A threaded server of `directory` on 127.0.0.1 (port 0: a free one)."""
    handler = functools.partial(handler_class, directory=directory)
    return http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)


def main():
    if sys.argv[1:] in (["--help"], ["-h"]):
        print("usage: webserver.py DIRECTORY PORT")
        return
    if len(sys.argv) != 3 or not sys.argv[2].isdigit() or sys.argv[1].startswith("-"):
        print("usage: webserver.py DIRECTORY PORT", file=sys.stderr)
        sys.exit(2)
    server = serve(sys.argv[1], int(sys.argv[2]))
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
