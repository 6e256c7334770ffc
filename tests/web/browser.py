"""Headless Chromium for the page's tests and measures, driven by selenium
with the chromedriver found on PATH (Debian's chromium-driver)."""
import os
import shutil
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

# The page's terminal screen, row by row, as xterm.js holds it.
SCREEN_SCRIPT = """
const buffer = window.veldran_page.terminal.buffer.active;
const rows = [];
for (let row = 0; row < 25; ++row) {
  rows.push(buffer.getLine(buffer.viewportY + row).translateToString(true));
}
return rows;
"""


def find_program(setting, names):
    """The program a setting names, or the first of names on PATH."""
    if os.environ.get(setting):
        return os.environ[setting]
    for name in names:
        found = shutil.which(name)
        if found:
            return found
    raise RuntimeError(f"none of {', '.join(names)} is on PATH; set {setting}")


def start_chromium(download_folder=None):
    options = webdriver.ChromeOptions()
    options.binary_location = find_program("VELDRAN_CHROMIUM", ["chromium", "chromium-browser", "google-chrome"])
    profile = tempfile.mkdtemp(prefix="veldran-chromium-")
    # A closed network: no background connections that could only fail.
    for argument in ["--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--window-size=1400,1000", f"--user-data-dir={profile}"]:
        options.add_argument(argument)
    # Chromium will not start as root with its sandbox; a user's run keeps it.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    if download_folder:
        options.add_experimental_option("prefs", {"download.default_directory": download_folder,
                                                  "download.prompt_for_download": False})
    service = Service(find_program("VELDRAN_CHROMEDRIVER", ["chromedriver"]))
    driver = webdriver.Chrome(service=service, options=options)
    if download_folder:
        driver.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": download_folder})
    driver.profile_folder = profile
    return driver


def stop_chromium(driver):
    driver.quit()
    shutil.rmtree(driver.profile_folder, ignore_errors=True)


def wait_for(what, condition, timeout=15.0, state=None):
    """condition's value once it is true; fails after timeout seconds,
    naming what it last saw: state()'s text when given, else the
    condition's own last value."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            seen = state() if state is not None else repr(value)
            raise AssertionError(f"timed out after {timeout:g} s waiting for {what}; last seen: {seen}")
        time.sleep(0.02)


def screen(driver):
    return driver.execute_script(SCREEN_SCRIPT)


def wait_for_screen(driver, text, timeout=15.0):
    """The screen's rows once text is on it: xterm.js draws asynchronously."""
    return wait_for(f"{text!r} on the screen",
                    lambda: (rows := screen(driver)) and any(text in row for row in rows) and rows, timeout,
                    lambda: "the screen\n" + "\n".join(row.rstrip() for row in screen(driver)).rstrip())
