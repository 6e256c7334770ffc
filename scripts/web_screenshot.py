#!/usr/bin/env python3
"""docs/web.png: the page in headless Chromium after the worked case (100 deg F,
1000 psia, gravity 0.65). Run under Debian's python3 after make web:
  /usr/bin/python3 scripts/web_screenshot.py build-web/veldran.html docs/web.png"""
import os
import pathlib
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser  # noqa: E402


def main():
    page, picture = sys.argv[1:3]
    driver = browser.start_chromium()
    try:
        driver.set_window_size(1320, 760)
        driver.get(pathlib.Path(page).resolve().as_uri())
        keys = driver.find_element("css selector", "#terminal .xterm-helper-textarea")
        browser.wait_for_screen(driver, "Enter any key")
        keys.send_keys(" ")
        browser.wait_for_screen(driver, "Enter Any key")
        keys.send_keys(" ")
        browser.wait_for_screen(driver, "Enter temperature of gas in deg F")
        for answer in ["100", "1000", "0.65"]:
            keys.send_keys(answer + "\n")
        browser.wait_for_screen(driver, "Enter any key to continue")
        browser.wait_for("the chart", lambda: driver.find_elements("id", "case-point"))
        driver.execute_script("window.scrollTo(0, 0)")
        driver.save_screenshot(picture)
    finally:
        browser.stop_chromium(driver)


if __name__ == "__main__":
    main()
