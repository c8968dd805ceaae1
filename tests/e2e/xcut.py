#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A display of its own in front of the X server at DISPLAY that vanishes at
a chosen point of its clients' traffic, as the server would if it ended
there: its sockets go, every connection closes.

  xcut.py STATE [c:BYTES[+] | s:BYTES[+]]

c:BYTES vanishes once the clients have sent BYTES bytes (c:0 as soon as
one connects), s:BYTES once the server has sent them BYTES; without one it
only counts. With "+", a new display takes the same number at once, as
where a display manager starts the X server again; it accepts connections
and answers nothing. SIGUSR1 makes it vanish at once, SIGTERM ends it
(after a "+", the display that came next too). The number's lock (the X
server's lock file, or libwayland's NAME.lock) is held from the start to
the end, across a "+". STATE.display gets the display number once it
listens; STATE gets "SENT RECEIVED running|cut" after every transfer.
With XCUT_WAYLAND set it stands in front of the Wayland compositor at
WAYLAND_DISPLAY instead, as $XDG_RUNTIME_DIR/wayland-cut-N, and passes the
file descriptors that go with the messages; STATE.display gets that name.
"""
import fcntl
import os
import re
import selectors
import signal
import socket
import sys

SOCKET_DIR = "/tmp/.X11-unix"
WAYLAND = bool(os.environ.get("XCUT_WAYLAND"))
RUNTIME_DIR = os.environ.get("XDG_RUNTIME_DIR", "")


def server_socket():
    if WAYLAND:
        name = os.environ.get("WAYLAND_DISPLAY", "wayland-0")
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        s.connect(name if name.startswith("/") else f"{RUNTIME_DIR}/{name}")
        return s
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


def socket_path(number):
    return f"{RUNTIME_DIR}/wayland-cut-{number}" if WAYLAND else f"{SOCKET_DIR}/X{number}"


def bind(number):
    path = socket_path(number)
    sockets = []
    try:
        for address in (path,) if WAYLAND else ("\0" + path, path):
            s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            sockets.append(s)
            s.bind(address)
            s.listen(16)
        return sockets
    except OSError:
        for s in sockets:
            s.close()
        return None


def owner_gone(path):
    try:
        with open(path) as f:
            os.kill(int(f.read()), 0)
    except ProcessLookupError:
        return True
    except (OSError, ValueError):
        # Gone as well, or not ours to judge, or a lock still being written.
        pass
    return False


def remove_if_stale(lock):
    """A lock whose owner is gone is removed, as X servers do. Others may be
    doing the same, or one may have taken the number anew since the lock was
    read: so the lock is first moved aside, which only one of them can do,
    and put back if it turns out to have a live owner."""
    if not owner_gone(lock):
        return
    aside = f"{lock}.{os.getpid()}"
    try:
        os.rename(lock, aside)
    except OSError:
        return
    if not owner_gone(aside):
        try:
            os.link(aside, lock)
        except OSError:
            pass
    os.unlink(aside)


held_locks = []


def wayland_lock(number):
    """The name's lock, held as long as this display or the one that comes
    next has the name, as a compositor holds NAME.lock (libwayland-server).
    Without it another stand-in started meanwhile could take the name while
    the socket is gone for a moment, and this one's end would remove that
    one's socket: a client started for the one would reach another."""
    path = socket_path(number) + ".lock"
    fd = os.open(path, os.O_RDWR | os.O_CREAT | os.O_CLOEXEC, 0o660)
    try:
        fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
        # Locked, but unlinked by its owner as it ended: not the name's lock.
        if os.fstat(fd).st_ino == os.stat(path).st_ino:
            held_locks.append(fd)
            return True
    except OSError:
        pass
    os.close(fd)
    return False


def listen():
    """The first free display number from 900 on, taken the way X servers
    take one: a lock file, then the abstract and the file socket. The
    lowest, as Xvfb -displayfd takes it: the next display often gets the
    number of one that just vanished."""
    for number in range(900, 1900):
        if WAYLAND:
            if not wayland_lock(number):
                continue
            # A socket left by a compositor that is gone, as libwayland
            # removes it.
            try:
                os.unlink(socket_path(number))
            except FileNotFoundError:
                pass
            sockets = bind(number)
            if sockets:
                return number, sockets, [socket_path(number) + ".lock", socket_path(number)]
            os.close(held_locks.pop())
            continue
        lock = f"/tmp/.X{number}-lock"
        try:
            fd = os.open(lock, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
        except FileExistsError:
            remove_if_stale(lock)
            continue
        os.write(fd, b"%10d\n" % os.getpid())
        os.close(fd)
        sockets = bind(number)
        if sockets:
            return number, sockets, [lock, f"{SOCKET_DIR}/X{number}"]
        os.unlink(lock)
    sys.exit("xcut: no free display number")


def array_of(fds):
    import array
    return array.array("i", fds)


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

    # The socket goes before the lock: once the lock is free, another
    # display may take the name.
    def end():
        for name in reversed(files):
            try:
                os.unlink(name)
            except OSError:
                pass
        sys.exit(0)

    def vanish():
        if cut[0]:
            return
        cut[0] = True
        for s in listeners + list(peers):
            sel.unregister(s)
            s.close()
        for name in files[1:] if again else reversed(files):
            if not name:
                continue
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

    asked = {signal.SIGUSR1: False, signal.SIGTERM: False}

    def ask(signum, _):
        asked[signum] = True

    signal.signal(signal.SIGUSR1, ask)
    signal.signal(signal.SIGTERM, ask)
    for s in listeners:
        sel.register(s, selectors.EVENT_READ, "listen")
    with open(state + ".display", "w") as f:
        f.write(f"wayland-cut-{number}\n" if WAYLAND else f"{number}\n")
    report()

    while True:
        if asked[signal.SIGTERM]:
            end()
        if asked[signal.SIGUSR1]:
            asked[signal.SIGUSR1] = False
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
            fds = []
            try:
                data, ancillary, _, _ = s.recvmsg(65536, socket.CMSG_SPACE(28 * 4))
                for level, kind, payload in ancillary:
                    if level == socket.SOL_SOCKET and kind == socket.SCM_RIGHTS:
                        fds += list(memoryview(payload)[: len(payload) - len(payload) % 4].cast("i"))
            except OSError:
                data = b""
            if not data:
                # One end closed: so does the other, as a server would.
                for closing in (s, other):
                    sel.unregister(closing)
                    del peers[closing]
                    closing.close()
                break
            last = side == cut_side and counts[side] + len(data) >= cut_at
            if last:
                data = data[: cut_at - counts[side]]
            try:
                if fds:
                    sent = other.sendmsg([data], [(socket.SOL_SOCKET, socket.SCM_RIGHTS, bytes(memoryview(array_of(fds))))])
                    other.sendall(data[sent:])
                else:
                    other.sendall(data)
            except OSError:
                pass
            for fd in fds:
                os.close(fd)
            counts[side] += len(data)
            report()
            if last:
                vanish()
                break


if __name__ == "__main__":
    main()
