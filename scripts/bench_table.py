#!/usr/bin/env python3
"""The processor benchmark as one table: real-time factor (seconds of 48 kHz stereo
audio per CPU second) of each setting at block sizes 16 to 4096, the best of several
repetitions in several rounds a while apart (this machine is shared: single runs move
by 20 - 30 %), with each block size's speed as a share of the 512-sample speed.

    bench_table.py [BENCHMARK_BINARY [REPETITIONS [ROUNDS]]]"""
import json
import subprocess
import sys

binary = sys.argv[1] if len(sys.argv) > 1 else "build/bin/fb12_bench"
repetitions = sys.argv[2] if len(sys.argv) > 2 else "5"
rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
names = {"BM_Defaults": "defaults", "BM_Busy": "busy", "BM_BusyOsType0": "busy, OS type 0",
         "BM_BusyOsType1": "busy, OS type 1", "BM_BusyOsType2": "busy, OS type 2", "BM_Bypassed": "bypassed",
         "BM_BusyQuiet": "busy, no noise floor", "BM_BusyQuietSilence": "busy, no noise floor, digital silence",
         "BM_BusyMatchLevel": "busy, Match Level on", "BM_BusyAnalysed": "busy, response overlay open (analyser fed)"}

best = {}
for _ in range(rounds):
    run = subprocess.run([binary, "--benchmark_filter=^BM_(Defaults|Busy|Bypassed)", f"--benchmark_repetitions={repetitions}",
                          "--benchmark_min_time=0.1", "--benchmark_format=json"], capture_output=True, text=True, check=True)
    for b in json.loads(run.stdout)["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        name, block = b["run_name"].split("/block:")
        best.setdefault(name, {})
        best[name][int(block)] = max(best[name].get(int(block), 0.0), b["realtime_factor"])

blocks = sorted(next(iter(best.values())))
print("| setting | " + " | ".join(f"{n}" for n in blocks) + " |")
print("|---|" + "---|" * len(blocks))
for name, label in names.items():
    if name in best:
        row = best[name]
        cells = [f"{row[n]:.0f} ({100 * row[n] / row[512]:.0f} %)" for n in blocks]
        print(f"| {label} | " + " | ".join(cells) + " |")
