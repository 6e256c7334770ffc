"""veldran's table on a Dask DataFrame: one machine's cores, or a cluster's.

Each partition is one call of :func:`veldran.table`, so the rows, columns
and digits are exactly those of ``veldran --table``; Dask spreads the
partitions over its workers. A cluster needs no other change than the
address of its scheduler::

    import dask.dataframe as dd
    from distributed import Client
    import veldran.dask

    client = Client("tcp://scheduler.example:8786")   # or Client() on this machine
    cases = dd.read_csv("cases-*.csv", float_precision="round_trip")
    veldran.dask.table(cases).to_csv("z-*.csv", index=False, lineterminator="\\r\\n",
                                     header_first_partition_only=True)

``float_precision="round_trip"`` keeps every digit of the input: pandas'
default reader takes some 17-digit numbers to a neighbouring double.
"""

from __future__ import annotations

from typing import TYPE_CHECKING

import numpy as np

import veldran

if TYPE_CHECKING:
    import dask.dataframe
    import pandas

__all__ = ["table", "meta"]


def meta(reference: str | None = None) -> "pandas.DataFrame":
    """The empty frame whose columns and dtypes :func:`table` gives.

    The input columns are shown as float64, the dtype CSV readers give
    numbers with a fraction; a partition keeps whatever dtype it had.
    """
    import pandas

    columns = {name: np.empty(0, dtype="float64") for name in veldran.INPUT_COLUMNS}
    names = veldran.FIGURE_COLUMNS + ("note",) + (veldran.DAK_COLUMNS if reference == "dak" else ())
    for name in names:
        columns[name] = np.empty(0, dtype=object)
    return pandas.DataFrame(columns)


def table(
    frame: "dask.dataframe.DataFrame",
    reference: str | None = None,
    *,
    threads: int = 1,
) -> "dask.dataframe.DataFrame":
    """:func:`veldran.table` on every partition of a Dask DataFrame.

    Parameters
    ----------
    frame : dask.dataframe.DataFrame
        The cases, with the columns temperature_f, pressure_psia and gravity,
        or exactly three columns in that order.
    reference : {None, "dak"}, optional
        As for :func:`veldran.table`.
    threads : int, default 1
        Threads per partition. Dask already runs one partition per worker
        thread, so one is right unless a worker has cores to spare.

    Returns
    -------
    dask.dataframe.DataFrame
        Lazy: table mode's columns and digits, partition by partition, with
        each partition's index. Write it with ``to_csv(..., index=False,
        lineterminator="\\r\\n", header_first_partition_only=True)`` for the
        bytes of ``veldran --table`` on the same rows, in the same order.
    """
    veldran._reference_dak(reference)
    return frame.map_partitions(veldran.table, reference, threads=threads, meta=meta(reference))
