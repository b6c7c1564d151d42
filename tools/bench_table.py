#!/usr/bin/env python3
"""Merges the JSON output of the benchmark programs into one Markdown table and checks the
goals at the largest size.

Benchmarks are named workload/implementation/size. A row's ratio is its figure over the best
figure of the peers at that size (of the floors where a workload has no peers, or over the
reference a workload names); the block array and the phrase table are the subjects and never
count as the best. Floors are named *Floor.

With --into FILE, the tables also replace what stands between the two markers in FILE."""

import contextlib
import io
import json
import subprocess
import sys
from collections import defaultdict

SUBJECTS = ("BlockArray", "PhraseTable")
TREES = ("StdMap", "PbdsTree", "MultiIndexRanked", "AbslBtreeSet", "AbslBtreeMap")
POSITIONAL_TREES = ("PbdsTree", "MultiIndexRanked")

# Workload name: its title and the unit of its figures, in the order the table shows them.
WORKLOADS = {
    "SortedBuild": ("Build from keys in sorted order (a lookup and an insert at the end)",
                    "ns per entry"),
    "Load": ("Load of a saved file of Chinese phrases", "ns per line"),
    "LoadAscii": ("Load of a saved file of short ASCII phrases", "ns per line"),
    "LoadShuffled": ("Load of the Chinese file's lines in random order", "ns per line"),
    "WalkLoaded": ("Every phrase read in comp order after a Load of the saved file and of its "
                   "lines shuffled", "ns per entry"),
    "FreeLoaded": ("The table of either file freed after its Load", "ns per entry"),
    "ProcessCheck": ("tarnel-phrases check as a process of its own, against one that only "
                     "Loads", "ns"),
    "ProcessList": ("tarnel-phrases list as a process of its own, against one that only Loads",
                    "ns"),
    "Save": ("Save of the Chinese phrases", "ns per line"),
    "SaveAscii": ("Save of the short ASCII phrases", "ns per line"),
    "ShuffledBuild": ("Build from shuffled keys", "ns per entry"),
    "Find": ("Find of a present key at random", "ns per find"),
    "FindAbsent": ("Find of an absent key at random", "ns per find"),
    "InsertRemove": ("Insert of an absent key and removal of the same key, steady state",
                     "ns per pair"),
    "PositionalRead": ("Read of a random position", "ns per read"),
    "SequentialRead": ("Read of every position in order", "ns per entry"),
    "StartToFirstPaint": ("The editor started on a file of 1,000,000 lines, from the exec to "
                          "its first painted rows", "ns"),
    "FirstPaint": ("The editor's first paint of rows after its start", "ns"),
    "HeapPerEntry": ("Heap held per entry after a sorted build (phrase texts made beforehand "
                     "are not counted)", "bytes per entry"),
}


def run_figure(run):
    if "bytes_per_entry" in run:
        return run["bytes_per_entry"]
    return run["real_time"] / run.get("per_iteration", 1.0)


def load_results(paths):
    """{workload: {implementation: {size: (figure, moves per op or None)}}}

    A file holds one round of a benchmark (or the median of its repetitions); a figure is the
    median of its rounds."""
    rounds = defaultdict(list)
    for path in paths:
        with open(path) as file:
            report = json.load(file)
        medians, singles = {}, {}
        for run in report["benchmarks"]:
            name = run.get("run_name", run["name"])
            workload, implementation, size = name.split("/")[:3]
            key = (workload, implementation, int(size))
            if run.get("run_type") == "aggregate":
                if run.get("aggregate_name") == "median":
                    medians[key] = run
            else:
                singles.setdefault(key, run)
        for key in set(medians) | set(singles):
            rounds[key].append(medians.get(key, singles.get(key)))
    results = defaultdict(lambda: defaultdict(dict))
    for (workload, implementation, size), runs in rounds.items():
        runs.sort(key=run_figure)
        run = runs[(len(runs) - 1) // 2]
        results[workload][implementation][size] = (run_figure(run), run.get("moves_per_op"))
    return results


def figure(results, workload, implementation, size):
    entry = results.get(workload, {}).get(implementation, {}).get(size)
    return entry[0] if entry else None


# Workloads whose ratios are to one named row rather than to the best peer.
REFERENCES = {"Save": "DurableWriteFloor", "SaveAscii": "DurableWriteFloor"}


def is_floor(name):
    return name.endswith("Floor")


def reference_name(workload, rows):
    """What the ratios of a workload's table are to, for its title."""
    if workload in REFERENCES:
        return REFERENCES[workload]
    if any(name not in SUBJECTS and not is_floor(name) for name in rows):
        return "the best peer"
    return "the best floor"


def best_reference(workload, rows, size):
    if workload in REFERENCES:
        cells = rows.get(REFERENCES[workload], {})
        return cells[size][0] if size in cells else None
    others = [name for name in rows if name not in SUBJECTS]
    peers = [name for name in others if not is_floor(name)] or others
    figures = [rows[name][size][0] for name in peers if size in rows[name]]
    return min(figures) if figures else None


def number(value):
    if value >= 100:
        return f"{value:,.0f}"
    return f"{value:.1f}" if value >= 10 else f"{value:.2f}"


def print_tables(results, sizes):
    order = list(WORKLOADS) + sorted(set(results) - set(WORKLOADS))
    for workload in order:
        rows = results.get(workload)
        if not rows:
            continue
        title, unit = WORKLOADS.get(workload, (workload, "ns per operation"))
        print(f"\n### {title}: {unit} (ratio to {reference_name(workload, rows)})\n")
        print("| | " + " | ".join(f"{size:,}" for size in sizes) + " |")
        print("|---|" + "---:|" * len(sizes))
        others = sorted(n for n in rows if n not in SUBJECTS)
        names = ([n for n in SUBJECTS if n in rows] + [n for n in others if is_floor(n)] +
                 [n for n in others if not is_floor(n)])
        for name in names:
            cells = []
            for size in sizes:
                if size not in rows[name]:
                    cells.append("–")
                    continue
                value = rows[name][size][0]
                best = best_reference(workload, rows, size)
                ratio = f" ({value / best:.2f}x)" if best else ""
                cells.append(number(value) + ratio)
            print(f"| {name} | " + " | ".join(cells) + " |")
        moves = rows.get("MemmoveFloor")
        if moves:
            counts = ", ".join(f"{size:,}: {number(moves[size][1])}" for size in sizes
                               if size in moves)
            print(f"\nRecords the block array moves per operation (the floor copies as many): "
                  f"{counts}.")


def goals(results, size):
    """(goal, figure text, met) for every goal whose rows are present."""
    def at(workload, implementation):
        return figure(results, workload, implementation, size)

    def best_of(workload, names):
        figures = [f for f in (at(workload, n) for n in names) if f is not None]
        return min(figures) if figures else None

    checks = []

    def at_most(goal, subject, reference, limit):
        if subject is not None and reference is not None:
            ratio = subject / reference
            checks.append((goal, f"{ratio:.2f}x", ratio <= limit))

    def ahead(goal, subject, reference):
        if subject is not None and reference is not None:
            ratio = subject / reference
            checks.append((goal, f"{ratio:.2f}x the fastest tree", ratio < 1))

    for workload, limit in (("SortedBuild", 1.4), ("SequentialRead", 1.5)):
        subject = at(workload, "BlockArray")
        at_most(f"{workload}: at most {limit}x the sorted vector", subject,
                at(workload, "SortedVector"), limit)
        ahead(f"{workload}: ahead of every tree", subject, best_of(workload, TREES))
    # Lookups are held to their goals at this size and at every larger one measured.
    for workload in ("Find", "FindAbsent"):
        rows = results.get(workload, {})
        for find_size in sorted({s for cells in rows.values() for s in cells if s >= size}):
            def found(name):
                return figure(results, workload, name, find_size)
            trees = [f for f in (found(name) for name in TREES) if f is not None]
            at_most(f"{workload} at {find_size:,}: at most 1.15x the sorted vector",
                    found("BlockArray"), found("SortedVector"), 1.15)
            ahead(f"{workload} at {find_size:,}: ahead of every tree", found("BlockArray"),
                  min(trees) if trees else None)
    for workload in ("Load", "LoadAscii"):
        load = at(workload, "PhraseTable")
        at_most(f"{workload}: at most 1.4x the sorted vector", load,
                at(workload, "SortedVector"), 1.4)
        ahead(f"{workload}: ahead of every tree", load, best_of(workload, TREES))
        at_most(f"{workload}: at most 1.15x the same design on a sorted vector", load,
                at(workload, "DesignFloor"), 1.15)
    at_most("LoadShuffled: at most 1.1x parsing the lines, then sorting them",
            at("LoadShuffled", "PhraseTable"), at("LoadShuffled", "ParseThenSortFloor"), 1.1)
    at_most("WalkLoaded: the shuffled file's table at most 1.3x the sorted file's",
            at("WalkLoaded", "ShuffledFile"), at("WalkLoaded", "SortedFile"), 1.3)
    at_most("FreeLoaded: the shuffled file's table at most 2x the sorted file's",
            at("FreeLoaded", "ShuffledFile"), at("FreeLoaded", "SortedFile"), 2.0)
    for workload in ("Save", "SaveAscii"):
        at_most(f"{workload}: at most 1.3x one write, fsync and rename",
                at(workload, "PhraseTable"), at(workload, "DurableWriteFloor"), 1.3)
    for workload in sorted(name for name in results if name.startswith("Process")):
        at_most(f"{workload}: the tarnel-phrases process at most 1.5x a process that only "
                "Loads the file", at(workload, "TarnelPhrases"), at(workload, "LoadOnly"), 1.5)
    at_most("Import: JSON at most 2x TSV of the same records", at("Import", "json"),
            at("Import", "tsv"), 2.0)
    at_most("BulkImport: 100,000 records into a loaded table of 1,000,000 at most 1.5x a Load "
            "of the file the import leaves", at("BulkImport", "OnePass"),
            at("BulkImport", "LoadResultFloor"), 1.5)
    positional = at("PositionalRead", "BlockArray")
    trees = best_of("PositionalRead", POSITIONAL_TREES)
    if positional and trees:
        speedup = trees / positional
        checks.append(("PositionalRead: at least 20x faster than the positional trees",
                       f"{speedup:.1f}x faster", speedup >= 20))
    heap = results.get("HeapPerEntry", {})
    if "BlockArray" in heap and size in heap["BlockArray"]:
        own = heap["BlockArray"][size][0]
        others = [cells[size][0] for name, cells in heap.items()
                  if name != "BlockArray" and size in cells]
        checks.append(("HeapPerEntry: the fewest of all, at most 33 bytes",
                       f"{own:.2f} bytes, next {min(others):.2f}",
                       own <= 33 and all(own < other for other in others)))
    for workload in ("InsertRemove", "ShuffledBuild"):
        at_most(f"{workload}: at most 1.2x its memmove floor", at(workload, "BlockArray"),
                at(workload, "MemmoveFloor"), 1.2)
    start = at("StartToFirstPaint", "ChineseFile")
    if start is not None:
        checks.append(("StartToFirstPaint: the Chinese file at most 250 ms",
                       f"{start / 1e6:.0f} ms", start <= 250e6))
    at_most("FirstPaint: Chinese rows at most 2x ASCII rows", at("FirstPaint", "ChineseFile"),
            at("FirstPaint", "AsciiFile"), 2.0)
    return checks


def machine():
    try:
        lines = subprocess.run(["lscpu"], capture_output=True, text=True).stdout.splitlines()
    except OSError:
        return "unknown machine"
    fields = dict(line.split(":", 1) for line in lines if ":" in line)
    model = fields.get("Model name", "unknown CPU").strip()
    cpus = fields.get("CPU(s)", "?").strip()
    return f"{model}, {cpus} cores"


BEGIN_MARKER = "<!-- tools/bench --update writes from here -->"
END_MARKER = "<!-- tools/bench --update writes to here -->"


def goal_size(results, sizes):
    """The largest size that at least half the workloads were measured at; a few go further."""
    def measured_at(size):
        return sum(1 for rows in results.values() if any(size in cells for cells in rows.values()))
    return max(size for size in sizes if measured_at(size) * 2 >= len(results))


def write_tables(results):
    sizes = sorted({size for rows in results.values() for cells in rows.values()
                    for size in cells})
    if not sizes:
        sys.exit("no benchmark results")
    print(f"Machine: {machine()}. Each figure the median of the rounds of one run.")
    print_tables(results, sizes)
    size = goal_size(results, sizes)
    print(f"\n### Goals at {size:,} entries, and at more where measured\n")
    print("| Goal | Figure | Met |")
    print("|---|---|---|")
    for goal, text, met in goals(results, size):
        print(f"| {goal} | {text} | {'yes' if met else 'NO'} |")


def update(document, tables):
    """Puts the tables between the document's markers; the text around them stays."""
    with open(document) as file:
        text = file.read()
    begin = text.find(BEGIN_MARKER)
    end = text.find(END_MARKER)
    if begin < 0 or end < begin:
        sys.exit(f"{document}: no pair of markers {BEGIN_MARKER} ... {END_MARKER}")
    text = text[:begin + len(BEGIN_MARKER)] + "\n" + tables.strip("\n") + "\n" + text[end:]
    with open(document, "w") as file:
        file.write(text)


def main(arguments):
    document = None
    if arguments[:1] == ["--into"]:
        document, arguments = arguments[1], arguments[2:]
    results = load_results(arguments)
    if document is None:
        write_tables(results)
        return
    tables = io.StringIO()
    with contextlib.redirect_stdout(tables):
        write_tables(results)
    update(document, tables.getvalue())
    print(tables.getvalue(), end="")


if __name__ == "__main__":
    main(sys.argv[1:])
