"""The wheel, as a user makes it offline from a clone with Debian's tools:
python3 -m build --no-isolation --wheel, then pip install into a venv that
sees the system's packages, then import veldran there."""

from __future__ import annotations

import os
import pathlib
import re
import shutil
import subprocess
import sys
import zipfile

from conftest import PROGRAM, SOURCE, dialogue_reports


def clone(destination: pathlib.Path) -> None:
    """The sources a clone has: git's own files, with what is not yet
    committed, and nothing of any build."""
    listed = subprocess.run(
        ["git", "-C", str(SOURCE), "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
        capture_output=True,
        check=True,
    ).stdout.split(b"\0")
    for name in filter(None, listed):
        source = SOURCE / os.fsdecode(name)
        if source.is_file():
            target = destination / os.fsdecode(name)
            target.parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(source, target)


def run(command: list[str], **keywords) -> subprocess.CompletedProcess:
    result = subprocess.run(command, capture_output=True, text=True, timeout=900, **keywords)
    assert result.returncode == 0, f"{command} failed:\n{result.stdout[-3000:]}\n{result.stderr[-3000:]}"
    return result


def test_wheel_builds_installs_and_imports_offline(tmp_path):
    source = tmp_path / "veldran"
    clone(source)
    environment = dict(os.environ, JOBS=os.environ.get("JOBS", "2"))
    run([sys.executable, "-m", "build", "--no-isolation", "--wheel", "--outdir", str(tmp_path / "dist")],
        cwd=source, env=environment)
    wheels = list((tmp_path / "dist").glob("veldran-*.whl"))
    assert len(wheels) == 1, wheels

    # The version is the program's, which is CMake's.
    program_version = run([str(PROGRAM), "--version"]).stdout.split("\n")[0].split()[1]
    assert re.fullmatch(rf"veldran-{re.escape(program_version)}-cp\d+-cp\d+-linux_\w+\.whl", wheels[0].name)
    names = zipfile.ZipFile(wheels[0]).namelist()
    for name in ("veldran/__init__.py", "veldran/dask.py", "veldran/_core.pyi", "veldran/py.typed"):
        assert name in names
    assert any(re.fullmatch(r"veldran/_core\.cpython-.*\.so", name) for name in names)

    venv = tmp_path / "venv"
    run([sys.executable, "-m", "venv", "--system-site-packages", str(venv)])
    python = venv / "bin" / "python"
    run([str(python), "-m", "pip", "install", "--no-index", "--no-cache-dir", str(wheels[0])])
    shown = run(
        [str(python), "-c", "import veldran; print(veldran.__file__); print(veldran.__version__); "
         "print(veldran.report(100, 1000, 0.65), end='')"],
        cwd=tmp_path,
    ).stdout.split("\n", 2)
    assert shown[0].startswith(str(venv)), "the venv's own copy was imported"
    assert shown[1] == program_version
    assert shown[2] == dialogue_reports([(100.0, 1000.0, 0.65)])[0]
