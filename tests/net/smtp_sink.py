#!/usr/bin/env python3
"""A local SMTP server for the mail tests: loopback only, STARTTLS required before AUTH.

    smtp_sink.py --port N --cert CERT --key KEY --out DIR [--user U --password P]

Each mail it accepts is written to DIR as a numbered .eml file (the envelope recipients in a
first "X-Envelope-To:" line); DIR/connections holds the number of connections taken so far.
It prints "ready PORT" once it listens and runs until killed.
"""
import argparse
import asyncio
import os
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Sink:
    def __init__(self, out):
        self.out = out
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        path = os.path.join(self.out, "%04d.eml" % self.count)
        with open(path + ".part", "wb") as f:
            f.write(b"X-Envelope-To: " + ",".join(envelope.rcpt_tos).encode() + b"\r\n")
            f.write(envelope.original_content or envelope.content)
        os.rename(path + ".part", path)
        return "250 OK"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--cert", required=True)
    p.add_argument("--key", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--user", default="")
    p.add_argument("--password", default="")
    a = p.parse_args()

    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(a.cert, a.key)

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login.decode() == a.user
              and auth_data.password.decode() == a.password)
        return AuthResult(success=ok)

    connections = [0]
    counting = [False]  # the controller's own check at its start is no client

    class Controlled(Controller):
        def factory(self):
            connections[0] += 1 if counting[0] else 0
            with open(os.path.join(a.out, "connections.part"), "w") as f:
                f.write(str(connections[0]))
            os.replace(os.path.join(a.out, "connections.part"), os.path.join(a.out, "connections"))
            return SMTP(self.handler, hostname="localhost", tls_context=context, require_starttls=True,
                        auth_required=bool(a.user), auth_require_tls=True, authenticator=authenticator)

    port = a.port
    if port == 0:
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            port = probe.getsockname()[1]
    controller = Controlled(Sink(a.out), hostname="127.0.0.1", port=port)
    controller.start()
    counting[0] = True
    print("ready %d" % port, flush=True)
    try:
        sys.stdin.read()  # ends when the test closes our input or kills us
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
