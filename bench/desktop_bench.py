#!/usr/bin/python3
"""The viewer on a desktop (an X server): CPU at rest and the control round trip.

Usage: desktop_bench.py PRELOADED_VIEWER STRUCTURE.pdb [CLICKS]

Starts the viewer with the structure and its panel in the scene (pv_preloaded_viewer),
waits until both windows are up and drawn, then
  idle_cpu_percent  CPU time used over 5 s in which nothing happens, in % of one core;
  round trip        CLICKS clicks on the structure's "draw " check box (hiding and
                    showing it by turns), the pointer resting on it
                    beforehand: the time from the press to the first changed pixel of
                    the drawing window, and to the first changed pixel of the Controls
                    window. The clicks are sent as xdotool sends them (XTest press, 12 ms,
                    release) but from here, so that the press time is known; starting
                    xdotool itself takes 0.3 s here. The drawing window's row band of
                    the x axis and the check box's rectangle are read with XGetImage (a
                    frame reaches the window in one piece) in two threads, each on its
                    own connection.
                    The anchor of each click is the drawing frame that showed the
                    change (the program prints each frame's time), so round trip minus
                    frame is what the controls add. round_trip_ms and frame_ms are the
                    medians of the clicks that show the structure (a frame of the
                    whole scene); the differences and the Controls times take every click.
  pointer motion    the pointer sweeps over the Controls window, no button down, as
                    MOTION_RATE XTest motion events a second for MOTION_SECONDS: the CPU
                    used meanwhile (until the program is quiet again) in % of one core, and
                    the drawing frames it drew (the program prints one line per frame).
  trackball drag    button 1 held on the "Rotation" ball while the pointer circles on it
                    at DRAG_RATE XTest motion events a second for DRAG_SECONDS: the drawing
                    frames drawn until the program is quiet again, per motion event.
Prints one JSON object with the medians and every sample.
"""

import json
import math
import os
import queue
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from Xlib import X, display as xdisplay
from Xlib.ext import xtest

VIEWER_TITLE = "Vedodovuzur Idadizizavar iz Evevuvavid, Edira Rur 2007"
TICKS = os.sysconf("SC_CLK_TCK")
MOTION_RATE = 100
MOTION_SECONDS = 5.0
DRAG_RATE = 25
DRAG_SECONDS = 4.0


def find_window(pattern):
    out = subprocess.run(["xdotool", "search", "--sync", "--name", pattern], capture_output=True, text=True,
                         timeout=60).stdout.split()
    return int(out[0])


def read_report(path, label, timeout=60.0):
    end = time.time() + timeout
    while time.time() < end:
        try:
            with open(path) as f:
                rows = [line.rstrip("\n").split("\t") for line in f]
            rects = {row[1]: tuple(map(int, row[2:6])) for row in rows if len(row) == 6}
            if label in rects:
                return rects
        except FileNotFoundError:
            pass
        time.sleep(0.1)
    raise RuntimeError(f"no {label!r} in the widget report")


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def wait_idle(pid, quiet=1.0, timeout=120.0, share=0.0):
    """Waits until the process has used at most `share` of a core over the last `quiet`
    seconds (no CPU at all by default; a program whose event loop polls never gets there)."""
    end = time.time() + timeout
    samples = [(time.time(), cpu_ticks(pid))]
    while time.time() < end:
        time.sleep(0.1)
        now = time.time()
        samples.append((now, cpu_ticks(pid)))
        while now - samples[1][0] >= quiet:
            samples.pop(0)
        start, ticks = samples[0]
        if now - start >= quiet and samples[-1][1] - ticks <= share * quiet * TICKS:
            return True
    return False


class Watcher(threading.Thread):
    """Reads one window's pixels until they differ from the picture at arm time."""

    def __init__(self, window, x0, y0, x1, y1):
        super().__init__(daemon=True)
        self.display = xdisplay.Display()
        self.window = self.display.create_resource_object("window", window)
        self.area = (x0, y0, x1 - x0, y1 - y0)
        self.armed = threading.Event()
        self.done = threading.Event()
        self.changed_at = None
        self.start()

    def grab(self):
        return self.window.get_image(*self.area, X.ZPixmap, 0xFFFFFFFF).data

    def arm(self):
        self.done.clear()
        self.changed_at = None
        self.baseline = self.grab()
        self.armed.set()

    def run(self):
        try:
            while True:
                self.armed.wait()
                while self.grab() == self.baseline:
                    pass
                self.changed_at = time.perf_counter()
                self.armed.clear()
                self.done.set()
        except Exception:  # the program has gone: the measurement is over
            pass


def read_frames(stream, frames):
    for line in stream:
        if line.startswith("frame "):
            frames.put(float(line.split()[1]))


def pointer_motion(program, controls, frames):
    """CPU % of a core and drawing frames while the pointer sweeps over the Controls window."""
    connection = xdisplay.Display()
    window = connection.create_resource_object("window", controls)
    geometry = window.get_geometry()
    origin = window.translate_coords(connection.screen().root, 0, 0)
    left, top = -origin.x, -origin.y
    wait_idle(program.pid, quiet=0.5)
    while not frames.empty():
        frames.get()
    before = cpu_ticks(program.pid)
    start = time.perf_counter()
    events = int(MOTION_RATE * MOTION_SECONDS)
    for i in range(events):
        # Back and forth across the window, a few pixels a step, over rows of controls.
        x = left + 4 + (i * 7) % max(1, geometry.width - 8)
        y = top + 4 + (i * 3) % max(1, geometry.height - 8)
        xtest.fake_input(connection, X.MotionNotify, x=x, y=y)
        connection.sync()
        time.sleep(max(0.0, start + (i + 1) / MOTION_RATE - time.perf_counter()))
    elapsed = time.perf_counter() - start
    wait_idle(program.pid, quiet=0.5)
    used = (cpu_ticks(program.pid) - before) / TICKS
    drawn = 0
    while not frames.empty():
        frames.get()
        drawn += 1
    return 100.0 * used / elapsed, drawn, events / elapsed


def trackball_drag(program, ball, frames):
    """Drawing frames per motion event while the pointer drags the rotation ball."""
    x0, y0, x1, y1 = ball
    cx, cy, r = (x0 + x1) // 2, (y0 + y1) // 2, max(4, (x1 - x0) // 4)
    connection = xdisplay.Display()
    xtest.fake_input(connection, X.MotionNotify, x=cx + r, y=cy)
    connection.sync()
    wait_idle(program.pid, quiet=0.5)
    while not frames.empty():
        frames.get()
    xtest.fake_input(connection, X.ButtonPress, 1)
    connection.sync()
    start = time.perf_counter()
    events = int(DRAG_RATE * DRAG_SECONDS)
    for i in range(events):
        angle = 2 * math.pi * (i + 1) / 40
        xtest.fake_input(connection, X.MotionNotify, x=cx + int(r * math.cos(angle)), y=cy + int(r * math.sin(angle)))
        connection.sync()
        time.sleep(max(0.0, start + (i + 1) / DRAG_RATE - time.perf_counter()))
    xtest.fake_input(connection, X.ButtonRelease, 1)
    connection.sync()
    wait_idle(program.pid, quiet=1.0)
    drawn = 0
    while not frames.empty():
        frames.get()
        drawn += 1
    return drawn, events


def main():
    program_path, structure = sys.argv[1:3]
    clicks = int(sys.argv[3]) if len(sys.argv) > 3 else 7
    report = os.path.join(tempfile.mkdtemp(), "widgets.tsv")
    program = subprocess.Popen([program_path, structure], stdout=subprocess.PIPE, text=True,
                               env=dict(os.environ, PV_WIDGET_REPORT=report))
    frames = queue.Queue()
    threading.Thread(target=read_frames, args=(program.stdout, frames), daemon=True).start()
    try:
        viewer = find_window("^" + VIEWER_TITLE + "$")
        controls = find_window("^Controls$")
        rects = read_report(report, "draw ")
        rotation = read_report(report, "Rotation")["Rotation"]
        x0, y0, x1, y1 = rects["draw "]
        subprocess.run(["xdotool", "mousemove", str((x0 + x1) // 2), str((y0 + y1) // 2)], check=True)
        wait_idle(program.pid)

        before = cpu_ticks(program.pid)
        time.sleep(5.0)
        idle_cpu = 100.0 * (cpu_ticks(program.pid) - before) / TICKS / 5.0

        motion_cpu, motion_frames, motion_rate = pointer_motion(program, controls, frames)
        drag_frames, drag_events = trackball_drag(program, rotation, frames)
        subprocess.run(["xdotool", "mousemove", str((x0 + x1) // 2), str((y0 + y1) // 2)], check=True)

        geometry = xdisplay.Display().create_resource_object("window", viewer).get_geometry()
        middle = geometry.height // 2
        drawing = Watcher(viewer, 0, middle - 10, geometry.width, middle + 10)
        origin = xdisplay.Display().create_resource_object("window", controls).translate_coords(
            xdisplay.Display().screen().root, 0, 0)
        panel = Watcher(controls, x0 + origin.x, y0 + origin.y, x1 + origin.x, y1 + origin.y)
        clicker = xdisplay.Display()
        to_drawing, to_controls, frame_ms, added = [], [], [], []
        for _ in range(clicks):
            wait_idle(program.pid, quiet=0.5)
            while not frames.empty():
                frames.get()
            drawing.arm()
            panel.arm()
            start = time.perf_counter()
            xtest.fake_input(clicker, X.ButtonPress, 1)
            clicker.sync()
            time.sleep(0.012)
            xtest.fake_input(clicker, X.ButtonRelease, 1)
            clicker.sync()
            if not drawing.done.wait(timeout=60):
                continue
            to_drawing.append(1000.0 * (drawing.changed_at - start))
            frame_ms.append(frames.get(timeout=60))
            added.append(to_drawing[-1] - frame_ms[-1])
            if panel.done.wait(timeout=60):
                to_controls.append(1000.0 * (panel.changed_at - start))

        def median(samples):
            return statistics.median(samples) if samples else None

        # Clicks 1, 3, 5, ... show the structure again: their frames draw the whole scene.
        result = {
            "idle_cpu_percent": idle_cpu,
            "round_trip_ms": median(to_drawing[1::2]),
            "frame_ms": median(frame_ms[1::2]),
            "round_trip_minus_frame_ms": median(added),
            "controls_response_ms": median(to_controls),
            "motion_cpu_percent": motion_cpu,
            "motion_drawing_frames": motion_frames,
            "motion_events_per_second": motion_rate,
            "drag_drawing_frames": drag_frames,
            "drag_events": drag_events,
            "samples": {"round_trip_ms": to_drawing, "frame_ms": frame_ms, "round_trip_minus_frame_ms": added,
                        "controls_response_ms": to_controls},
        }
        print(json.dumps(result))
    finally:
        program.kill()
        program.wait()


if __name__ == "__main__":
    main()
