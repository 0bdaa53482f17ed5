#!/usr/bin/python3
"""Drives the real windows of pocketview as a user does (needs an X display).

Usage: pocketview_window_test.py POCKETVIEW POCKETVIEW_WIDGET_REPORT

The report build tells where the controls are; both programs are then clicked,
dragged and closed with real X events (xdotool, and WM_DELETE_WINDOW through
python3-xlib), and the drawing window's pixels are read with `import`.
"""

import os
import queue
import subprocess
import sys
import tempfile
import threading
import time

from Xlib import X, display as xdisplay, protocol

VIEWER_TITLE = "Vedodovuzur Idadizizavar iz Evevuvavid, Edira Rur 2007"
failures = []


def exit_status():
    """1 when any check failed, after saying how many."""
    if failures:
        print(f"{len(failures)} check(s) failed", flush=True)
        return 1
    return 0


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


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
        end = time.time() + timeout
        while time.time() < end:
            try:
                if self.lines.get(timeout=0.1) == expected:
                    return True
            except queue.Empty:
                pass
        return False

    def cpu_ticks(self):
        with open(f"/proc/{self.proc.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])  # utime + stime

    def wait_exit(self, timeout=10.0):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            return None


def find_window(pattern):
    out = subprocess.run(["xdotool", "search", "--sync", "--name", pattern], capture_output=True, text=True,
                         timeout=30).stdout.split()
    return int(out[0])


def xdo(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True, timeout=30)


def geometry(window):
    d = xdisplay.Display()
    w = d.create_resource_object("window", window)
    g = w.get_geometry()
    pos = w.translate_coords(d.screen().root, 0, 0)
    d.close()
    return -pos.x, -pos.y, g.width, g.height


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


def red(p):
    return p[0] > 150 and p[1] < 80 and p[2] < 80


def white(p):
    return min(p) == 255


def black(p):
    return max(p) == 0


def wait_picture(window, condition, timeout=5.0):
    end = time.time() + timeout
    while True:
        picture = Picture(window)
        if condition(picture) or time.time() > end:
            return picture
        time.sleep(0.1)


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


def close(window):
    """Closes a window as a window manager does when the user clicks its close button."""
    d = xdisplay.Display()
    w = d.create_resource_object("window", window)
    protocols = d.intern_atom("WM_PROTOCOLS")
    delete = d.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=w, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    w.send_event(event, event_mask=X.NoEventMask)
    d.flush()
    d.close()


def axis_on_row(picture, y0, y1):
    return picture.count(red, 330, y0, 590, y1)


def idle_cpu(program):
    time.sleep(1.0)  # let the last frames settle
    before = program.cpu_ticks()
    time.sleep(2.0)
    used = (program.cpu_ticks() - before) / os.sysconf("SC_CLK_TCK") / 2.0
    print(f"idle CPU: {100 * used:.1f}% of a core", flush=True)
    return used


def report_build_session(path):
    report = os.path.join(tempfile.mkdtemp(), "widgets.tsv")
    program = Program(path, dict(os.environ, PV_WIDGET_REPORT=report))
    rects = read_report(report)
    for label in ("Global Controls", "XY Control", "Z Control", "Rotation", "background", "draw Axes", "centering"):
        check(label in rects, f"report names {label!r}")

    _, x0, y0, x1, y1 = rects["Controls"]
    check((x0, y0) == (807, 200), "Controls window at 807, 200")
    check(geometry(program.controls) == (807, 200, x1 - x0, y1 - y0), "Controls window sized to its content")
    check(geometry(program.viewer) == (200, 250, 600, 600), "drawing window 600 x 600 at 200, 250")

    start = wait_picture(program.viewer, lambda p: axis_on_row(p, 295, 306) > 400)
    check(axis_on_row(start, 295, 306) > 400, "empty scene: red x axis right of the centre")
    check(start.count(lambda p: p[1] > 150 and p[0] < 80, 295, 20, 306, 280) > 400, "green y axis above the centre")
    check(all(black(start.at(x, y)) for x, y in ((5, 5), (590, 590), (100, 500))), "black background")

    click(rects, "background")
    check(program.wait_line("Change background to white\n"), "background prints its message")
    pic = wait_picture(program.viewer, lambda p: white(p.at(5, 5)))
    check(all(white(pic.at(x, y)) for x, y in ((5, 5), (590, 590), (100, 500))), "background turns white")

    click(rects, "draw Axes")
    pic = wait_picture(program.viewer, lambda p: p.count(red, 0, 0, 600, 600) == 0)
    check(pic.count(red, 0, 0, 600, 600) == 0, "draw Axes hides the axes")
    click(rects, "draw Axes")
    click(rects, "background")
    check(program.wait_line("Change background to black\n"), "second press prints the black message")
    pic = wait_picture(program.viewer, lambda p: black(p.at(5, 5)) and axis_on_row(p, 295, 306) > 400)
    check(black(pic.at(5, 5)) and axis_on_row(pic, 295, 306) > 400, "black again with the axes")

    # Up by 30 pixels at speed 0.1: 3 units, about 17 pixels at the scene's distance.
    drag(rects, "XY Control", 0, -30)
    pic = wait_picture(program.viewer, lambda p: axis_on_row(p, 295, 306) == 0)
    check(axis_on_row(pic, 295, 306) == 0 and axis_on_row(pic, 276, 290) > 400, "XY drag moves the picture up")

    drag(rects, "Rotation", 30, 30)
    pic = wait_picture(program.viewer, lambda p: axis_on_row(p, 276, 290) < 100)
    check(axis_on_row(pic, 276, 290) < 100 and pic.count(red, 0, 0, 600, 600) > 100,
          "Rotation drag turns the x axis off its row")

    check(idle_cpu(program) < 0.05, "idle with both windows open: under 5% of a core")
    close(program.viewer)
    check(program.wait_exit() == 0, "closing the drawing window ends the process with status 0")
    return rects


def shipped_program_session(path, rects):
    program = Program(path)
    pic = wait_picture(program.viewer, lambda p: axis_on_row(p, 295, 306) > 400)
    check(axis_on_row(pic, 295, 306) > 400, "pocketview: axes on black")
    click(rects, "background")
    check(program.wait_line("Change background to white\n"), "pocketview: background prints its message")
    pic = wait_picture(program.viewer, lambda p: white(p.at(5, 5)))
    check(white(pic.at(5, 5)), "pocketview: background turns white")
    check(idle_cpu(program) < 0.05, "pocketview idle: under 5% of a core")
    close(program.controls)
    check(program.wait_exit() == 0, "closing the Controls window ends the process with status 0")


def main():
    pocketview, report_build = sys.argv[1:3]
    rects = report_build_session(report_build)
    shipped_program_session(pocketview, rects)
    return exit_status()


if __name__ == "__main__":
    sys.exit(main())
