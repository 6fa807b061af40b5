#!/usr/bin/python3
"""An FTP server for the upload tests, on 127.0.0.1 only.

Prints "PORT <n>" once it listens, then serves until killed or until its
parent goes. Modes: a plain server, one with explicit TLS (a certificate it
makes itself into --cert-dir), one that drops every connection once a stored
file passed --drop-after bytes, one that sends --slow bytes a second, and one
that answers every line with garbage.
"""
import argparse
import os
import socket
import sys
import threading


def make_certificate(folder):
    from OpenSSL import crypto
    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.get_subject().CN = "127.0.0.1"
    cert.set_serial_number(1)
    cert.gmtime_adj_notBefore(-60)
    cert.gmtime_adj_notAfter(24 * 3600)
    cert.set_issuer(cert.get_subject())
    cert.set_pubkey(key)
    cert.add_extensions([
        crypto.X509Extension(b"subjectAltName", False, b"IP:127.0.0.1,DNS:localhost"),
        crypto.X509Extension(b"basicConstraints", True, b"CA:TRUE"),
    ])
    cert.sign(key, "sha256")
    cert_path = os.path.join(folder, "server-cert.pem")
    key_path = os.path.join(folder, "server-key.pem")
    with open(cert_path, "wb") as out:
        out.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))
    with open(key_path, "wb") as out:
        out.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key))
    return cert_path, key_path


def serve_garbage(listener):
    def answer(conn):
        with conn:
            try:
                conn.sendall(b"HELLO THIS IS NOT FTP\r\n\x00\xff\xfe ~~\r\n999 ~~ what? ~~\r\n")
                while conn.recv(4096):
                    conn.sendall(b"999 ~~ what? ~~\r\n")
            except OSError:
                pass

    while True:
        conn, _ = listener.accept()
        threading.Thread(target=answer, args=(conn,), daemon=True).start()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", default="demo")
    parser.add_argument("--password", default="secret")
    parser.add_argument("--tls", action="store_true")
    parser.add_argument("--cert-dir")
    parser.add_argument("--drop-after", type=int, default=0)
    parser.add_argument("--slow", type=int, default=0)
    parser.add_argument("--garbage", action="store_true")
    args = parser.parse_args()

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(5)
    port = listener.getsockname()[1]

    if args.garbage:
        print("PORT %d" % port, flush=True)
        serve_garbage(listener)
        return

    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import DTPHandler, FTPHandler, ThrottledDTPHandler
    from pyftpdlib.servers import FTPServer
    import logging
    logging.basicConfig(filename=os.path.join(args.root, "..", "ftp-server.log"),
                        level=logging.DEBUG)

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")
    limit = args.drop_after

    class Counting(DTPHandler):
        """Reads what TLS already decrypted too, and drops the connections
        once a stored file passed --drop-after bytes."""

        def handle_read(self):
            DTPHandler.handle_read(self)
            while self.connected and hasattr(self.socket, "pending") and self.socket.pending():
                DTPHandler.handle_read(self)
            if limit and self.tot_bytes_received >= limit:
                command = self.cmd_channel
                self.close()
                command.close()

        handle_read_event = handle_read

    bases = []
    if args.tls:
        from pyftpdlib.handlers import TLS_FTPHandler, TLS_DTPHandler
        cert, key = make_certificate(args.cert_dir)
        handler = type("Handler", (TLS_FTPHandler,), {})
        handler.certfile = cert
        handler.keyfile = key
        handler.tls_control_required = True
        handler.tls_data_required = True

        # Clients that start the data connection's TLS before the transfer
        # command (libcurl does) would be taken for a dropped connection.
        class EarlyTls(TLS_DTPHandler):
            def readable(self):
                if self._ssl_accepting:
                    return True
                return super().readable()

            def handle_ssl_established(self):
                self._initialized = True

        bases.append(EarlyTls)
    else:
        handler = type("Handler", (FTPHandler,), {})
    if args.slow:
        bases.append(ThrottledDTPHandler)
    bases.append(Counting)
    handler.dtp_handler = type("DTP", tuple(bases), {
        "read_limit": args.slow, "write_limit": args.slow})
    handler.authorizer = authorizer
    handler.passive_ports = None
    handler.timeout = 30
    server = FTPServer(listener, handler)
    print("PORT %d" % port, flush=True)
    server.serve_forever(timeout=0.2)


if __name__ == "__main__":
    sys.exit(main())
