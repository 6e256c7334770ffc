#!/usr/bin/env python3
"""The web page's measures, each beside its yardstick: the page's size as a
file and gzipped, the time from opening it to the logo in headless Chromium,
and the table panel over TABLE against the native veldran --table --jobs 1
on the same file, a run of each in turn, so that both meet the same load on
a shared machine: the page computes on one thread, so the yardstick does
too (the native figure on every CPU is printed beside it). Prints the
figures, then key=value lines for bench/run.sh. Run under Debian's python3
(selenium):
  web_page.py PAGE.html NATIVE_VELDRAN TABLE.csv"""
import gzip
import os
import pathlib
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser  # noqa: E402

OPENS = 7
TABLE_RUNS = 9


def open_to_logo_seconds(driver, url):
    driver.get(url)
    browser.wait_for_screen(driver, "Enter any key")
    return driver.execute_script("return window.veldran_page.opened_to_logo_ms()") / 1000


def panel_seconds(driver, url, table, rows):
    """The panel's time from the choice of the file to the output ready, and
    the program's own run in the worker, both in seconds, in a fresh page
    whose table worker has made its program (as it has long before a person
    can choose a file; the page's own start is the opening's measure)."""
    driver.get(url)
    browser.wait_for("the table's program", lambda: driver.execute_script(
        "return window.veldran_page && window.veldran_page.table_program_ready()"), timeout=60)
    driver.find_element("id", "table-file").send_keys(table)
    status = browser.wait_for("the table's status", lambda: driver.find_element("id", "table-status")
                              .get_attribute("data-rows"), timeout=120)
    if status != str(rows):
        raise SystemExit(f"the panel wrote {status} rows of {rows}")
    element = driver.find_element("id", "table-status")
    return float(element.get_attribute("data-seconds")), float(element.get_attribute("data-compute-ms")) / 1000


def native_seconds(native, table, *options):
    started = time.perf_counter()
    subprocess.run([native, "--table", *options, table], stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - started


def main():
    page, native, table = sys.argv[1:4]
    data = pathlib.Path(page).read_bytes()
    packed = len(gzip.compress(data, 9))
    rows = sum(1 for _ in open(table)) - 1
    url = pathlib.Path(page).resolve().as_uri()
    driver = browser.start_chromium()
    panel, program, native_one, native_all = [], [], [], []
    try:
        opens = [open_to_logo_seconds(driver, url) for _ in range(OPENS)]
        # A round of warm-up, then a run of each in turn.
        for round_number in range(TABLE_RUNS + 1):
            whole, run = panel_seconds(driver, url, os.path.abspath(table), rows)
            one = native_seconds(native, table, "--jobs", "1")
            every = native_seconds(native, table)
            if round_number > 0:
                panel.append(whole)
                program.append(run)
                native_one.append(one)
                native_all.append(every)
    finally:
        browser.stop_chromium(driver)
    native_time = statistics.median(native_one)
    open_median = statistics.median(opens)
    panel_median = statistics.median(panel)
    print(f"  page: {len(data)} bytes, {packed} bytes gzipped (-9)")
    print(f"  opening to the logo, headless Chromium from file://: median {open_median * 1000:.0f} ms of {OPENS} "
          f"(min {min(opens) * 1000:.0f}, max {max(opens) * 1000:.0f})")
    print(f"  table panel, {rows} rows: median {panel_median * 1000:.0f} ms of {TABLE_RUNS} "
          f"(from {min(panel) * 1000:.0f} to {max(panel) * 1000:.0f}), of which the program's run in the worker "
          f"{statistics.median(program) * 1000:.0f} ms; native veldran --table --jobs 1, in turn with it: median "
          f"{native_time * 1000:.0f} ms (from {min(native_one) * 1000:.0f} to {max(native_one) * 1000:.0f}; "
          f"on every CPU: {statistics.median(native_all) * 1000:.0f} ms)")
    print(f"page_bytes={len(data)}")
    print(f"page_gzip_bytes={packed}")
    print(f"open_to_logo_seconds={open_median:.3f}")
    print(f"panel_ratio={panel_median / native_time:.2f}")


if __name__ == "__main__":
    main()
