# The two commands a newcomer needs: `make run` and `make test`.
# make build and make run have a folder of their own, with the tests off,
# so that the tests' folder (BUILD) is never reconfigured behind them.
PROGRAM_BUILD ?= build-program
BUILD      ?= build
THREAD_BUILD ?= build-thread
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
LINT_BUILD ?= build-lint
RELEASE_BUILD ?= build-release
PREFIX     ?= /usr/local
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
# Debian's own interpreter, for which the Python module is built and tested.
PYTHON     ?= /usr/bin/python3
# Warnings are errors in the tests and CI (and in every build they make),
# not in a user's own build.
WERROR     ?= OFF
test test-plain test-python test-sanitized test-thread test-fuzz test-software test-aarch64 test-windows test-web test-calc lint check-large: WERROR = ON
CONFIGURE   = cmake -S . -DVELDRAN_WERROR=$(WERROR)

.PHONY: test-software test-aarch64
.PHONY: windows test-windows
.PHONY: web test-web
.PHONY: oxt test-calc
.PHONY: install uninstall deb release
.PHONY: run build test test-plain test-python test-sanitized test-thread test-fuzz lint fuzz packages bench check-large accuracy clean

run: build
	@$(PROGRAM_BUILD)/veldran

build:
	@$(CONFIGURE) -B $(PROGRAM_BUILD) -DVELDRAN_TESTS=OFF >/dev/null || { bash scripts/install-packages.sh build && $(CONFIGURE) -B $(PROGRAM_BUILD) -DVELDRAN_TESTS=OFF >/dev/null; }
	@cmake --build $(PROGRAM_BUILD) --target veldran -j $(JOBS)

packages:
	@bash scripts/install-packages.sh test

test: packages lint test-plain test-python test-sanitized test-thread test-fuzz test-software test-aarch64 test-windows test-web test-calc

# The tests' build has the Python module too, so that the install and
# package tests cover python3-veldran.
test-plain:
	$(CONFIGURE) -B $(BUILD) -DVELDRAN_TESTS=ON -DVELDRAN_PYTHON=ON -DVELDRAN_PYTHON_EXECUTABLE=$(PYTHON)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitized:
	$(CONFIGURE) -B $(ASAN_BUILD) -DVELDRAN_SANITIZE=ON -DVELDRAN_TESTS=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# The Python module with pytest, under Debian's /usr/bin/python3 (the first
# python3 on PATH may be another interpreter, without Debian's numpy):
# against the program of the same build, the wheel in a fresh venv, and a
# Dask cluster of four worker processes on this machine.
test-python:
	$(CONFIGURE) -B $(BUILD) -DVELDRAN_TESTS=ON -DVELDRAN_PYTHON=ON -DVELDRAN_PYTHON_EXECUTABLE=$(PYTHON) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target veldran veldran_python
	VELDRAN_BUILD=$(BUILD) JOBS=$(JOBS) PYTHONDONTWRITEBYTECODE=1 $(PYTHON) -m pytest -p no:cacheprovider python/tests

# The library from many threads at once under ThreadSanitizer, and table
# mode's --jobs against one thread with the program built the same way (a
# race ends it with status 66): only those are built, so it stays quick on
# two cores.
test-thread:
	$(CONFIGURE) -B $(THREAD_BUILD) -DVELDRAN_SANITIZE_THREAD=ON -DVELDRAN_TESTS=ON >/dev/null
	cmake --build $(THREAD_BUILD) -j $(JOBS) --target api_thread_tests table_jobs_tests veldran
	TSAN_OPTIONS=halt_on_error=1 $(THREAD_BUILD)/tests/api/api_thread_tests --gtest_brief=1
	TSAN_OPTIONS="halt_on_error=1 exitcode=66" $(THREAD_BUILD)/tests/table_jobs_tests --gtest_brief=1

# Every build prints the same bytes. The software extended type, built and
# tested natively: the unit tests, the arithmetic check and the transcripts,
# then its output on CROSS_CASES random cases and the near-midpoint table
# against the native build's. Then the aarch64 cross build under qemu-user:
# the pipe transcripts and the same cross check, and the refusal of
# VELDRAN_EXTENDED=native there.
SOFT_BUILD    ?= build-soft
AARCH64_BUILD ?= build-aarch64
CROSS_CASES   ?= 100000
CROSS_TARGETS := veldran unit_tests fidelity_tests transcript_tests cross_check
test-software:
	$(CONFIGURE) -B $(BUILD) -DVELDRAN_TESTS=ON >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target $(CROSS_TARGETS)
	$(CONFIGURE) -B $(SOFT_BUILD) -DVELDRAN_TESTS=ON -DVELDRAN_EXTENDED=software
	cmake --build $(SOFT_BUILD) -j $(JOBS) --target $(CROSS_TARGETS)
	$(SOFT_BUILD)/tests/unit_tests --gtest_brief=1
	$(SOFT_BUILD)/tests/fidelity/fidelity_tests --gtest_brief=1
	$(SOFT_BUILD)/tests/transcript_tests --gtest_brief=1
	$(BUILD)/tests/fidelity/cross_check --cases $(CROSS_CASES) -- $(SOFT_BUILD)/veldran

test-aarch64:
	$(CONFIGURE) -B $(BUILD) -DVELDRAN_TESTS=ON >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target $(CROSS_TARGETS)
	$(CONFIGURE) -B $(AARCH64_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake -DVELDRAN_TESTS=OFF
	cmake --build $(AARCH64_BUILD) -j $(JOBS) --target veldran
	VELDRAN_RUN_COMMAND="qemu-aarch64 $(AARCH64_BUILD)/veldran" $(BUILD)/tests/transcript_tests --gtest_brief=1
	$(BUILD)/tests/fidelity/cross_check --cases $(CROSS_CASES) -- qemu-aarch64 $(AARCH64_BUILD)/veldran
	@# aarch64's long double is binary128, so asking for it as the native type must fail.
	@rm -rf $(AARCH64_BUILD)/refused; if $(CONFIGURE) -B $(AARCH64_BUILD)/refused -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake \
	    -DVELDRAN_TESTS=OFF -DVELDRAN_EXTENDED=native > $(AARCH64_BUILD)/refused.log 2>&1; then \
	  echo "VELDRAN_EXTENDED=native was accepted for aarch64"; exit 1; fi
	grep -q "VELDRAN_EXTENDED=native, but this target.s long double" $(AARCH64_BUILD)/refused.log

# Windows: a static veldran.exe and the library as veldran.dll (with its
# import library veldran.lib and veldran.def), cross-built with mingw-w64,
# each needing only DLLs that ship with Windows (objdump -p lists what they
# import). Its tests run them under wine against the native build
# (tests/windows/run.sh), after clang-tidy over the Windows platform files,
# which only that build compiles.
WINDOWS_BUILD   ?= build-windows
WINDOWS_CONSOLE := console/platform/console_windows.cpp console/platform/input_files_windows.cpp \
                   console/platform/cpu_count_windows.cpp
WINDOWS_DLLS    := KERNEL32.dll msvcrt.dll
WINDOWS_TEST_TARGETS := veldran veldran_shared transcript_tests hostile_input_tests table_tests cross_check opening_screen_tests \
                        windows_console_tests
# clang-tidy reads the Windows file as the cross compiler does: for its
# target, with its C++ and Windows headers (not GCC's own intrinsics headers).
WINDOWS_TIDY_ARGS = --extra-arg=--target=x86_64-w64-mingw32 \
  $(shell x86_64-w64-mingw32-g++-posix -E -x c++ -v - </dev/null 2>&1 | sed -n 's,^ \(/.*/c++.*\)$$,--extra-arg=-isystem\1,p') \
  --extra-arg=-isystem/usr/x86_64-w64-mingw32/include
windows:
	@bash scripts/install-packages.sh windows
	$(CONFIGURE) -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/x86_64-w64-mingw32.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DVELDRAN_TESTS=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target veldran veldran_shared
	@for file in veldran.exe veldran.dll; do \
	  dlls=$$(x86_64-w64-mingw32-objdump -p $(WINDOWS_BUILD)/$$file | sed -n 's/^\tDLL Name: //p'); \
	  for dll in $$dlls; do \
	    case " $(WINDOWS_DLLS) " in *" $$dll "*) ;; \
	    *) echo "$$file needs $$dll, which is not one of the DLLs of Windows itself" >&2; exit 1 ;; esac; \
	  done; echo "$(WINDOWS_BUILD)/$$file needs only" $$dlls; \
	done

test-windows: windows
	$(CONFIGURE) -B $(BUILD) -DVELDRAN_TESTS=ON >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target $(WINDOWS_TEST_TARGETS)
	clang-tidy -p $(WINDOWS_BUILD) --quiet $(WINDOWS_TIDY_ARGS) $(WINDOWS_CONSOLE)
	bash tests/windows/run.sh $(BUILD) $(WINDOWS_BUILD) $(CROSS_CASES)

# The web page: build-web/veldran.html, one file that holds the program
# (emscripten's wasm, inlined), xterm.js and the page's own script. The same
# build's veldran.js is the command-line program under node. emcc's tools
# need acorn: a node that is not Debian's finds Debian's copy through
# NODE_PATH. Its tests: the piped transcripts, table mode and the cross check
# under node against the native build, then the page in headless Chromium
# from file:// and from 127.0.0.1 (tests/web/test_page.py).
WEB_BUILD   ?= build-web
WEB_ENV      = NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}
WEB_SOURCES := console/platform/console_web.cpp web/web_entry.cpp
web:
	@bash scripts/install-packages.sh web
	@[ node_modules/.package-lock.json -nt package-lock.json ] || npm ci --ignore-scripts --no-audit --no-fund
	$(WEB_ENV) emcmake $(CONFIGURE) -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DVELDRAN_TESTS=OFF \
	  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS) --target veldran_page
	@echo "$(WEB_BUILD)/veldran.html: $$(wc -c < $(WEB_BUILD)/veldran.html) bytes"

test-web: web
	$(CONFIGURE) -B $(BUILD) -DVELDRAN_TESTS=ON >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target veldran transcript_tests table_tests cross_check
	VELDRAN_RUN_COMMAND="node $(WEB_BUILD)/veldran.js" $(BUILD)/tests/transcript_tests --gtest_brief=1
	VELDRAN_RUN_COMMAND="node $(WEB_BUILD)/veldran.js" $(BUILD)/tests/table_tests --gtest_brief=1
	$(BUILD)/tests/fidelity/cross_check --cases $(CROSS_CASES) -- node $(WEB_BUILD)/veldran.js
	@# No threads in the web build: --jobs gives the same bytes on one.
	python3 bench/make_table.py 20000 3 > $(WEB_BUILD)/jobs.csv
	node $(WEB_BUILD)/veldran.js --table --jobs 4 $(WEB_BUILD)/jobs.csv > $(WEB_BUILD)/jobs-web.out
	$(BUILD)/veldran --table $(WEB_BUILD)/jobs.csv | cmp - $(WEB_BUILD)/jobs-web.out
	/usr/bin/python3 tests/web/test_page.py $(WEB_BUILD)/veldran.html $(BUILD)/veldran

# The LibreOffice Calc extension: build-oxt/veldran.oxt, with the functions
# VELDRAN and VELDRANNOTE (calc/). It bundles the library twice, a Release
# libveldran.so.1 for Linux x86-64 and the mingw veldran.dll for Windows x64;
# calc/make_oxt.py compiles its IDL with the LibreOffice SDK and packs it.
# Its tests start a headless LibreOffice, install the extension into a
# throwaway profile and check CALC_CASES random cases, cell by cell and as
# array formulas, against this build's library and table mode
# (tests/calc/test_calc.py, under Debian's /usr/bin/python3 with its uno).
OXT_BUILD  ?= build-oxt
CALC_CASES ?= 2000
VERSION    := $(shell sed -n 's/^project.veldran VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
oxt: windows
	@bash scripts/install-packages.sh calc
	$(CONFIGURE) -B $(OXT_BUILD)/library -DCMAKE_BUILD_TYPE=Release -DVELDRAN_TESTS=OFF >/dev/null
	cmake --build $(OXT_BUILD)/library -j $(JOBS) --target veldran_shared
	strip --strip-unneeded -o $(OXT_BUILD)/libveldran.so.1 $(OXT_BUILD)/library/libveldran.so.1
	$(PYTHON) calc/make_oxt.py --version $(VERSION) --linux-library $(OXT_BUILD)/libveldran.so.1 \
	  --windows-library $(WINDOWS_BUILD)/veldran.dll --output $(OXT_BUILD)/veldran.oxt
	@echo "$(OXT_BUILD)/veldran.oxt: $$(wc -c < $(OXT_BUILD)/veldran.oxt) bytes"

test-calc: oxt
	$(CONFIGURE) -B $(BUILD) -DVELDRAN_TESTS=ON >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target veldran veldran_shared
	$(PYTHON) tests/calc/test_calc.py $(OXT_BUILD)/veldran.oxt $(BUILD)/libveldran.so.1 $(BUILD)/veldran $(CALC_CASES)

# clang-tidy over the product's sources, with the checked-in .clang-tidy, and
# the whole tree kept in the checked-in .clang-format.
lint:
	$(CONFIGURE) -B $(LINT_BUILD) -DVELDRAN_TESTS=OFF -DVELDRAN_PYTHON=ON -DVELDRAN_PYTHON_EXECUTABLE=$(PYTHON) \
	  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
	clang-tidy -p $(LINT_BUILD) --quiet $$(git ls-files 'gas/*.cpp' 'case_text/*.cpp' 'library/*.cpp' 'console/*.cpp' 'console/platform/*.cpp' 'dialogue/*.cpp' 'table/*.cpp' 'cli/*.cpp' 'python/src/*.cpp' $(addprefix :!,$(WINDOWS_CONSOLE) $(WEB_SOURCES)))
	clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')

# libFuzzer needs clang: both fuzz targets in a clang build of their own, at
# once, for a bounded time in the tests and for longer with `make fuzz`.
FUZZ_SECONDS ?= 30
LONG_FUZZ_SECONDS ?= 600
test-fuzz:
	bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

fuzz: packages
	bash fuzz/run.sh $(FUZZ_BUILD) $(LONG_FUZZ_SECONDS)

# The long arithmetic check against the MPFR reference: CASES random cases;
# then the software extended type against the x87 on EXTENDED_PAIRS random
# operand pairs of each operation and conversion, in each of its variants;
# then the page over a table of 200 MB in headless Chromium.
CASES ?= 10000000
EXTENDED_PAIRS ?= 100000000
check-large: packages
	$(CONFIGURE) -B $(BUILD) -DVELDRAN_TESTS=ON
	cmake --build $(BUILD) --target fidelity_check_large software_extended_tests software_extended_int128_tests \
	  software_extended_portable_tests veldran -j $(JOBS)
	$(BUILD)/tests/fidelity/fidelity_check_large $(CASES)
	VELDRAN_EXTENDED_PAIRS=$(EXTENDED_PAIRS) VELDRAN_EXTENDED_SEED=1028 $(BUILD)/tests/software_extended_tests --gtest_brief=1
	VELDRAN_EXTENDED_PAIRS=$(EXTENDED_PAIRS) VELDRAN_EXTENDED_SEED=2028 $(BUILD)/tests/software_extended_int128_tests --gtest_brief=1
	VELDRAN_EXTENDED_PAIRS=$(EXTENDED_PAIRS) VELDRAN_EXTENDED_SEED=3028 $(BUILD)/tests/software_extended_portable_tests --gtest_brief=1
	@# The page over a table of 200 MB: the download against native, byte for byte.
	@$(MAKE) --no-print-directory web
	VELDRAN_PAGE_LARGE_MB=200 /usr/bin/python3 tests/web/test_page.py $(WEB_BUILD)/veldran.html $(BUILD)/veldran LargeTable

# docs/ACCURACY.md and docs/z-vs-pr.png, written afresh from the program's own
# table mode over a grid of cases: the chart fit against the DAK equation.
accuracy:
	@bash scripts/install-packages.sh accuracy
	@$(MAKE) --no-print-directory build
	python3 scripts/accuracy.py $(PROGRAM_BUILD)/veldran docs

# Performance: a Release build, then every measure with its yardstick.
bench:
	@bash scripts/install-packages.sh bench
	$(CONFIGURE) -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DVELDRAN_TESTS=OFF -DVELDRAN_BENCH=ON \
	  -DVELDRAN_PYTHON=ON -DVELDRAN_PYTHON_EXECUTABLE=$(PYTHON)
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	$(CONFIGURE) -B $(BENCH_BUILD)-software -DCMAKE_BUILD_TYPE=Release -DVELDRAN_TESTS=OFF -DVELDRAN_EXTENDED=software
	cmake --build $(BENCH_BUILD)-software --target veldran -j $(JOBS)
	@$(MAKE) --no-print-directory web
	@$(MAKE) --no-print-directory oxt
	VELDRAN_SOFTWARE_BUILD=$(BENCH_BUILD)-software VELDRAN_WEB_PAGE=$(WEB_BUILD)/veldran.html \
	  VELDRAN_OXT=$(OXT_BUILD)/veldran.oxt bash bench/run.sh $(BENCH_BUILD)

# Installing and packaging: thin wrappers over the CMake install rules and
# CPack (cmake/packaging.cmake), from a Release build of the program, the
# library and the Python module, which is built for Debian's /usr/bin/python3
# and installs where it looks for PREFIX's modules.
# DESTDIR, when set, is honoured by all three.
release:
	@bash scripts/install-packages.sh python
	$(CONFIGURE) -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DVELDRAN_TESTS=OFF -DVELDRAN_PYTHON=ON \
	  -DVELDRAN_PYTHON_EXECUTABLE=$(PYTHON) -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	cmake --build $(RELEASE_BUILD) -j $(JOBS)

# make install and make uninstall touch PREFIX (under DESTDIR) and nothing
# else; the Calc extension has targets of its own, below.
install: release
	cmake --install $(RELEASE_BUILD) --prefix $(PREFIX)
	@echo "The Calc extension is not installed by make install: make install-calc adds it for every user" \
	  "of the LibreOffice at $(dir $(UNOPKG)) (as root), or see the README for yourself alone."

uninstall: release
	cmake -D BUILD=$(RELEASE_BUILD) -D PREFIX=$(PREFIX) -P cmake/uninstall.cmake

# make install-calc adds the Calc extension to LibreOffice's shared
# extensions, for every user of the office found at UNOPKG's folder, when
# there is one and it may be written (root); otherwise it says how to add
# it. make uninstall-calc removes it from there.
UNOPKG            ?= /usr/lib/libreoffice/program/unopkg
SHARED_EXTENSIONS ?= $(dir $(UNOPKG))../share/uno_packages
EXTENSION_ID      := org.veldran.calc
.PHONY: install-calc uninstall-calc
install-calc:
	@if [ -n "$(DESTDIR)" ] || [ ! -x $(UNOPKG) ]; then \
	  echo "No LibreOffice at $(UNOPKG) (or a DESTDIR): the Calc extension is not installed. make oxt builds it."; \
	elif [ ! -w $(SHARED_EXTENSIONS) ]; then \
	  echo "$(SHARED_EXTENSIONS) is not writable: make oxt, then unopkg add $(OXT_BUILD)/veldran.oxt for yourself."; \
	else \
	  $(MAKE) --no-print-directory oxt && \
	  $(UNOPKG) add --shared --force --suppress-license $(OXT_BUILD)/veldran.oxt && \
	  echo "Added the Calc extension to $(SHARED_EXTENSIONS), for every user of that LibreOffice"; \
	fi

uninstall-calc:
	@if [ -x $(UNOPKG) ] && [ -w $(SHARED_EXTENSIONS) ] && $(UNOPKG) list --shared $(EXTENSION_ID) >/dev/null 2>&1; then \
	  $(UNOPKG) remove --shared $(EXTENSION_ID) && echo "Removed the Calc extension from $(SHARED_EXTENSIONS)"; \
	else echo "The Calc extension is not among the shared extensions of $(dir $(UNOPKG))"; fi

# The Debian packages include libreoffice-veldran, the Calc extension, which
# needs the LibreOffice SDK to build.
deb:
	@bash scripts/install-packages.sh calc
	@$(MAKE) --no-print-directory release
	cd $(RELEASE_BUILD) && cpack -G DEB
	@ls $(RELEASE_BUILD)/*.deb

clean:
	rm -rf $(PROGRAM_BUILD) $(BUILD) $(ASAN_BUILD) $(THREAD_BUILD) $(SOFT_BUILD) $(AARCH64_BUILD) $(BENCH_BUILD) $(BENCH_BUILD)-software $(FUZZ_BUILD) $(LINT_BUILD)
	rm -rf $(RELEASE_BUILD) $(WINDOWS_BUILD) $(WEB_BUILD) $(OXT_BUILD)
