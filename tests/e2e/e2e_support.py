"""Shared pieces of the end-to-end scenarios: the window-test helpers of tests/app,
a scratch folder holding links to data files, and a surface file's centroid."""

import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app"))

from pocketview_window_test import (Picture, Program, check, click, close, drag, exit_status, read_report,  # noqa: E402,F401
                                    red, wait_picture, white, xdo)
from pocketview_files_window_test import object_pixels, type_into  # noqa: E402,F401


def scratch_with(data, *names):
    """A fresh folder holding links to the named data files."""
    scratch = tempfile.mkdtemp()
    for name in names:
        os.symlink(os.path.join(data, name), os.path.join(scratch, name))
    return scratch


def surface_centroid(path):
    """Mean of the points of a QELM file, as the program computes it."""
    lines = open(path).read().splitlines()
    start = next(i for i, line in enumerate(lines) if line.split()[:1] == ["GEOMETRY:"])
    count = int(lines[start].split()[1])
    points = [list(map(float, line.split()[:3])) for line in lines[start + 1:start + 1 + count]]
    return [sum(p[axis] for p in points) / count for axis in range(3)]
