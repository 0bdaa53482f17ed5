#!/usr/bin/python3
"""A pocket's surface at the cost of the pocket: the shipped program making pocket
surfaces, timed from outside.

Usage: pocket_bench.py POCKETVIEW DATA_DIR WORK_DIR [REPETITIONS]

Runs, each a fresh process of POCKETVIEW, in shuffled rounds:
  whole      -makeSurface large_3p3w.pdb (11,484 atoms, four chains): the whole surface
  pocket     -makeSurface large_3p3w.pdb with the six residues A:130-133, A:158, A:159
  assembly   the same pocket in assembly.pdb: nine copies of large_3p3w.pdb 140 / 90 A
             apart (103,356 atoms); the residue numbers name the last copy's
  one        -makeSurfaces of an alignment with that one pocket
  four_site  -makeSurfaces of four six-residue pockets of chain A's site, one file
  four_chains -makeSurfaces of the same six residues in each of the four chains
Per run: wall time, CPU time (user + system of the child) and peak resident set
(ru_maxrss). Prints the medians and the ratios the goals name; writes them with every
sample to WORK_DIR/bench-pockets.json.
"""

import json
import os
import random
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_inputs  # noqa: E402

POCKET = "A:132,A:133,A:131,A:159,A:130,A:158"
SITE = [POCKET, "A:130,A:131,A:134,A:156,A:157,A:158", "A:133,A:135,A:159,A:160,A:161,A:131",
        "A:128,A:129,A:130,A:132,A:158,A:162"]
CHAINS = [POCKET.replace("A:", c + ":") for c in "ABCD"]


def write_alignment(path, pdb, pockets):
    with open(path, "w") as out:
        for n, residues in enumerate(pockets):
            out.write(f"POCKETPDB {pdb}\nPOCKETQELM pocket_{n}.QELM\nPOCKETAA {{{residues}}}\n\n")


def run(command, directory):
    """Wall s, CPU s and peak MiB of one run; the QELM files it makes are removed first."""
    for name in os.listdir(directory):
        if name.endswith(".QELM"):
            os.remove(os.path.join(directory, name))
    start = time.monotonic()
    process = subprocess.Popen(command, cwd=directory, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.monotonic() - start
    if status != 0:
        raise RuntimeError(f"{command} ended with status {status}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0


def main():
    program = os.path.abspath(sys.argv[1])
    data, work = sys.argv[2], os.path.abspath(sys.argv[3])
    repetitions = int(sys.argv[4]) if len(sys.argv) > 4 else 9
    os.makedirs(work, exist_ok=True)
    lone = os.path.join(work, "lone.pdb")
    records = make_inputs.atom_records(data)
    with open(lone, "w") as out:
        out.write("\n".join(records) + "\nEND\n")
    assembly = os.path.join(work, "assembly.pdb")
    if not os.path.exists(assembly):
        make_inputs.write_pdb(records, assembly, 9 * len(records))
    for name, pockets in (("one", [POCKET]), ("four_site", SITE), ("four_chains", CHAINS)):
        write_alignment(os.path.join(work, name + ".aln"), "lone.pdb", pockets)
    jobs = {
        "whole": [program, "-makeSurface", "lone.pdb", "whole.QELM"],
        "pocket": [program, "-makeSurface", "lone.pdb", "pocket.QELM", POCKET],
        "assembly": [program, "-makeSurface", "assembly.pdb", "pocket.QELM", POCKET],
        "one": [program, "-makeSurfaces", "one.aln"],
        "four_site": [program, "-makeSurfaces", "four_site.aln"],
        "four_chains": [program, "-makeSurfaces", "four_chains.aln"],
    }
    samples = {name: {"s": [], "cpu_s": [], "MiB": []} for name in jobs}
    for _ in range(repetitions):
        order = list(jobs)
        random.shuffle(order)
        for name in order:
            wall, cpu, peak = run(jobs[name], work)
            samples[name]["s"].append(wall)
            samples[name]["cpu_s"].append(cpu)
            samples[name]["MiB"].append(peak)
    median = {name: {k: statistics.median(v) for k, v in s.items()} for name, s in samples.items()}
    ratio = lambda a, b, k="s": median[a][k] / median[b][k]  # noqa: E731
    result = {
        "medians": median,
        "ratios": {
            "pocket_over_whole_time": ratio("pocket", "whole"),
            "pocket_over_whole_memory": ratio("pocket", "whole", "MiB"),
            "assembly_over_pocket_time": ratio("assembly", "pocket"),
            "four_site_over_one_time": ratio("four_site", "one"),
            "four_chains_over_one_time": ratio("four_chains", "one"),
            "pocket_over_whole_cpu": ratio("pocket", "whole", "cpu_s"),
            "assembly_over_pocket_cpu": ratio("assembly", "pocket", "cpu_s"),
            "four_site_over_one_cpu": ratio("four_site", "one", "cpu_s"),
            "four_chains_over_one_cpu": ratio("four_chains", "one", "cpu_s"),
        },
        "goals": {"pocket_over_whole_time": 0.25, "pocket_over_whole_memory": 0.5,
                  "assembly_over_pocket_time": 1.5, "four_site_over_one_time": 1.3,
                  "four_chains_over_one_time": 1.3},
        "samples": samples,
    }
    with open(os.path.join(work, "bench-pockets.json"), "w") as out:
        json.dump(result, out, indent=1)
    for name, m in median.items():
        print(f"  {name:12s} {m['s']:7.3f} s wall {m['cpu_s']:7.3f} s CPU {m['MiB']:7.1f} MiB")
    for name, value in result["ratios"].items():
        goal = result["goals"].get(name)
        print(f"  {name:28s} {value:6.3f}" + (f"   goal: at most {goal}" if goal else ""))


main()
