"""The Python module against its yardsticks, each measured in the same run:

- compute on 10^6 elements with threads=1, against a C loop over the same
  arrays through the C interface (bench/array_floor);
- compute with threads=N against N processes, each computing one of N equal
  pieces of the same arrays with threads=1, all started together (the
  machine's own linear scaling), for N = 1, 2, 4, 8, 12 up to the CPUs, a run
  of each in turn; and against threads=1;
- table on 10^6 rows, from the arrays to the strings, against veldran --table
  on the same rows from a file, at one thread each and at the defaults;
- table_bytes on the same rows, from the arrays to the CSV's bytes, against
  veldran --table at every CPU;
- a Dask job on 10^7 rows, CSV partitions in and out, on 4 workers against
  1 worker of the same LocalCluster, then the README's recipe (the fields
  read as text, veldran.dask.to_csv) on the 4, and veldran --table on the
  same files.

Prints the figures, then "figure NAME=VALUE" lines that bench/run.sh checks.
Usage: python_bench.py BUILD_DIR DATA_DIR [DASK_ROWS]
"""

from __future__ import annotations

import multiprocessing
import os
import pathlib
import statistics
import subprocess
import sys
import time

import numpy as np

build = pathlib.Path(sys.argv[1]).resolve()
data = pathlib.Path(sys.argv[2]).resolve()
dask_rows = int(sys.argv[3]) if len(sys.argv) > 3 else 10_000_000
sys.path.insert(0, str(build / "python"))

import pandas as pd  # noqa: E402

import veldran  # noqa: E402

ROWS = 1_000_000
REPEATS = 5
# Rounds of compute's threads against the processes on pieces, a run of each a round.
SCALING_ROUNDS = 15
figures: dict[str, float] = {}
# The N at which compute's threads were held against N processes.
thread_counts: list[int] = []


def best_of(function, repeats: int = REPEATS) -> float:
    """The fastest of the runs; a result is freed only once its run is timed."""
    best = float("inf")
    for _ in range(repeats):
        start = time.perf_counter()
        result = function()
        best = min(best, time.perf_counter() - start)
        del result
    return best


def program_seconds(arguments: list[str], repeats: int = REPEATS) -> float:
    command = [str(build / "veldran"), *arguments]
    return best_of(lambda: subprocess.run(command, stdout=subprocess.DEVNULL, check=True), repeats)


def cases(rows: int, seed: int) -> pd.DataFrame:
    """The ranges of the table benchmark's rows (bench/make_table.py)."""
    rng = np.random.default_rng(seed)
    return pd.DataFrame(
        {
            "temperature_f": rng.uniform(40, 300, rows),
            "pressure_psia": rng.uniform(50, 6000, rows),
            "gravity": rng.uniform(0.55, 0.85, rows),
        }
    )


def compute_against_the_floor(frame: pd.DataFrame) -> None:
    t, p, g = (np.ascontiguousarray(frame[name]) for name in frame.columns)
    arrays = data / "python_arrays.bin"
    np.concatenate([t, p, g]).tofile(arrays)
    floor_run = subprocess.run([str(build / "bench" / "array_floor"), str(arrays), str(ROWS), str(REPEATS)],
                               capture_output=True, text=True, check=True)
    floor = float(floor_run.stdout.split()[0])
    one = best_of(lambda: veldran.compute(t, p, g, threads=1))
    assert int(veldran.compute(t, p, g, threads=1).has_rule.sum()) == int(floor_run.stdout.split()[1])
    print(f"  C loop through the C interface   {floor * 1e3:9.1f} ms")
    print(f"  compute, threads=1               {one * 1e3:9.1f} ms   ratio {one / floor:.3f}")
    figures["compute_ratio"] = one / floor
    threads_against_processes(t, p, g)


def piece_worker(connection, barrier, t, p, g) -> None:
    """One of the N processes: on each word from the parent, waits for the
    others, computes its piece at one thread and sends back when it started
    and ended (time.perf_counter is the machine's monotonic clock, the same
    in every process)."""
    while connection.recv():
        barrier.wait()
        start = time.perf_counter()
        result = veldran.compute(t, p, g, threads=1)
        end = time.perf_counter()
        del result
        connection.send((start, end))
    connection.close()


class PieceProcesses:
    """N processes, each holding one of N equal pieces of the arrays, which
    they compute together: the wall time from the first one's start to the
    last one's end is what the machine gives N independent computations."""

    def __init__(self, n: int, t: np.ndarray, p: np.ndarray, g: np.ndarray) -> None:
        context = multiprocessing.get_context("fork")
        barrier = context.Barrier(n)
        self.connections = []
        self.processes = []
        for piece in range(n):
            part = slice(len(t) * piece // n, len(t) * (piece + 1) // n)
            mine, theirs = context.Pipe()
            process = context.Process(target=piece_worker, args=(theirs, barrier, t[part].copy(), p[part].copy(),
                                                                 g[part].copy()), daemon=True)
            process.start()
            theirs.close()
            self.connections.append(mine)
            self.processes.append(process)

    def seconds(self) -> float:
        for connection in self.connections:
            connection.send(True)
        spans = [connection.recv() for connection in self.connections]
        return max(end for _, end in spans) - min(start for start, _ in spans)

    def close(self) -> None:
        for connection in self.connections:
            connection.send(False)
            connection.close()
        for process in self.processes:
            process.join()


def threads_seconds(t: np.ndarray, p: np.ndarray, g: np.ndarray, threads: int) -> float:
    start = time.perf_counter()
    result = veldran.compute(t, p, g, threads=threads)
    seconds = time.perf_counter() - start
    del result
    return seconds


def threads_against_processes(t: np.ndarray, p: np.ndarray, g: np.ndarray) -> None:
    """compute with threads=N against N processes on N pieces, a run of each in
    turn for SCALING_ROUNDS rounds after one of warm-up, so that both meet the
    same load: the ratio of the medians at each N."""
    cpus = len(os.sched_getaffinity(0))
    one = None
    counts = [n for n in (1, 2, 4, 8, 12) if n <= min(cpus, 12)]
    for n in counts:
        processes = PieceProcesses(n, t, p, g)
        threads_times, processes_times = [], []
        try:
            for round_number in range(SCALING_ROUNDS + 1):
                threads_time = threads_seconds(t, p, g, n)
                processes_time = processes.seconds()
                if round_number > 0:
                    threads_times.append(threads_time)
                    processes_times.append(processes_time)
        finally:
            processes.close()
        threads_median = statistics.median(threads_times)
        processes_median = statistics.median(processes_times)
        one = threads_median if one is None else one
        speed = processes_median / threads_median
        print(f"  compute, threads={n:<2} median {threads_median * 1e3:7.2f} ms (from {min(threads_times) * 1e3:.2f}"
              f" to {max(threads_times) * 1e3:.2f}); {n:>2} processes on {n} pieces median"
              f" {processes_median * 1e3:7.2f} ms (from {min(processes_times) * 1e3:.2f} to"
              f" {max(processes_times) * 1e3:.2f}); threads / processes speed {speed:.3f};"
              f" speed-up over threads=1 {one / threads_median:5.2f}x, {one / threads_median / n:.2f} of N")
        figures[f"compute_threads_against_processes_{n}"] = speed
    thread_counts.extend(counts)


def table_against_the_program(frame: pd.DataFrame) -> None:
    path = data / "python_table.csv"
    frame.to_csv(path, index=False)
    produced = veldran.table(frame, text=True).to_csv(index=False, lineterminator="\r\n").encode()
    assert produced == subprocess.run([str(build / "veldran"), "--table", str(path)], capture_output=True,
                                      check=True).stdout, "table differs from veldran --table"
    cpus = len(os.sched_getaffinity(0))
    rows = []
    for threads in (1, cpus):
        mine = best_of(lambda: veldran.table(frame, threads=threads))
        program = program_seconds(["--table", "--jobs", str(threads), str(path)])
        rows.append((threads, mine, program))
        print(f"  table, threads={threads:<2} {mine * 1e3:9.1f} ms; veldran --table --jobs {threads:<2} "
              f"{program * 1e3:9.1f} ms   ratio {mine / program:.3f}")
    figures["table_ratio_one_thread"] = rows[0][1] / rows[0][2]
    figures["table_ratio_all_cpus"] = rows[1][1] / rows[1][2]


def bytes_against_the_program(frame: pd.DataFrame) -> None:
    """table_bytes, from the frame to the CSV's bytes, against veldran --table
    from the file to its output, each at every CPU, timed in turn."""
    path = data / "python_table.csv"
    frame.to_csv(path, index=False)
    assert veldran.table_bytes(frame) == subprocess.run([str(build / "veldran"), "--table", str(path)],
                                                        capture_output=True, check=True).stdout
    cpus = len(os.sched_getaffinity(0))
    mine = best_of(lambda: veldran.table_bytes(frame, threads=cpus))
    program = program_seconds(["--table", "--jobs", str(cpus), str(path)])
    print(f"  table_bytes, threads={cpus:<2} {mine * 1e3:7.1f} ms; veldran --table --jobs {cpus:<2} "
          f"{program * 1e3:9.1f} ms   ratio {mine / program:.3f}")
    figures["bytes_ratio_all_cpus"] = mine / program


def write_partition(folder: str, part: int, rows: int) -> str:
    path = f"{folder}/cases-{part:04d}.csv"
    cases(rows, 1000 + part).to_csv(path, index=False)
    return path


def dask_job(client, inputs: list[str], output: pathlib.Path, workers) -> float:
    import dask.dataframe as dd
    import veldran.dask

    for old in output.glob("*.csv"):
        old.unlink()
    start = time.perf_counter()
    frame = dd.read_csv(inputs, float_precision="round_trip", blocksize=None)
    writes = veldran.dask.table(frame, text=True).to_csv(str(output / "z-*.csv"), index=False, lineterminator="\r\n",
                                              header_first_partition_only=True,
                                              name_function=lambda part: f"{part:05d}", compute=False)
    client.gather(client.compute(writes, workers=workers, allow_other_workers=False))
    return time.perf_counter() - start


def dask_bytes_job(client, inputs: list[str], output: pathlib.Path, workers) -> float:
    """The README's recipe: the fields read as text, each partition written
    by the bytes path."""
    import dask.dataframe as dd
    import veldran.dask

    for old in output.glob("*.csv"):
        old.unlink()
    start = time.perf_counter()
    frame = dd.read_csv(inputs, dtype=str, keep_default_na=False, blocksize=None)
    writes = veldran.dask.to_csv(frame, str(output / "z-*.csv"), compute=False)
    client.gather(client.compute(writes, workers=workers, allow_other_workers=False))
    return time.perf_counter() - start


def dask_on_four_workers_against_one() -> None:
    import distributed

    parts = 40
    folder = data / "dask"
    (folder / "out").mkdir(parents=True, exist_ok=True)
    with distributed.LocalCluster(n_workers=4, threads_per_worker=1, processes=True, host="127.0.0.1",
                                  dashboard_address=None) as cluster, distributed.Client(cluster) as client:
        workers = sorted(client.scheduler_info()["workers"])
        inputs = client.gather(client.map(write_partition, [str(folder)] * parts, range(parts),
                                          [dask_rows // parts] * parts))
        program = program_seconds(["--table", *inputs], repeats=1)
        four = dask_job(client, inputs, folder / "out", workers)
        produced = b"".join(path.read_bytes() for path in sorted((folder / "out").glob("z-*.csv")))
        expected = subprocess.run([str(build / "veldran"), "--table", *inputs], capture_output=True, check=True)
        assert produced == expected.stdout, "the Dask job's output differs from veldran --table"
        one = dask_job(client, inputs, folder / "out", workers[:1])
        text = dask_bytes_job(client, inputs, folder / "out", workers)
        produced = b"".join(path.read_bytes() for path in sorted((folder / "out").glob("z-*.csv")))
        assert produced == expected.stdout, "the text read and bytes path's output differs from veldran --table"
    print(f"  {dask_rows:,} rows in {parts} CSV partitions, CSV out")
    print(f"  Dask, 1 worker                   {one:9.1f} s")
    print(f"  Dask, 4 workers                  {four:9.1f} s   {one / four:.2f}x faster")
    print(f"  Dask, 4 workers, read as text, veldran.dask.to_csv {text:5.1f} s")
    print(f"  veldran --table on the same files {program:8.1f} s")
    figures["dask_speedup"] = one / four


def main() -> None:
    frame = cases(ROWS, 1)
    print("  compute on 10^6 elements")
    compute_against_the_floor(frame)
    print("  table on 10^6 rows, from the arrays to the strings")
    table_against_the_program(frame)
    print("  table_bytes on 10^6 rows, from the arrays to the CSV's bytes")
    bytes_against_the_program(frame)
    if dask_rows > 0:
        dask_on_four_workers_against_one()
    for name, value in figures.items():
        print(f"figure {name}={value:.3f}")
    print(f"figure compute_thread_counts={' '.join(str(n) for n in thread_counts)}")


if __name__ == "__main__":
    main()
