"""veldran's table on a Dask DataFrame: one machine's cores, or a cluster's.

Each partition is one call of :func:`veldran.table` (or, for files, of
:func:`veldran.table_bytes`), so the rows, columns and digits are exactly
those of ``veldran --table``; Dask spreads the partitions over its workers.
A cluster needs no other change than the address of its scheduler::

    import dask.dataframe as dd
    from distributed import Client
    import veldran.dask

    client = Client("tcp://scheduler.example:8786")   # or Client() on this machine
    cases = dd.read_csv("cases-*.csv", dtype=str, keep_default_na=False)
    veldran.dask.to_csv(cases, "z-*.csv")

``dtype=str`` keeps each field's bytes as the file has them, so files with
whole numbers in one and decimals in another read alike, and the inputs are
written back as they came, as ``veldran --table`` writes them.
"""

from __future__ import annotations

from typing import TYPE_CHECKING, Any

import numpy as np

import veldran

if TYPE_CHECKING:
    import dask.dataframe
    import pandas

__all__ = ["table", "to_csv", "meta"]


def meta(reference: str | None = None, text: bool = False, **beyond_z: Any) -> "pandas.DataFrame":
    """The empty frame whose columns and dtypes :func:`table` gives.

    The input columns are shown as float64, the dtype CSV readers give
    numbers with a fraction; a partition keeps whatever dtype it had.
    """
    import pandas

    cases = pandas.DataFrame({name: np.empty(0, dtype="float64") for name in veldran.INPUT_COLUMNS})
    return veldran.table(cases, reference, text=text, **beyond_z)


def table(
    frame: "dask.dataframe.DataFrame",
    reference: str | None = None,
    *,
    threads: int = 1,
    text: bool = False,
    **beyond_z: Any,
) -> "dask.dataframe.DataFrame":
    """:func:`veldran.table` on every partition of a Dask DataFrame.

    Parameters
    ----------
    frame : dask.dataframe.DataFrame
        The cases, with the columns temperature_f, pressure_psia and gravity,
        or exactly three columns in that order.
    reference : str or sequence of str, optional
        As for :func:`veldran.table`.
    pseudo_critical, h2s, co2, properties, z_from, standard : optional
        As for :func:`veldran.table`: the options beyond Z, keyword only.
    text : bool, default False
        As for :func:`veldran.table`: the figures as table mode's text.
    threads : int, default 1
        Threads per partition. Dask already runs one partition per worker
        thread, so one is right unless a worker has cores to spare.

    Returns
    -------
    dask.dataframe.DataFrame
        Lazy: table mode's columns and digits, partition by partition, with
        each partition's index. With ``text=True``, write it with ``to_csv(..., index=False,
        lineterminator="\\r\\n", header_first_partition_only=True)`` for the
        bytes of ``veldran --table`` on the same rows, in the same order.
    """
    veldran._references(reference)
    return frame.map_partitions(
        veldran.table,
        reference,
        threads=threads,
        text=text,
        meta=veldran.table(frame._meta, reference, text=text, **beyond_z),
        **beyond_z,
    )


def _write_part(
    path: str, part: "pandas.DataFrame", reference: str | None, threads: int, header: bool, beyond_z: dict
) -> str:
    data = veldran.table_bytes(part, reference, threads=threads, **beyond_z)
    if not header:
        data = data[data.index(b"\r\n") + 2 :]
    with open(path, "wb") as file:
        file.write(data)
    return path


def to_csv(
    frame: "dask.dataframe.DataFrame",
    pattern: str,
    reference: str | None = None,
    *,
    threads: int = 1,
    header_first_partition_only: bool = True,
    compute: bool = True,
    **beyond_z: Any,
) -> Any:
    """Table mode's CSV of every partition, written by :func:`veldran.table_bytes`.

    Parameters
    ----------
    frame : dask.dataframe.DataFrame
        The cases, as for :func:`table`.
    pattern : str
        The files' path, with one ``*`` that becomes the partition's number,
        five digits wide: ``"z-*.csv"`` gives z-00000.csv, z-00001.csv, ...
    reference, threads, and the options beyond Z : optional
        As for :func:`table`.
    header_first_partition_only : bool, default True
        The header only in the first file, so that the files joined in
        order are the bytes of ``veldran --table`` on all the rows.
    compute : bool, default True
        Write now and return the paths; with False, the Dask delayed
        objects that write them.

    Returns
    -------
    list
        The paths written, in partition order (or delayed objects).
    """
    import dask

    veldran._references(reference)
    veldran._case_options(**beyond_z)
    if pattern.count("*") != 1:
        raise ValueError(f"the pattern must hold one *, for the partition's number: {pattern!r}")
    writes = [
        dask.delayed(_write_part)(
            pattern.replace("*", f"{number:05d}"),
            part,
            reference,
            threads,
            number == 0 or not header_first_partition_only,
            beyond_z,
        )
        for number, part in enumerate(frame.to_delayed())
    ]
    return list(dask.compute(*writes)) if compute else writes
