#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Start-up against a window manager that does not answer: runs the program
and the minimal Qt window (bench_baseline) in turns under a private Xvfb with
openbox, once with openbox answering and once with it stopped (SIGSTOP), and
prints the time from exec to the creation of the 751x563 top-level window.
A stopped manager never maps the window, so creation is the last step either
program takes on its own that can be seen. Then, with openbox stopped for a
second from before the start, the time from its continuing to its taking the
window (the reparenting): what the user waits for once the manager runs.

usage: stalled_wm.py --program PATH --baseline PATH [--runs N]"""
import argparse
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, display, error

p = argparse.ArgumentParser()
p.add_argument("--program", required=True)
p.add_argument("--baseline", required=True)
p.add_argument("--runs", type=int, default=20)
args = p.parse_args()

tmp = tempfile.mkdtemp()
r, w = os.pipe()
xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                         "-noreset"], pass_fds=[w], stderr=subprocess.DEVNULL)
os.close(w)
number = b""
while not number.endswith(b"\n"):
    chunk = os.read(r, 16)
    if not chunk:
        sys.exit("Xvfb gave no display number")
    number += chunk
env = dict(os.environ, DISPLAY=":" + number.decode().strip(), HOME=tmp, XDG_CONFIG_HOME=tmp,
           XDG_RUNTIME_DIR=tmp)
for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "STARTUP_SHOW_STATE"):
    env.pop(name, None)
os.chmod(tmp, 0o700)
d = display.Display(env["DISPLAY"])
root = d.screen().root
wm = subprocess.Popen(["openbox", "--sm-disable"], env=env, stderr=subprocess.DEVNULL)
check = d.intern_atom("_NET_SUPPORTING_WM_CHECK")
while not root.get_full_property(check, X.AnyPropertyType):
    time.sleep(0.05)
root.change_attributes(event_mask=X.SubstructureNotifyMask)
d.sync()


def created_ms(argv):
    """Milliseconds from exec to the CreateNotify of the 751x563 window."""
    while d.pending_events():
        d.next_event()
    t0 = time.monotonic()
    child = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    result = None
    deadline = t0 + 10
    while result is None and time.monotonic() < deadline:
        if not d.pending_events():
            time.sleep(0.0005)
            continue
        e = d.next_event()
        if e.type == X.CreateNotify and e.width == 751 and e.height == 563 and not e.override:
            result = (time.monotonic() - t0) * 1000
    child.kill()
    child.wait()
    # Let the server drop the client's windows before the next run.
    time.sleep(0.2)
    return result


def framed_after_continue_ms(argv, stopped_s=1.0):
    """Milliseconds from SIGCONT to the ReparentNotify of the 751x563 window,
    openbox stopped from before the start."""
    while d.pending_events():
        d.next_event()
    wm.send_signal(signal.SIGSTOP)
    child = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = None
    t_end = time.monotonic() + stopped_s
    while time.monotonic() < t_end:
        if not d.pending_events():
            time.sleep(0.0005)
            continue
        e = d.next_event()
        if e.type == X.CreateNotify and e.width == 751 and e.height == 563 and not e.override:
            window = e.window.id
    t0 = time.monotonic()
    wm.send_signal(signal.SIGCONT)
    result = None
    deadline = t0 + 10
    while window is not None and result is None and time.monotonic() < deadline:
        if not d.pending_events():
            time.sleep(0.0005)
            continue
        e = d.next_event()
        if e.type == X.ReparentNotify and e.window.id == window:
            result = (time.monotonic() - t0) * 1000
    child.kill()
    child.wait()
    time.sleep(0.2)
    return result


def figures(values):
    ok = [v for v in values if v is not None]
    if not ok:
        return "no window"
    return (f"median {statistics.median(ok):6.1f} ms, min {min(ok):6.1f}, max {max(ok):6.1f}"
            f" ({len(ok)} of {len(values)} runs)")


print(f"Exec to window creation, Xvfb {env['DISPLAY']} 1280x1024 with openbox, {args.runs} runs each")
for label in ("openbox answering", "openbox stopped"):
    if label == "openbox stopped":
        wm.send_signal(signal.SIGSTOP)
    times = {"program": [], "plain Qt window": []}
    created_ms([args.program])  # warm caches
    for _ in range(args.runs):
        times["program"].append(created_ms([args.program]))
        times["plain Qt window"].append(created_ms([args.baseline]))
    for name, values in times.items():
        print(f"  {label:18} {name:16} {figures(values)}")
    prog = [v for v in times["program"] if v is not None]
    base = [v for v in times["plain Qt window"] if v is not None]
    if prog and base:
        print(f"  {label:18} {'difference':16} {statistics.median(prog) - statistics.median(base):+6.1f} ms (medians)")
wm.send_signal(signal.SIGCONT)
label = "openbox continued"
times = {"program": [], "plain Qt window": []}
for _ in range(max(1, args.runs // 4)):
    times["program"].append(framed_after_continue_ms([args.program]))
    times["plain Qt window"].append(framed_after_continue_ms([args.baseline]))
print("Continue to the window framed, openbox stopped for 1 s from before the start")
for name, values in times.items():
    print(f"  {label:18} {name:16} {figures(values)}")
wm.terminate()
wm.wait()
xvfb.terminate()
xvfb.wait()
try:
    os.rmdir(tmp)
except OSError:
    pass
