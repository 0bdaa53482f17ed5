#!/usr/bin/python3
"""Loads as a user meets them: the shipped program opening a large file, timed from outside.

Usage: load_bench.py POCKETVIEW LARGE.pdb LARGE.QELM SMALL.pdb [REPETITIONS]   (under an X server)

Each run starts POCKETVIEW -renderAlignment on a one-entry alignment file and reads the
process's CPU time (user + system, /proc/PID/stat), the wall time since its start and its
peak resident set (VmHWM) at the moment its first "... imported from Alignment File!"
line arrives, then ends it. Runs:
  pdb    the entry names LARGE.pdb
  qelm   the entry names SMALL.pdb and LARGE.QELM
  start  the entry names SMALL.pdb alone: start-up, windows and a small load, subtracted
         from the two above
Anchors, in the same interleaved rounds: gemmi_read.py (gemmi.read_structure timed
in-process, interpreter start-up and import excluded) on LARGE.pdb, and `wc -l` on
LARGE.QELM (CPU and wall time of the child, less `wc -l /dev/null`'s).
Prints one JSON object with the medians (ms, MiB) and every sample.
"""

import json
import os
import random
import resource
import statistics
import subprocess
import sys
import tempfile
import time

TICK_MS = 1000.0 / os.sysconf("SC_CLK_TCK")
HERE = os.path.dirname(os.path.abspath(__file__))


def cpu_ms(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * TICK_MS


def peak_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    raise RuntimeError("no VmHWM")


def program_load(program, alignment):
    """CPU ms, wall ms and peak MiB of the program at its first import message."""
    start = time.perf_counter()
    process = subprocess.Popen([program, "-renderAlignment", alignment], stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, text=True)
    try:
        for line in process.stdout:
            if "imported from Alignment File!" in line:
                wall = 1000.0 * (time.perf_counter() - start)
                return cpu_ms(process.pid), wall, peak_mib(process.pid)
        raise RuntimeError(f"{program} ended without an import message")
    finally:
        process.kill()
        process.wait()


def children_cpu_ms():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return 1000.0 * (usage.ru_utime + usage.ru_stime)


def wc_ms(path):
    """CPU ms and wall ms of `wc -l path`."""
    before, start = children_cpu_ms(), time.perf_counter()
    subprocess.run(["wc", "-l", path], stdout=subprocess.DEVNULL, check=True)
    return children_cpu_ms() - before, 1000.0 * (time.perf_counter() - start)


def gemmi_load(path):
    out = subprocess.run(["/usr/bin/python3", os.path.join(HERE, "gemmi_read.py"), path], capture_output=True,
                         text=True, check=True).stdout.split()
    cpu_seconds, before, peak = float(out[1]), int(out[2]), int(out[3])
    return 1000.0 * cpu_seconds, (peak - before) / 2**20


def write_alignment(directory, name, pdb, qelm=None):
    path = os.path.join(directory, name)
    with open(path, "w") as f:
        # Every entry names a surface file; one that does not exist leaves the structure shown.
        f.write(f"POCKETPDB {os.path.abspath(pdb)}\n"
                f"POCKETQELM {os.path.abspath(qelm) if qelm else os.path.join(directory, 'none.QELM')}\n"
                "POCKETAA {1}\n")
    return path


def main():
    program, large_pdb, large_qelm, small_pdb = sys.argv[1:5]
    repetitions = int(sys.argv[5]) if len(sys.argv) > 5 else 7
    directory = tempfile.mkdtemp()
    alignments = {
        "pdb": write_alignment(directory, "pdb.aln", large_pdb),
        "qelm": write_alignment(directory, "qelm.aln", small_pdb, large_qelm),
        "start": write_alignment(directory, "start.aln", small_pdb),
    }
    samples = {k: [] for k in ("pdb_ms", "pdb_wall_ms", "pdb_MiB", "qelm_ms", "qelm_wall_ms", "qelm_MiB", "start_ms",
                               "start_wall_ms", "start_MiB", "gemmi_ms", "gemmi_MiB", "wc_ms", "wc_wall_ms",
                               "wc_empty_ms", "wc_empty_wall_ms")}
    # Warm the page cache once, then interleave every kind of run in a new order each round.
    for path in (large_pdb, large_qelm):
        wc_ms(path)
    jobs = ["pdb", "qelm", "start", "gemmi", "wc"]
    for _ in range(repetitions):
        random.shuffle(jobs)
        for job in jobs:
            if job == "gemmi":
                ms, mib = gemmi_load(large_pdb)
                samples["gemmi_ms"].append(ms)
                samples["gemmi_MiB"].append(mib)
            elif job == "wc":
                for key, path in (("wc", large_qelm), ("wc_empty", "/dev/null")):
                    ms, wall = wc_ms(path)
                    samples[key + "_ms"].append(ms)
                    samples[key + "_wall_ms"].append(wall)
            else:
                ms, wall, mib = program_load(program, alignments[job])
                samples[job + "_ms"].append(ms)
                samples[job + "_wall_ms"].append(wall)
                samples[job + "_MiB"].append(mib)

    median = {k: statistics.median(v) for k, v in samples.items()}
    result = {
        "pdb_ms": median["pdb_ms"] - median["start_ms"],
        "pdb_MiB": median["pdb_MiB"] - median["start_MiB"],
        "gemmi_ms": median["gemmi_ms"],
        "gemmi_MiB": median["gemmi_MiB"],
        "qelm_ms": median["qelm_ms"] - median["start_ms"],
        "qelm_wall_ms": median["qelm_wall_ms"] - median["start_wall_ms"],
        "wc_ms": median["wc_ms"] - median["wc_empty_ms"],
        "wc_wall_ms": median["wc_wall_ms"] - median["wc_empty_wall_ms"],
        "start_ms": median["start_ms"],
        "start_MiB": median["start_MiB"],
        "tick_ms": TICK_MS,
        "samples": samples,
    }
    print(json.dumps(result))


if __name__ == "__main__":
    main()
