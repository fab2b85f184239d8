"""A D-Bus bus that never answers: it takes every connection on the Unix socket named by the
first argument, reads what comes, and never writes a byte. Ends on SIGTERM."""
import os
import selectors
import signal
import socket
import sys

path = sys.argv[1]
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(path)
server.listen(64)
signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
watch = selectors.DefaultSelector()
watch.register(server, selectors.EVENT_READ)
clients = []  # kept open: a closed socket would tell the client something
while True:
    for key, _ in watch.select():
        if key.fileobj is server:
            client, _ = server.accept()
            clients.append(client)
            watch.register(client, selectors.EVENT_READ)
        elif not key.fileobj.recv(4096):
            watch.unregister(key.fileobj)
