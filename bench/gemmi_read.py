#!/usr/bin/python3
"""Anchor for the PDB reading benchmark: gemmi reads one file, timed in-process.

Usage: gemmi_read.py FILE
Prints: wall_seconds cpu_seconds rss_before_bytes peak_rss_bytes atoms
(the read alone is timed; interpreter start-up and the import are not)
"""

import resource
import sys
import time

import gemmi


def rss_bytes():
    with open("/proc/self/statm") as f:
        return int(f.read().split()[1]) * resource.getpagesize()


before = rss_bytes()
start, start_cpu = time.perf_counter(), time.process_time()
structure = gemmi.read_structure(sys.argv[1])
wall, cpu = time.perf_counter() - start, time.process_time() - start_cpu
peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
atoms = sum(model.count_atom_sites() for model in structure)
print(wall, cpu, before, peak, atoms)
