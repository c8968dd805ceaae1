#!/usr/bin/env python3
"""A display of its own in front of the X server at DISPLAY that vanishes at
a chosen point of its clients' traffic, as the server would if it ended
there: its sockets go, every connection closes.

  xcut.py STATE [c:BYTES[+] | s:BYTES[+]]

c:BYTES vanishes once the clients have sent BYTES bytes (c:0 as soon as
one connects), s:BYTES once the server has sent them BYTES; without one it
only counts. With "+", a new display takes the same number at once, as
where a display manager starts the X server again; it accepts connections
and answers nothing. SIGUSR1 makes it vanish at once (and, after a "+",
ends it), SIGTERM too. STATE.display gets the display number once it
listens; STATE gets "SENT RECEIVED running|cut" after every transfer.
"""
import os
import re
import selectors
import signal
import socket
import sys

SOCKET_DIR = "/tmp/.X11-unix"


def server_socket():
    number = re.match(r"^(?:unix)?:(\d+)", os.environ.get("DISPLAY", ""))
    if not number:
        sys.exit("xcut: DISPLAY is not a local display")
    path = f"{SOCKET_DIR}/X{number.group(1)}"
    for address in ("\0" + path, path):
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            s.connect(address)
            return s
        except OSError:
            s.close()
    sys.exit(f"xcut: no X server at {path}")


def bind(number):
    path = f"{SOCKET_DIR}/X{number}"
    sockets = []
    try:
        for address in ("\0" + path, path):
            s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            sockets.append(s)
            s.bind(address)
            s.listen(16)
        return sockets
    except OSError:
        for s in sockets:
            s.close()
        return None


def listen():
    """The first free display number from 900 on, taken the way X servers
    take one: a lock file, then the abstract and the file socket. The
    lowest, as Xvfb -displayfd takes it: the next display often gets the
    number of one that just vanished."""
    for number in range(900, 1900):
        lock = f"/tmp/.X{number}-lock"
        try:
            fd = os.open(lock, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
        except FileExistsError:
            continue
        os.write(fd, b"%10d\n" % os.getpid())
        os.close(fd)
        sockets = bind(number)
        if sockets:
            return number, sockets, [lock, f"{SOCKET_DIR}/X{number}"]
        os.unlink(lock)
    sys.exit("xcut: no free display number")


def main():
    state = sys.argv[1]
    cut_side, cut_at, again = None, None, False
    if len(sys.argv) > 2:
        cut_side, bytes_ = sys.argv[2].split(":")
        again = bytes_.endswith("+")
        cut_at = int(bytes_.rstrip("+"))
    number, listeners, files = listen()
    counts = {"c": 0, "s": 0}
    cut = [False]
    sel = selectors.DefaultSelector()
    peers = {}
    held = []

    def report():
        with open(state + ".tmp", "w") as f:
            f.write(f"{counts['c']} {counts['s']} {'cut' if cut[0] else 'running'}\n")
        os.replace(state + ".tmp", state)

    def vanish():
        if cut[0]:
            sys.exit(0)
        cut[0] = True
        for s in listeners + list(peers):
            sel.unregister(s)
            s.close()
        for name in files[1:] if again else files:
            try:
                os.unlink(name)
            except OSError:
                pass
        peers.clear()
        report()
        if not again:
            sys.exit(0)
        # The display that comes next: it takes clients and says nothing.
        listeners[:] = bind(number) or []
        for s in listeners:
            sel.register(s, selectors.EVENT_READ, "listen")

    asked = [False]

    def ask(*_):
        asked[0] = True

    signal.signal(signal.SIGUSR1, ask)
    signal.signal(signal.SIGTERM, ask)
    for s in listeners:
        sel.register(s, selectors.EVENT_READ, "listen")
    with open(state + ".display", "w") as f:
        f.write(f"{number}\n")
    report()

    while True:
        if asked[0]:
            asked[0] = False
            vanish()
        for key, _ in sel.select(0.05):
            s = key.fileobj
            if key.data == "listen":
                client, _ = s.accept()
                if cut[0]:
                    held.append(client)
                    continue
                if cut_side == "c" and cut_at == 0:
                    client.close()
                    vanish()
                    break
                upstream = server_socket()
                peers[client] = (upstream, "c")
                peers[upstream] = (client, "s")
                sel.register(client, selectors.EVENT_READ)
                sel.register(upstream, selectors.EVENT_READ)
                continue
            other, side = peers[s]
            try:
                data = s.recv(65536)
            except OSError:
                data = b""
            if not data:
                # One end closed: so does the other, as a server would.
                for end in (s, other):
                    sel.unregister(end)
                    del peers[end]
                    end.close()
                break
            last = side == cut_side and counts[side] + len(data) >= cut_at
            if last:
                data = data[: cut_at - counts[side]]
            try:
                other.sendall(data)
            except OSError:
                pass
            counts[side] += len(data)
            report()
            if last:
                vanish()
                break


if __name__ == "__main__":
    main()
