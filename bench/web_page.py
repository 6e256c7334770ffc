#!/usr/bin/env python3
"""The web page's measures, each beside its yardstick: the page's size as a
file and gzipped, the time from opening it to the logo in headless Chromium,
and the table panel over TABLE against the native veldran --table --jobs 1
on the same file, in the same run: the page computes on one thread, so the
yardstick does too (the native figure on every CPU is printed beside it). Prints the figures, then key=value lines for
bench/run.sh. Run under Debian's python3 (selenium):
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
TABLE_RUNS = 5


def open_to_logo_seconds(driver, url):
    driver.get(url)
    browser.wait_for_screen(driver, "Enter any key")
    return driver.execute_script("return window.veldran_page.opened_to_logo_ms()") / 1000


def panel_seconds(driver, url, table, rows):
    driver.get(url)
    driver.find_element("id", "table-file").send_keys(table)
    status = browser.wait_for("the table's status", lambda: driver.find_element("id", "table-status")
                              .get_attribute("data-rows"), timeout=120)
    if status != str(rows):
        raise SystemExit(f"the panel wrote {status} rows of {rows}")
    return float(driver.find_element("id", "table-status").get_attribute("data-seconds"))


def native_seconds(native, table, *options):
    times = []
    for _ in range(TABLE_RUNS):
        started = time.perf_counter()
        subprocess.run([native, "--table", *options, table], stdout=subprocess.DEVNULL, check=True)
        times.append(time.perf_counter() - started)
    return statistics.median(times)


def main():
    page, native, table = sys.argv[1:4]
    data = pathlib.Path(page).read_bytes()
    packed = len(gzip.compress(data, 9))
    rows = sum(1 for _ in open(table)) - 1
    url = pathlib.Path(page).resolve().as_uri()
    driver = browser.start_chromium()
    try:
        opens = [open_to_logo_seconds(driver, url) for _ in range(OPENS)]
        panel = [panel_seconds(driver, url, os.path.abspath(table), rows) for _ in range(TABLE_RUNS)]
    finally:
        browser.stop_chromium(driver)
    native_time = native_seconds(native, table, "--jobs", "1")
    native_all_cpus = native_seconds(native, table)
    open_median = statistics.median(opens)
    panel_median = statistics.median(panel)
    print(f"  page: {len(data)} bytes, {packed} bytes gzipped (-9)")
    print(f"  opening to the logo, headless Chromium from file://: median {open_median * 1000:.0f} ms of {OPENS} "
          f"(min {min(opens) * 1000:.0f}, max {max(opens) * 1000:.0f})")
    print(f"  table panel, {rows} rows: median {panel_median * 1000:.0f} ms of {TABLE_RUNS}; "
          f"native veldran --table --jobs 1: median {native_time * 1000:.0f} ms "
          f"(on every CPU: {native_all_cpus * 1000:.0f} ms)")
    print(f"page_bytes={len(data)}")
    print(f"page_gzip_bytes={packed}")
    print(f"open_to_logo_seconds={open_median:.3f}")
    print(f"panel_ratio={panel_median / native_time:.2f}")


if __name__ == "__main__":
    main()
