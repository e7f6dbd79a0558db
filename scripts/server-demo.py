#!/usr/bin/python3
"""A stand-in for the maker's server on this machine, for trying the demo installation's exchange.

    /usr/bin/python3 scripts/server-demo.py [FOLDER]      (FOLDER: dist/server by default)

FTP on 127.0.0.1:2121 (account tolv / tolvdemo, root FOLDER) receives what "Assistenza On line" sends under
FOLDER/orvena/ovx/tolvbckp/; HTTP on 127.0.0.1:8021 serves FOLDER/orvena with the two list pages the
download window shows. These are the values dist/Server.ini is made with. Ctrl-C stops both.
"""
import functools
import html
import http.server
import os
import sys
import threading
import urllib.parse

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "dist/server")
site = os.path.join(root, "orvena")
for sub in ("backup", "stemma"):
    os.makedirs(os.path.join(site, "ovx", "tolvbckp", sub), exist_ok=True)

LISTS = {"/ovx/tolvbckp/listdown.php": "backup", "/ovx/tolvbckp/listdownstemma.php": "stemma"}


class Site(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        if url.path not in LISTS:
            return super().do_GET()
        folder = LISTS[url.path]
        code = urllib.parse.parse_qs(url.query).get("codice", [""])[0]
        names = sorted(n for n in os.listdir(os.path.join(site, "ovx", "tolvbckp", folder))
                       if n.startswith("c" + code) and not n.endswith(".part"))
        rows = "".join('<li><a href="%s/%s">%s</a></li>' % (folder, urllib.parse.quote(n), html.escape(n))
                       for n in names)
        body = ("<html><body><h3>Archivi dell'ente %s</h3><ul>%s</ul></body></html>"
                % (html.escape(code), rows or "<li>nessun file</li>")).encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


authorizer = DummyAuthorizer()
authorizer.add_user("tolv", "tolvdemo", root, perm="elradfmw")
FTPHandler.authorizer = authorizer
ftp = FTPServer(("127.0.0.1", 2121), FTPHandler)
web = http.server.ThreadingHTTPServer(("127.0.0.1", 8021), functools.partial(Site, directory=site))
threading.Thread(target=web.serve_forever, daemon=True).start()
print("FTP 127.0.0.1:2121 (tolv/tolvdemo) and HTTP http://127.0.0.1:8021 on %s" % root, flush=True)
try:
    ftp.serve_forever()
except KeyboardInterrupt:
    pass
