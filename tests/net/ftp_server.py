#!/usr/bin/env python3
"""A local FTP server for the FTP tests: loopback only, one user with a home folder.

    ftp_server.py --root DIR --user U --password P [--cert CERT --key KEY]
                  [--port N] [--silent]

With a certificate it offers AUTH TLS; --silent accepts connections and never answers.
It prints "ready PORT" once it listens and runs until its standard input closes.
"""
import argparse
import socket
import sys
import threading


def silent(port):
    s = socket.socket()
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("127.0.0.1", port))
    s.listen(8)
    held = []

    def accept():
        while True:
            c, _ = s.accept()
            held.append(c)

    threading.Thread(target=accept, daemon=True).start()
    print("ready %d" % s.getsockname()[1], flush=True)
    sys.stdin.read()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--root")
    p.add_argument("--user", default="ftpuser")
    p.add_argument("--password", default="s3cret")
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--silent", action="store_true")
    p.add_argument("--port", type=int, default=0)
    a = p.parse_args()
    if a.silent:
        silent(a.port)
        return

    import logging
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.servers import FTPServer

    logging.basicConfig(level=logging.CRITICAL)
    auth = DummyAuthorizer()
    auth.add_user(a.user, a.password, a.root, perm="elradfmwMT")
    if a.cert:
        from pyftpdlib.handlers import TLS_FTPHandler

        class Handler(TLS_FTPHandler):
            # This server's TLS data connections fail against libcurl; the login and the
            # commands stay encrypted while the file bytes go in clear.
            def ftp_PROT(self, line):
                self.respond("536 PROT P not offered here.")

        Handler.certfile = a.cert
        Handler.keyfile = a.key
        Handler.tls_control_required = False
        Handler.tls_data_required = False
    else:
        from pyftpdlib.handlers import FTPHandler as Handler
    Handler.authorizer = auth
    Handler.banner = "zym test server"
    Handler.passive_ports = None
    server = FTPServer(("127.0.0.1", a.port), Handler)
    print("ready %d" % server.socket.getsockname()[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdin.read()
    server.close_all()


if __name__ == "__main__":
    main()
