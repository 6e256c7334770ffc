"""veldran.dask.table on a cluster of four worker processes on this machine:
10^6 rows from CSV partitions to CSV partitions, whose concatenation must
be veldran --table's output on the same rows, byte for byte."""

from __future__ import annotations

import os
import pathlib

import numpy as np
import pandas as pd
import pytest

import veldran.dask
from conftest import run_program

dd = pytest.importorskip("dask.dataframe")
distributed = pytest.importorskip("distributed")

ROWS = 1_000_000
PARTS = 8


def write_cases(folder: pathlib.Path, rows: int, parts: int, seed: int) -> list[pathlib.Path]:
    """Random cases in CSV partitions, as pandas writes a float frame."""
    rng = np.random.default_rng(seed)
    frame = pd.DataFrame(
        {
            "temperature_f": rng.uniform(-300, 900, rows),
            "pressure_psia": rng.uniform(0, 15000, rows),
            "gravity": rng.uniform(0.45, 1.5, rows),
        }
    )
    paths = []
    for part, piece in enumerate(np.array_split(frame, parts)):
        path = folder / f"cases-{part:03d}.csv"
        piece.to_csv(path, index=False)
        paths.append(path)
    return paths


def dask_table(client, inputs: list[pathlib.Path], output: pathlib.Path, reference=None, workers=None,
               text=False) -> list[pathlib.Path]:
    """The job a user runs: read the partitions (as numbers, or as text),
    compute, write CSV with the header once and table mode's line ends."""
    read = {"dtype": str, "keep_default_na": False} if text else {"float_precision": "round_trip"}
    cases = dd.read_csv([str(path) for path in inputs], blocksize=None, **read)
    writes = veldran.dask.table(cases, reference, text=True).to_csv(
        str(output / "z-*.csv"),
        index=False,
        lineterminator="\r\n",
        header_first_partition_only=True,
        name_function=lambda part: f"{part:05d}",
        compute=False,
    )
    futures = client.compute(writes, workers=workers, allow_other_workers=workers is None)
    client.gather(futures)
    return sorted(output.glob("z-*.csv"))


@pytest.fixture(scope="module")
def cluster():
    with distributed.LocalCluster(
        n_workers=4, threads_per_worker=1, processes=True, host="127.0.0.1", dashboard_address=None
    ) as local, distributed.Client(local) as client:
        yield client


def test_a_million_rows_on_four_workers_are_the_programs_bytes(cluster, tmp_path):
    inputs = write_cases(tmp_path, ROWS, PARTS, seed=3)
    (tmp_path / "out").mkdir()
    outputs = dask_table(cluster, inputs, tmp_path / "out")
    assert len(outputs) == PARTS
    produced = b"".join(path.read_bytes() for path in outputs)
    expected = run_program(["--table", *map(str, inputs)], b"")
    assert expected.returncode == 0, expected.stderr.decode()
    assert produced.count(b"\r\n") == ROWS + 1
    assert produced == expected.stdout
    # The work was done by four processes of their own.
    worker_pids = set(cluster.run(os.getpid).values())
    assert len(worker_pids) == 4 and os.getpid() not in worker_pids


def test_the_dak_reference_on_the_cluster(cluster, tmp_path):
    inputs = write_cases(tmp_path, 20_000, 3, seed=4)
    (tmp_path / "out").mkdir()
    produced = b"".join(path.read_bytes() for path in dask_table(cluster, inputs, tmp_path / "out", "dak"))
    expected = run_program(["--table", "--reference", "dak", *map(str, inputs)], b"")
    assert produced == expected.stdout


def test_meta_names_the_columns_table_gives():
    frame = pd.DataFrame({"temperature_f": [100.0], "pressure_psia": [1000.0], "gravity": [0.65]})
    for reference in (None, "dak"):
        assert list(veldran.dask.meta(reference).columns) == list(veldran.table(frame, reference, text=True).columns)
    with pytest.raises(ValueError):
        veldran.dask.table(dd.from_pandas(frame, npartitions=1), "dka", text=True)


def test_files_with_whole_numbers_and_decimals_read_as_text_are_the_programs_bytes(cluster, tmp_path):
    """The README's recipe: one file of whole-number temperatures and
    pressures, others with decimals; read as text, each field's bytes are
    kept, and the bytes path writes the program's table."""
    whole = tmp_path / "cases-000.csv"
    whole.write_text("temperature_f,pressure_psia,gravity\n100,1000,0.65\n180,2500,0.7\n")
    inputs = [whole, *write_cases(tmp_path, 30_000, 2, seed=5)[1:]]
    (tmp_path / "more.csv").write_text("temperature_f,pressure_psia,gravity\n1e2,+1000.,.650\n-40,14,1\n")
    inputs.append(tmp_path / "more.csv")
    cases = dd.read_csv([str(path) for path in inputs], dtype=str, keep_default_na=False, blocksize=None)
    (tmp_path / "out").mkdir()
    expected = run_program(["--table", "--reference", "dak", *map(str, inputs)], b"")
    assert expected.returncode == 0, expected.stderr.decode()
    paths = veldran.dask.to_csv(cases, str(tmp_path / "out" / "z-*.csv"), "dak")
    assert [pathlib.Path(path).name for path in paths] == [f"z-{n:05d}.csv" for n in range(len(inputs))]
    assert b"".join(pathlib.Path(path).read_bytes() for path in paths) == expected.stdout
    # The frame path gives the same, through pandas' writer.
    written = dask_table(cluster, inputs, tmp_path / "frames", "dak", text=True)
    assert b"".join(path.read_bytes() for path in written) == expected.stdout
