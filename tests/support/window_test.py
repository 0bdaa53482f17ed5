"""What every window test needs to drive pocketview as a user does (needs an X display).

Programs run with their output read line by line; windows are found by title, clicked,
dragged and typed into with real X events (xdotool), closed with WM_DELETE_WINDOW
(python3-xlib), and read back as pixels (`import`). Widget positions come from the
report build's widget report. Checks print one line each and are counted for the
exit status.

CTest puts this folder on PYTHONPATH and runs Debian's /usr/bin/python3, which has
python3-xlib. By hand: PYTHONPATH=tests/support /usr/bin/python3 TEST ARGS...
"""

import os
import queue
import subprocess
import tempfile
import threading
import time

from Xlib import X, display as xdisplay, protocol

VIEWER_TITLE = "Vedodovuzur Idadizizavar iz Evevuvavid, Edira Rur 2007"
failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def exit_status():
    """1 when any check failed, after saying how many."""
    if failures:
        print(f"{len(failures)} check(s) failed", flush=True)
        return 1
    return 0


class Program:
    """A running pocketview whose standard output is read line by line."""

    def __init__(self, path, env=None, args=(), cwd=None):
        self.proc = subprocess.Popen([path, *args], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                     env=env, cwd=cwd)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self.controls = find_window("^Controls$")
        self.viewer = find_window("^" + VIEWER_TITLE + "$")

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line)

    def wait_line(self, expected, timeout=5.0):
        """Skips lines until one equals `expected`; False when none comes in time."""
        end = time.time() + timeout
        while time.time() < end:
            try:
                if self.lines.get(timeout=0.1) == expected:
                    return True
            except queue.Empty:
                pass
        return False

    def next_line(self, prefix, timeout=5.0):
        """Skips lines until one starts with `prefix` and returns it; "" when none comes in time."""
        end = time.time() + timeout
        while time.time() < end:
            try:
                line = self.lines.get(timeout=0.1)
            except queue.Empty:
                continue
            if line.startswith(prefix):
                return line
        return ""

    def cpu_ticks(self):
        with open(f"/proc/{self.proc.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])  # utime + stime

    def wait_exit(self, timeout=10.0):
        """The exit status, or None (after killing it) when it is still running."""
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            return None


def close_and_wait(program):
    close(program.viewer)
    check(program.wait_exit() == 0, "closing the drawing window ends the process with status 0")


def scratch_with(data, *names):
    """A fresh folder holding links to the named data files, so short names reach them
    and written files land beside them."""
    scratch = tempfile.mkdtemp()
    for name in names:
        os.symlink(os.path.join(data, name), os.path.join(scratch, name))
    return scratch


def qelm_points(path):
    """The points of a QELM file's GEOMETRY block, as (x, y, z)."""
    lines = open(path).read().splitlines()
    start = next(i for i, line in enumerate(lines) if line.split()[:1] == ["GEOMETRY:"])
    count = int(lines[start].split()[1])
    return [tuple(map(float, line.split()[:3])) for line in lines[start + 1:start + 1 + count]]


# X windows and events.

def find_window(pattern):
    out = subprocess.run(["xdotool", "search", "--sync", "--name", pattern], capture_output=True, text=True,
                         timeout=30).stdout.split()
    return int(out[0])


def xdo(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True, timeout=30)


def geometry(window):
    """x, y, width, height of a window on the screen."""
    d = xdisplay.Display()
    w = d.create_resource_object("window", window)
    g = w.get_geometry()
    pos = w.translate_coords(d.screen().root, 0, 0)
    d.close()
    return -pos.x, -pos.y, g.width, g.height


def close(window):
    """Closes a window as a window manager does when the user clicks its close button.
    The round trip before hanging up matters: a request flushed just before the
    connection closes was now and then dropped by the server, close message and all."""
    d = xdisplay.Display()
    w = d.create_resource_object("window", window)
    protocols = d.intern_atom("WM_PROTOCOLS")
    delete = d.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=w, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    w.send_event(event, event_mask=X.NoEventMask)
    d.sync()
    d.close()


# Widgets, through the report build's widget report.

def read_report(path, timeout=20.0, nth=0):
    """Waits until the report names the buttons and has not changed for half a second.
    Gives each label's nth control (0: the first) when there are several."""
    end = time.time() + timeout
    last, since = None, time.time()
    while time.time() < end:
        text = open(path).read() if os.path.exists(path) else ""
        if text != last:
            last, since = text, time.time()
        elif "\tbackground\t" in text and time.time() - since > 0.5:
            break
        time.sleep(0.1)
    rects, seen = {}, {}
    for line in (last or "").splitlines():
        kind, label, *numbers = line.split("\t")
        seen[label] = seen.get(label, -1) + 1
        if seen[label] <= nth:
            rects[label] = (kind, *map(int, numbers))
    return rects


def centre(rects, label):
    _, x0, y0, x1, y1 = rects[label]
    return (x0 + x1) // 2, (y0 + y1) // 2


def click(rects, label):
    x, y = centre(rects, label)
    xdo("mousemove", x, y)
    time.sleep(0.1)
    xdo("click", "1")
    time.sleep(0.4)  # two clicks on one spot within 0.3 s would make a double-click


def hide_editor_surface_and_axes(rects):
    """In the probe editor: "draw Axes" and the surface's "draw " box off, so that every
    lit pixel belongs to a probe or an atom."""
    click(rects, "draw Axes")
    click(rects, "draw ")


def click_drawing(program, pixel, shift=False):
    """A left click at a pixel of the drawing window, with Shift held or not."""
    xdo("mousemove", "--window", program.viewer, *pixel)
    time.sleep(0.2)
    if shift:
        xdo("keydown", "shift")
    xdo("click", "1")
    if shift:
        xdo("keyup", "shift")
    time.sleep(0.4)


def drag(rects, label, dx, dy, steps=10):
    x, y = centre(rects, label)
    xdo("mousemove", x, y)
    time.sleep(0.1)
    xdo("mousedown", "1")
    time.sleep(0.1)
    for i in range(1, steps + 1):
        xdo("mousemove", x + dx * i // steps, y + dy * i // steps)
        time.sleep(0.03)
    xdo("mouseup", "1")
    time.sleep(0.3)


def type_into(rects, label, text, delay_ms=60):
    """Clicks a text box, types `text` and presses Enter."""
    click(rects, label)
    xdo("type", "--delay", delay_ms, text)
    time.sleep(0.2)
    xdo("key", "Return")


# Pixels of a window.

class Picture:
    def __init__(self, window):
        _, _, self.width, self.height = geometry(window)
        self.data = subprocess.run(["import", "-window", str(window), "-depth", "8", "rgb:-"], check=True,
                                   capture_output=True, timeout=30).stdout

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])

    def count(self, test, x0, y0, x1, y1):
        return sum(1 for y in range(y0, y1) for x in range(x0, x1) if test(self.at(x, y)))


def wait_picture(window, condition, timeout=5.0):
    """The first picture that meets `condition`, or the last one taken when time runs out."""
    end = time.time() + timeout
    while True:
        picture = Picture(window)
        if condition(picture) or time.time() > end:
            return picture
        time.sleep(0.1)


def lit(p):
    return max(p) > 30


def object_pixels(picture):
    """Lit pixels of the 600 x 600 drawing, every second row and column."""
    return [(x, y) for y in range(0, 600, 2) for x in range(0, 600, 2) if lit(picture.at(x, y))]


# The drawing window, driven and read back.

def spread(points):
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return min(xs), min(ys), max(xs), max(ys)


def settled(window, timeout=5.0):
    """A screenshot of the window once two in a row agree."""
    end = time.time() + timeout
    last = Picture(window)
    while time.time() < end:
        time.sleep(0.3)
        now = Picture(window)
        if now.data == last.data:
            return now
        last = now
    return last


def drawing_drag(window, button, x, y, dx, dy, steps=12, keys=()):
    xdo("mousemove", "--window", window, x, y)
    time.sleep(0.1)
    for key in keys:
        xdo("keydown", key)
    xdo("mousedown", button)
    for i in range(1, steps + 1):
        xdo("mousemove", "--window", window, x + dx * i // steps, y + dy * i // steps)
        time.sleep(0.03)
    xdo("mouseup", button)
    for key in keys:
        xdo("keyup", key)


def key_in(window, key):
    """Without a window manager keys go to the window under the pointer."""
    xdo("mousemove", "--window", window, 300, 300)
    time.sleep(0.1)
    xdo("key", key)
