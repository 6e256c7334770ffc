"""The wheel's build: the extension veldran._core comes from the project's
own CMake rules (python/CMakeLists.txt), with the same compiler flags and
extended type as the program, for the interpreter that runs this build. The
version is the one CMake version, read from CMakeLists.txt."""

import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE = pathlib.Path(__file__).resolve().parent


def cmake_version() -> str:
    text = (SOURCE / "CMakeLists.txt").read_text()
    match = re.search(r"project\(veldran VERSION (\d+\.\d+\.\d+)", text)
    if match is None:
        raise RuntimeError("CMakeLists.txt names no project version")
    return match.group(1)


class CMakeBuild(build_ext):
    """Builds the module with CMake and puts it where setuptools packs it."""

    def build_extension(self, ext: Extension) -> None:
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        jobs = os.environ.get("JOBS", str(os.cpu_count() or 2))
        configure = [
            "cmake", "-S", str(SOURCE), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
            "-DVELDRAN_TESTS=OFF", "-DVELDRAN_PYTHON=ON", f"-DVELDRAN_PYTHON_EXECUTABLE={sys.executable}",
        ]
        subprocess.run(configure, check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "veldran_python", "-j", jobs], check=True)
        built = next((build / "python" / "veldran").glob("_core.*"))
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


# setuptools' own files go out of the way of the program's build folders.
(SOURCE / "build-wheel").mkdir(exist_ok=True)

setup(
    version=cmake_version(),
    package_dir={"": "python"},
    packages=["veldran"],
    package_data={"veldran": ["py.typed", "*.pyi"]},
    ext_modules=[Extension("veldran._core", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    options={"build": {"build_base": "build-wheel"}, "egg_info": {"egg_base": "build-wheel"}},
)
