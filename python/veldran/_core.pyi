# Types of the extension module veldran._core, which the package wraps; see
# the veldran package for what each call means.
from typing import Any, Optional, Tuple

import numpy as np
import numpy.typing as npt

def compute(
    temperature: npt.ArrayLike,
    pressure: npt.ArrayLike,
    gravity: npt.ArrayLike,
    threads: int,
    temperature_unit: int,
    pressure_unit: int,
    atmosphere: float,
    references: Optional[str],
    options: Optional[Tuple[Any, ...]] = None,
    row_inputs: Optional[Tuple[Tuple[str, npt.ArrayLike], ...]] = None,
    notes: bool = False,
    /,
) -> Tuple[Tuple[Any, ...], Any, int, int]: ...
def table_figures(
    temperature: npt.ArrayLike,
    pressure: npt.ArrayLike,
    gravity: npt.ArrayLike,
    threads: int,
    temperature_unit: int,
    pressure_unit: int,
    atmosphere: float,
    references: Optional[str],
    /,
) -> Tuple[Optional[Tuple[npt.NDArray[np.object_], ...]], int, int]: ...
def table_bytes(
    temperature: npt.ArrayLike,
    pressure: npt.ArrayLike,
    gravity: npt.ArrayLike,
    threads: int,
    temperature_unit: int,
    pressure_unit: int,
    atmosphere: float,
    references: Optional[str],
    echo_temperature: npt.NDArray[Any],
    echo_pressure: npt.NDArray[Any],
    echo_gravity: npt.NDArray[Any],
    header: bytes,
    /,
) -> Tuple[Optional[bytes], int, int]: ...
def column_names(
    temperature_unit: int, pressure_unit: int, atmosphere: float, references: Optional[str], /
) -> Tuple[str, ...]: ...
def report(
    temperature: float, temperature_unit: int, pressure: float, pressure_unit: int, atmosphere: float, gravity: float, /
) -> Tuple[Optional[str], int]: ...
def temperature_unit(name: str, /) -> Optional[int]: ...
def pressure_unit(name: str, /) -> Optional[Tuple[int, float, bool]]: ...
def status_text(status: int, /) -> str: ...
def read_input_name(name: str, /) -> Tuple[int, int, int, int, int, int, int]: ...
def version() -> str: ...
