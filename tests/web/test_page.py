"""The one-file page in headless Chromium: the dialogue in its terminal,
the chart of each case, the end and a restart, and table mode, against the
native veldran. Run under Debian's python3 with selenium:
  /usr/bin/python3 tests/web/test_page.py PAGE.html NATIVE_VELDRAN
"""
import csv
import functools
import http.server
import io
import os
import pathlib
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select

import browser
import colour_vision

PAGE = None
NATIVE = None
MAKE_TABLE = str(pathlib.Path(__file__).resolve().parents[2] / "bench" / "make_table.py")
FIELD_FILES = pathlib.Path(__file__).resolve().parents[1] / "field_files"
# AGA8's Gulf Coast gas, as --composition takes it.
GULF_COAST = ("CH4=96.5222%,N2=0.2595%,CO2=0.5956%,C2=1.8186%,C3=0.4596%,iC4=0.0977%,nC4=0.1007%,"
              "iC5=0.0473%,nC5=0.0324%,nC6=0.0664%")

WORKED_REPORT = [
    "                     Reduced pressure    = 1.492327",
    "                     Reduced temperature = 1.496426",
    "                     Z factor            = 0.864296",
    "                     Supercomp.          = 1.075644",
    "                     P/Z                 =  1157",
]


class PageSession:
    """One page opened in its own Chromium."""

    def __init__(self, url, download_folder=None):
        self.driver = browser.start_chromium(download_folder)
        self.driver.get(url)

    def close(self):
        browser.stop_chromium(self.driver)

    def keys(self):
        return self.driver.find_element(By.CSS_SELECTOR, "#terminal .xterm-helper-textarea")

    def type(self, *keys):
        self.keys().send_keys(*keys)

    def control(self, letter):
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys_to_element(self.keys(), letter) \
            .key_up(Keys.CONTROL).perform()

    def wait_for_screen(self, text):
        return browser.wait_for_screen(self.driver, text)

    def errors(self):
        return [entry for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]

    def through_opening_pages(self, first_prompt="Enter temperature of gas in deg F"):
        self.wait_for_screen("Enter any key")
        self.type("x")
        self.wait_for_screen("Enter Any key")
        self.type(Keys.ENTER)
        self.wait_for_screen(first_prompt)


class DialogueInThePage(unittest.TestCase):
    def setUp(self):
        self.page = PageSession(pathlib.Path(PAGE).resolve().as_uri())

    def tearDown(self):
        errors = self.page.errors()
        self.page.close()
        self.assertEqual(errors, [], "the browser's console reported errors")

    def test_opening_pages_then_the_first_prompt(self):
        rows = self.page.wait_for_screen("Enter any key")
        self.assertEqual(rows[0:4], ["", "", "", ""])
        self.assertTrue(rows[4].startswith(" " * 16 + "*"), rows[4])
        self.assertEqual(rows[12].strip(), "D E V I A T I O N")
        self.assertEqual(rows[19], "     Enter any key ")
        self.page.type(Keys.ESCAPE)
        rows = self.page.wait_for_screen("Enter Any key")
        self.assertEqual(rows[0], " " * 35 + "VELDRAN")
        self.assertEqual(rows[24], "    Enter Any key ")

    def test_a_case_typed_with_erasures_reports_the_worked_figures_and_is_charted(self):
        self.page.through_opening_pages()
        # Backspace, Ctrl-U and Ctrl-W edit the answers as at a POSIX terminal.
        self.page.type("109", Keys.BACKSPACE, "0", Keys.ENTER)
        self.page.wait_for_screen("Enter pressure of gas in psia")
        self.page.type("555")
        self.page.control("u")
        self.page.type("1000", Keys.ENTER)
        self.page.wait_for_screen("Enter specific gravity of gas")
        self.page.type("0.65 junk")
        self.page.control("w")
        self.page.type(Keys.ENTER)
        rows = self.page.wait_for_screen("Enter any key to continue")
        # Erased characters leave blank cells behind, as at a terminal.
        self.assertEqual(rows[6].rstrip(), "Enter temperature of gas in deg F   100")
        self.assertEqual(rows[7].rstrip(), "Enter pressure of gas in psia       1000")
        self.assertEqual(rows[8].rstrip(), "Enter specific gravity of gas       0.65")
        self.assertEqual(rows[10:15], WORKED_REPORT)

        point = browser.wait_for("the case's point on the chart",
                                 lambda: self.page.driver.find_elements(By.ID, "case-point"))[0]
        self.assertEqual(point.get_attribute("data-pr"), "1.492327")
        self.assertEqual(point.get_attribute("data-z"), "0.864296")
        chart = self.page.driver.find_element(By.ID, "chart-svg")
        self.assertIn("Tr = 1.496426", chart.text)
        self.assertEqual(len(chart.find_elements(By.CSS_SELECTOR, ".band-edge")), 4)
        fit = chart.find_element(By.ID, "fit-curve").get_attribute("d")
        self.assertEqual(fit.count("M"), 4, "the fit is drawn band by band")
        self.assertNotIn("stroke-dasharray", chart.find_element(By.ID, "fit-curve").get_attribute("outerHTML"))
        self.assertIsNotNone(chart.find_element(By.ID, "dak-curve").get_attribute("stroke-dasharray"))
        self.assertIsNotNone(chart.find_element(By.ID, "hy-curve").get_attribute("stroke-dasharray"))
        # The rest of the case's row, as veldran --table writes it with every
        # reference method and the properties.
        native = subprocess.run([NATIVE, "--table", "--reference", "dak,hy", "--properties"], input=b"100,1000,0.65\n",
                                capture_output=True, check=True).stdout.decode().split("\r\n")
        expected = dict(zip(native[0].split(","), native[1].split(",")))
        shown = {row.get_attribute("data-column"): row.find_elements(By.TAG_NAME, "td")[1].text
                 for row in self.page.driver.find_elements(By.CSS_SELECTOR, "#case-figures tr")}
        self.assertIn("z_hy", shown)
        self.assertIn("density_lb_ft3", shown)
        self.assertEqual(shown, {name: expected[name] for name in shown})
        # Each figure under its label in words, never its column's name.
        labels = {row.get_attribute("data-column"): row.find_elements(By.TAG_NAME, "td")[0].text
                  for row in self.page.driver.find_elements(By.CSS_SELECTOR, "#case-figures tr")}
        self.assertEqual({name: labels[name] for name in ("z_dak", "fit_minus_dak_percent", "z_hy",
                                                           "fit_minus_hy_percent", "density_lb_ft3")},
                         {"z_dak": "DAK's Z", "fit_minus_dak_percent": "Fit \u2212 DAK (%)",
                          "z_hy": "Hall-Yarborough's Z", "fit_minus_hy_percent": "Fit \u2212 Hall-Yarborough (%)",
                          "density_lb_ft3": "Density (lb/ft3)"})
        self.assertEqual([label for label in labels.values() if "_" in label], [])

    def test_the_dialogues_choices_are_its_options_and_its_case_page_is_the_programs(self):
        self.page.wait_for_screen("Enter any key")
        Select(self.page.driver.find_element(By.ID, "dialogue-temperature-unit")).select_by_value("C")
        Select(self.page.driver.find_element(By.ID, "dialogue-pressure-unit")).select_by_value("bara")
        self.page.driver.find_element(By.ID, "dialogue-references").click()
        self.page.driver.find_element(By.ID, "dialogue-properties").click()
        self.page.through_opening_pages("Enter temperature of gas in deg C")
        self.page.type("37.78", Keys.ENTER, "68.95", Keys.ENTER, "0.65", Keys.ENTER)
        rows = [row.rstrip() for row in self.page.wait_for_screen("Enter any key to continue")]
        options = ["--temperature-unit", "C", "--pressure-unit", "bara", "--reference", "dak,hy", "--properties"]
        native = subprocess.run([NATIVE, *options], input=b"xx37.78\n68.95\n0.65\n", capture_output=True,
                                timeout=60).stdout.decode()
        report = native[native.index("Reduced pressure"):native.index("Enter any key to continue")]
        lines = [line.rstrip() for line in report.split("\n") if line.strip()]
        self.assertGreater(len(lines), 8, "the native case page has the methods' and the properties' lines")
        start = next(i for i, row in enumerate(rows) if "Reduced pressure" in row)
        self.assertEqual([row for row in rows[start:] if row.strip()][:len(lines)],
                         [" " * 21 + lines[0].lstrip()] + lines[1:])

    def test_an_option_ticked_mid_dialogue_keeps_it_and_applies_from_the_next_case(self):
        self.page.through_opening_pages()
        self.page.type("100", Keys.ENTER, "1000", Keys.ENTER, "0.65", Keys.ENTER)
        rows = self.page.wait_for_screen("Enter any key to continue")
        self.assertEqual(rows[10:15], WORKED_REPORT)
        self.page.driver.find_element(By.ID, "dialogue-properties").click()
        # The page the case is on stays: no new run, no logo.
        self.assertFalse(self.page.driver.find_element(By.ID, "ended").is_displayed())
        rows = self.page.wait_for_screen("Enter any key to continue")
        self.assertEqual(rows[10:15], WORKED_REPORT)
        self.assertNotIn("D E V I A T I O N", "\n".join(browser.screen(self.page.driver)))
        self.page.type("x")
        self.page.wait_for_screen("Enter temperature of gas in deg F")
        self.page.type("100", Keys.ENTER, "1000", Keys.ENTER, "0.65", Keys.ENTER)
        rows = [row.rstrip() for row in self.page.wait_for_screen("Enter any key to continue")]
        native = subprocess.run([NATIVE, "--properties"], input=b"xx100\n1000\n0.65\n", capture_output=True,
                                timeout=60).stdout.decode()
        report = native[native.index("Reduced pressure"):native.index("Enter any key to continue")]
        lines = [line.rstrip() for line in report.split("\n") if line.strip()]
        self.assertGreater(len(lines), 5, "the native case page has the properties' lines")
        start = next(i for i, row in enumerate(rows) if "Reduced pressure" in row)
        self.assertEqual([row for row in rows[start:] if row.strip()][:len(lines)],
                         [" " * 21 + lines[0].lstrip()] + lines[1:])

    def test_the_longest_case_gives_its_last_lines_a_page_of_their_own(self):
        self.page.wait_for_screen("Enter any key")
        self.page.driver.find_element(By.ID, "dialogue-references").click()
        self.page.driver.find_element(By.ID, "dialogue-properties").click()
        self.open_more_choices()
        self.page.driver.find_element(By.ID, "dialogue-composition").send_keys("CH4=0.5,H2S=0.45,CO2=0.045")
        self.page.driver.find_element(By.ID, "dialogue-analysis-references").click()
        self.page.driver.find_element(By.ID, "dialogue-pseudo-pressure").click()
        self.page.through_opening_pages()
        self.page.type("50", Keys.ENTER, "1000", Keys.ENTER)
        rows = [row.rstrip() for row in self.page.wait_for_screen("Enter any key to continue")]
        # Nothing scrolled: the exit line is on its row, the prompt on the last.
        self.assertEqual(len(rows), 25)
        self.assertEqual(rows[5], "Enter a zero to exit")
        self.assertEqual(rows[24], "Enter any key to continue")
        self.page.type("x")
        rows = [row.rstrip() for row in self.page.wait_for_screen("cg (1/psi)")]
        self.assertEqual(rows[:5], [""] * 5)
        self.assertTrue(rows[5].startswith(" " * 21 + "cg (1/psi)"), rows[5])
        self.assertIn(" " * 21 + "outside Lee-Gonzalez-Eakin's conditions for viscosity", rows)
        self.assertIn("Enter any key to continue", rows)
        self.page.type("x")
        rows = self.page.wait_for_screen("Enter temperature of gas in deg F")
        self.assertEqual(rows[5].rstrip(), "Enter a zero to exit")

    def open_more_choices(self):
        self.page.driver.find_element(By.CSS_SELECTOR, "#dialogue-more summary").click()

    def case_figures(self):
        """The case's figures beside the chart, by their column's name."""
        browser.wait_for("the case's figures", lambda: self.page.driver.find_elements(
            By.CSS_SELECTOR, "#case-figures tr"))
        return self.page.driver.execute_script(
            "return Object.fromEntries([...document.querySelectorAll('#case-figures tr')]"
            ".map((row) => [row.dataset.column, row.cells[1].textContent]));")

    @staticmethod
    def native_row(rows, *options):
        """veldran --table's header and first row for these rows, as a
        mapping of column names to fields."""
        run = subprocess.run([NATIVE, "--table", *options], input=rows, capture_output=True, timeout=60)
        header, row = run.stdout.decode().split("\r\n")[:2]
        return dict(zip(header.split(","), row.split(",")))

    def test_nitrogen_and_piper_under_the_terminal_give_table_modes_digits(self):
        self.page.wait_for_screen("Enter any key")
        self.open_more_choices()
        Select(self.page.driver.find_element(By.ID, "dialogue-pseudo-critical")).select_by_value("piper")
        self.page.driver.find_element(By.ID, "dialogue-n2").send_keys("0.05")
        self.page.through_opening_pages()
        self.page.type("100", Keys.ENTER, "1000", Keys.ENTER, "0.65", Keys.ENTER)
        rows = self.page.wait_for_screen("Enter any key to continue")
        # The case's row as table mode writes it with every method of Tr and
        # Pr and the properties: the figures beside the chart are its fields.
        native = self.native_row(b"100,1000,0.65\n", "--pseudo-critical", "piper", "--n2", "0.05",
                                 "--reference", "dak,hy", "--properties")
        self.assertNotEqual(native["z_factor"], self.native_row(b"100,1000,0.65\n")["z_factor"],
                            "nitrogen moves the Z")
        self.assertIn(f"                     Z factor            = {native['z_factor']}", rows)
        figures = self.case_figures()
        self.assertGreater(len(figures), 5)
        for name, text in figures.items():
            self.assertEqual(text, native[name], name)

    def test_a_gas_analysis_gives_the_aga8_and_gerg_lines_and_table_modes_digits(self):
        self.page.wait_for_screen("Enter any key")
        self.open_more_choices()
        self.assertFalse(self.page.driver.find_element(By.ID, "dialogue-analysis-references").is_enabled())
        self.page.driver.find_element(By.ID, "dialogue-composition").send_keys(GULF_COAST)
        self.page.driver.find_element(By.ID, "dialogue-analysis-references").click()
        self.page.driver.find_element(By.ID, "dialogue-pseudo-pressure").click()
        self.page.through_opening_pages()
        # With an analysis the dialogue asks no gravity: it is the gas's M/M_air.
        self.page.type("100", Keys.ENTER, "1000", Keys.ENTER)
        rows = [row.rstrip() for row in self.page.wait_for_screen("Enter any key to continue")]
        options = ["--reference", "aga8,gerg", "--pseudo-pressure", "--composition", GULF_COAST]
        native = subprocess.run([NATIVE, *options], input=b"xx100\n1000\n", capture_output=True,
                                timeout=60).stdout.decode()
        report = native[native.index("Reduced pressure"):native.index("Enter any key to continue")]
        lines = [line.rstrip() for line in report.split("\n") if line.strip()]
        self.assertTrue(any("AGA8 DETAIL" in line for line in lines) and any("GERG-2008" in line for line in lines))
        start = next(i for i, row in enumerate(rows) if "Reduced pressure" in row)
        self.assertEqual([row for row in rows[start:] if row.strip()][:len(lines)],
                         [" " * 21 + lines[0].lstrip()] + lines[1:])
        # The reference equations' Z are the gas's at its temperature and
        # pressure, whatever gravity a row gives: table mode's digits for a
        # row with that gas.
        figures = self.case_figures()
        table = self.native_row(b"100,1000,0.65\n", "--composition", GULF_COAST, "--reference", "aga8,gerg",
                                "--pseudo-pressure")
        for name in ("z_aga8", "z_gerg"):
            self.assertEqual(figures[name], table[name], name)
        self.assertIn("pseudo_pressure_psia2_cp", figures)

    def test_the_component_names_are_the_programs(self):
        self.open_more_choices()
        self.page.driver.find_element(By.CSS_SELECTOR, "#dialogue-components summary").click()
        names = browser.wait_for("the component names", lambda: self.page.driver.execute_script(
            "return [...document.querySelectorAll('#dialogue-component-names li')].map((item) => item.dataset.names);"))
        self.assertEqual(len(names), 21)
        self.assertEqual(names[0], "methane,CH4,C1")
        self.assertEqual(names[-1], "argon,Ar")

    def test_an_analysis_veldran_refuses_is_said_as_the_program_says_it(self):
        bad = "CH4=90%,C6+=10%"
        refusal = subprocess.run([NATIVE, "--composition", bad], capture_output=True, timeout=60).stderr.decode()
        self.assertIn("C6+", refusal)
        self.page.through_opening_pages()
        self.open_more_choices()
        self.page.driver.find_element(By.ID, "dialogue-composition").send_keys(bad)
        # Mid-dialogue: the refusal is said before the next case, which
        # keeps the choices it had.
        self.page.type("100", Keys.ENTER, "1000", Keys.ENTER, "0.65", Keys.ENTER)
        rows = self.page.wait_for_screen("Enter any key to continue")
        self.assertEqual(rows[10:15], WORKED_REPORT)
        self.page.type("x")
        self.page.wait_for_screen("Enter temperature of gas in deg F")
        shown = browser.wait_for("the refusal", lambda: self.page.driver.find_element(
            By.ID, "dialogue-messages").text)
        self.assertEqual(shown, refusal.rstrip("\n"))
        # At a start the program ends with it, as at a command line.
        self.page.control("c")
        browser.wait_for("the end to be shown", lambda: self.page.driver.find_element(By.ID, "ended").is_displayed())
        self.page.type(Keys.ENTER)
        browser.wait_for("the refused start", lambda: "status 2" in self.page.driver.find_element(
            By.ID, "ended-text").text)
        self.assertEqual(self.page.driver.find_element(By.ID, "dialogue-messages").text, refusal.rstrip("\n"))

    def test_no_opening_pages_from_the_next_start_when_chosen(self):
        self.page.wait_for_screen("Enter any key")
        self.page.driver.find_element(By.ID, "dialogue-skip-opening").click()
        self.page.control("c")
        browser.wait_for("the end to be shown", lambda: self.page.driver.find_element(By.ID, "ended").is_displayed())
        self.page.type(Keys.ENTER)
        rows = self.page.wait_for_screen("Enter temperature of gas in deg F")
        self.assertNotIn("D E V I A T I O N", "\n".join(rows))
        self.assertNotIn("VELDRAN", "\n".join(rows))
        self.page.type("100", Keys.ENTER, "1000", Keys.ENTER, "0.65", Keys.ENTER)
        rows = self.page.wait_for_screen("Enter any key to continue")
        self.assertEqual(rows[10:15], WORKED_REPORT)

    def test_the_case_its_chart_and_its_figures_fit_at_1024_and_1366_px(self):
        for width in (1024, 1366):
            with self.subTest(width=width):
                self.page.driver.set_window_rect(width=width, height=768)
                self.page.driver.refresh()
                self.page.through_opening_pages()
                self.page.type("100", Keys.ENTER, "1000", Keys.ENTER, "0.65", Keys.ENTER)
                self.page.wait_for_screen("Enter any key to continue")
                browser.wait_for("the case's figures", lambda: self.page.driver.find_elements(
                    By.CSS_SELECTOR, "#case-figures tr"))
                layout = self.page.driver.execute_script("""
                    const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
                    return {page: document.documentElement.scrollWidth, width: document.documentElement.clientWidth,
                            height: window.innerHeight, terminal: box('terminal'), chart: box('chart'),
                            figures: box('case-figures')};""")
                self.assertLessEqual(layout["page"], layout["width"], "the page scrolls sideways")
                for part in ("terminal", "chart", "figures"):
                    self.assertLessEqual(layout[part]["bottom"], layout["height"], f"the {part} needs a scroll")
                    self.assertLessEqual(layout[part]["right"], layout["width"], f"the {part} is cut off")

    def test_a_case_outside_the_fit_is_named_so_under_the_chart(self):
        self.page.through_opening_pages()
        self.page.type("-100", Keys.ENTER, "1000", Keys.ENTER, "0.65", Keys.ENTER)
        rows = self.page.wait_for_screen("Enter any key to continue")
        self.assertIn("                     Z factor            = none: Tr is outside 1.05 to 3.0", rows)
        note = browser.wait_for("the chart's note", lambda: "outside the fit's range" in
                                self.page.driver.find_element(By.ID, "chart-note").text)
        self.assertTrue(note)
        self.assertEqual(self.page.driver.find_elements(By.ID, "case-point"), [])
        self.assertEqual(self.page.driver.find_elements(By.ID, "fit-curve"), [])

    def test_the_end_is_said_and_the_program_starts_again(self):
        self.page.through_opening_pages()
        self.page.type("0", Keys.ENTER)
        ended = browser.wait_for("the end to be shown",
                                 lambda: self.page.driver.find_element(By.ID, "ended").is_displayed())
        self.assertTrue(ended)
        self.assertEqual(self.page.driver.find_element(By.ID, "ended-text").text, "veldran has ended.")
        self.page.driver.find_element(By.ID, "restart").click()
        rows = self.page.wait_for_screen("Enter any key")
        self.assertEqual(rows[12].strip(), "D E V I A T I O N")
        self.assertFalse(self.page.driver.find_element(By.ID, "ended").is_displayed())
        # The new run is a whole program again: its dialogue runs a case.
        self.page.through_opening_pages()
        self.page.type("100", Keys.ENTER, "1000", Keys.ENTER, "0.65", Keys.ENTER)
        rows = self.page.wait_for_screen("Enter any key to continue")
        self.assertEqual(rows[10:15], WORKED_REPORT)

    def test_ctrl_c_ends_the_program_and_enter_starts_it_again(self):
        self.page.wait_for_screen("Enter any key")
        self.page.control("c")
        browser.wait_for("the end to be shown", lambda: self.page.driver.find_element(By.ID, "ended").is_displayed())
        self.assertEqual(self.page.driver.find_element(By.ID, "ended-text").text, "veldran was interrupted (Ctrl-C).")
        # The interrupted run takes no more keys; Enter starts a new one.
        self.page.type(Keys.ENTER)
        browser.wait_for("the new run", lambda: not self.page.driver.find_element(By.ID, "ended").is_displayed())
        self.page.through_opening_pages()


    def test_escape_then_ctrl_c_then_a_restart_leaves_the_new_run_its_keys(self):
        # The ended run's Escape timer is still pending when the new run
        # starts; it must neither take the new run's keys nor wake it.
        for _ in range(5):
            self.page.wait_for_screen("Enter any key")
            ActionChains(self.page.driver).send_keys_to_element(self.page.keys(), Keys.ESCAPE) \
                .key_down(Keys.CONTROL).send_keys("c").key_up(Keys.CONTROL).perform()
            browser.wait_for("the end to be shown",
                             lambda: self.page.driver.find_element(By.ID, "ended").is_displayed())
            self.page.type(Keys.ENTER)
            browser.wait_for("the new run",
                             lambda: not self.page.driver.find_element(By.ID, "ended").is_displayed())
            rows = self.page.wait_for_screen("Enter any key")
            self.assertEqual(rows[12].strip(), "D E V I A T I O N")
            time.sleep(0.1)  # past the old run's Escape timer
            self.page.type("x")
            rows = self.page.wait_for_screen("Enter Any key")
            self.assertEqual(rows[0], " " * 35 + "VELDRAN")
            self.page.control("c")
            self.page.type(Keys.ENTER)


class TableSession(unittest.TestCase):
    """A page with a download folder of its own, and native veldran beside it."""

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="veldran-web-")
        self.downloads = os.path.join(self.folder.name, "downloads")
        os.mkdir(self.downloads)
        self.page = PageSession(pathlib.Path(PAGE).resolve().as_uri(), self.downloads)

    def tearDown(self):
        errors = self.page.errors()
        self.page.close()
        self.folder.cleanup()
        self.assertEqual(errors, [], "the browser's console reported errors")

    def native_table(self, path, *options):
        run = subprocess.run([NATIVE, "--table", *options, path], capture_output=True, timeout=60)
        return run.stdout, run.stderr.decode(), run.returncode

    def downloaded(self, name):
        path = os.path.join(self.downloads, name)
        browser.wait_for(f"{name} to be downloaded", lambda: os.path.exists(path) and os.path.getsize(path) > 0,
                         state=lambda: f"the download folder holds {sorted(os.listdir(self.downloads))}")
        # Chromium writes a download to NAME.crdownload, keeps NAME empty
        # meanwhile, and renames the whole file onto it: NAME with bytes in
        # it is the whole download.
        return pathlib.Path(path).read_bytes()

    def wait_until_done(self, timeout=30.0):
        return browser.wait_for("the table to end", lambda: self.status("data-state") in ("done", "failed") and
                                self.status("data-state"), timeout, self.table_state)

    def table_state(self):
        """The panel's status and progress as a sentence, for a wait that
        timed out."""
        return self.page.driver.execute_script(
            "const status = document.getElementById('table-status');"
            "return `state ${status.dataset.state}, rows ${status.dataset.rows}, status \"${status.textContent}\", `"
            " + `progress ${document.getElementById('table-progress').value}"
            " \"${document.getElementById('table-progress-text').textContent}\"`;")

    def grid_rows(self):
        """The grid's header and the rows it has drawn, as lists of fields."""
        header = [cell.get_attribute("textContent")
                  for cell in self.page.driver.find_elements(By.CSS_SELECTOR, "#table-grid-header span")]
        rows = self.page.driver.execute_script(
            "return [...document.querySelectorAll('#table-grid-space .grid-row')]"
            ".sort((a, b) => a.dataset.row - b.dataset.row)"
            ".map((row) => [...row.children].map((cell) => cell.textContent));")
        return [header] + rows

    @staticmethod
    def native_rows(output, separator=","):
        return [line.split(separator) for line in output.decode().split("\r\n")[:-1]]

    def choose_table(self, name, content):
        path = os.path.join(self.folder.name, name)
        pathlib.Path(path).write_bytes(content)
        self.page.driver.find_element(By.ID, "table-file").send_keys(path)
        return path

    def status(self, key):
        return self.page.driver.find_element(By.ID, "table-status").get_attribute(key)


class TablePanel(TableSession):
    def test_a_chosen_file_with_the_dak_column_downloads_what_veldran_table_writes(self):
        path = os.path.join(self.folder.name, "wells.csv")
        pathlib.Path(path).write_bytes(
            b"temperature;pressure;gravity\r\n100;1000;0.65\n# a comment\n\n-100,1000,0.65\n"
            b"150 2500 0.7\nx,1,2\n60\t14.7\t0.6\n300,9000,1.1")
        self.page.driver.find_element(By.ID, "table-dak").click()
        self.page.driver.find_element(By.ID, "table-file").send_keys(path)
        self.wait_until_done()
        expected, messages, exit_status = self.native_table(path, "--reference", "dak")
        self.assertEqual(exit_status, 1)
        self.assertEqual(self.status("data-rows"), str(expected.count(b"\r\n") - 1))
        self.assertEqual(self.status("data-exit-status"), "1")
        link = self.page.driver.find_element(By.ID, "table-download")
        self.assertEqual(link.get_attribute("download"), "wells-veldran.csv")
        link.click()
        self.assertEqual(self.downloaded("wells-veldran.csv"), expected)
        shown = self.page.driver.find_element(By.ID, "table-messages")
        self.assertEqual(shown.get_attribute("data-program"), messages.rstrip("\n").replace(path, "wells.csv"))
        # The page's words: the line, not the file and line of a command line.
        self.assertEqual(shown.text, 'Line 7: temperature is not a number: "x"')
        self.assertEqual(self.grid_rows(), self.native_rows(expected))
        # The chart's points come from a worker of their own, soon after.
        browser.wait_for("the table's points on the chart", lambda: "The table: 4 rows drawn." in
                         self.page.driver.find_element(By.ID, "chart-note").text)

    def test_the_tables_points_are_large_in_colours_every_reader_tells_apart(self):
        self.choose_table("one.csv", b"100,1000,0.65\n")
        browser.wait_for("the table's point on the chart", lambda: "The table: 1 rows drawn." in
                         self.page.driver.find_element(By.ID, "chart-note").text)
        # The point's area in CSS pixels, from the image the chart draws.
        drawn = self.page.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const points = document.getElementById('table-points');
            const image = new Image();
            image.onload = () => {
              const canvas = document.createElement('canvas');
              canvas.width = image.naturalWidth;
              canvas.height = image.naturalHeight;
              const context = canvas.getContext('2d');
              context.drawImage(image, 0, 0);
              const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
              let opaque = 0;
              for (let i = 3; i < pixels.length; i += 4) {
                opaque += pixels[i] > 0 ? 1 : 0;
              }
              const scale = canvas.width / Number(points.getAttribute('width'));
              done({area: opaque / (scale * scale), colours: chart_band_colours});
            };
            image.src = points.getAttribute('href');""")
        self.assertGreaterEqual(drawn["area"], 16, "a table's point is smaller than 4 px a side")
        # The bands' colours stay apart from each other and from the white
        # ground for every kind of colour vision.
        closest = colour_vision.closest_pairs(drawn["colours"] + ["#ffffff"])
        self.assertEqual({vision: distance for vision, distance in closest.items() if distance < 20}, {},
                         f"colours too close in CIELAB for some readers: {drawn['colours']}")

    def test_both_reference_columns_are_veldran_tables_reference_list(self):
        self.page.driver.find_element(By.ID, "table-dak").click()
        self.page.driver.find_element(By.ID, "table-hy").click()
        path = self.choose_table("references.csv", b"100,1000,0.65\n50,3000,0.7\n250,8000,0.6\n")
        self.wait_until_done()
        self.assertEqual(self.status("data-command"), "veldran --table --reference dak,hy")
        expected, _, exit_status = self.native_table(path, "--reference", "dak,hy")
        self.assertEqual(exit_status, 0)
        self.assertIn(b",z_dak,fit_minus_dak_percent,z_hy,fit_minus_hy_percent\r\n", expected)
        self.page.driver.find_element(By.ID, "table-download").click()
        self.assertEqual(self.downloaded("references-veldran.csv"), expected)
        self.assertEqual(self.grid_rows(), self.native_rows(expected))

    def test_the_choices_beyond_z_are_veldran_tables_options(self):
        Select(self.page.driver.find_element(By.ID, "table-pseudo-critical")).select_by_value("sutton")
        self.page.driver.find_element(By.ID, "table-h2s").send_keys("0.05", Keys.TAB)
        self.page.driver.find_element(By.ID, "table-co2").send_keys("0.1", Keys.TAB)
        self.assertFalse(self.page.driver.find_element(By.ID, "table-z-from").is_enabled())
        self.page.driver.find_element(By.ID, "table-properties").click()
        Select(self.page.driver.find_element(By.ID, "table-z-from")).select_by_value("hy")
        path = self.choose_table("sour.csv", b"100,1000,0.65\n200,3000,0.8\n")
        self.wait_until_done()
        words = ["--pseudo-critical", "sutton", "--h2s", "0.05", "--co2", "0.1", "--properties", "--z-from", "hy"]
        self.assertEqual(self.status("data-command"), " ".join(["veldran", "--table"] + words))
        expected, _, exit_status = self.native_table(path, *words)
        self.assertEqual(exit_status, 0)
        self.page.driver.find_element(By.ID, "table-download").click()
        self.assertEqual(self.downloaded("sour-veldran.csv"), expected)
        self.assertEqual(self.grid_rows(), self.native_rows(expected))

    def test_a_fraction_veldran_refuses_is_refused_in_the_pages_words(self):
        self.page.driver.find_element(By.ID, "table-h2s").send_keys("5", Keys.TAB)
        self.choose_table("cases.csv", b"100,1000,0.65\n")
        self.wait_until_done()
        self.assertEqual(self.status("data-exit-status"), "2")
        shown = self.page.driver.find_element(By.ID, "table-messages").text
        self.assertEqual(shown, "the H2S must be a mole fraction from 0 to 1 (5 % is 0.05); it is '5'")

    def test_field_files_give_what_veldran_table_writes_with_their_columns_carried(self):
        for path in sorted(FIELD_FILES.glob("*.csv")):
            with self.subTest(file=path.name):
                european = "european" in path.name
                box = self.page.driver.find_element(By.ID, "table-decimal-comma")
                if box.is_selected() != european:
                    box.click()
                self.page.driver.find_element(By.ID, "table-file").send_keys(str(path))
                browser.wait_for("this file's table", lambda: self.status("data-state") == "done" and
                                 path.name in self.page.driver.find_element(By.ID, "table-status").text)
                options = ["--decimal-comma"] if european else []
                expected, _, exit_status = self.native_table(str(path), *options)
                self.assertEqual(exit_status, 0)
                self.assertEqual(self.status("data-exit-status"), "0")
                self.page.driver.find_element(By.ID, "table-download").click()
                name = path.stem + "-veldran.csv"
                self.assertEqual(self.downloaded(name), expected)
                separator = ";" if european else ","
                grid = self.grid_rows()
                self.assertEqual(grid, self.native_rows(expected, separator))
                self.assertEqual(grid[0][0], "Well", "the carried column keeps its name and place")
                self.assertIn("z_factor", grid[0])
                os.remove(os.path.join(self.downloads, name))
                self.page.driver.find_element(By.ID, "table-file-clear").click()

    def test_a_carried_column_with_quotes_and_separators_is_one_cell_as_written(self):
        path = self.choose_table("notes.csv", 'Well,Note,T (°F),P (psia),SG\n"KH-1, north","said ""dry""",100,1000,'
                                 '0.65\nKH-2,,200,3000,0.7\n'.encode())
        self.wait_until_done()
        expected, _, exit_status = self.native_table(path)
        self.assertEqual(exit_status, 0)
        self.page.driver.find_element(By.ID, "table-download").click()
        self.assertEqual(self.downloaded("notes-veldran.csv"), expected)
        rows = list(csv.reader(io.StringIO(expected.decode(), newline="")))
        self.assertEqual(rows[1][:2], ["KH-1, north", 'said "dry"'])
        self.assertEqual(self.grid_rows(), rows)

    def test_a_pasted_field_file_gives_the_rows_of_standard_input(self):
        pasted = (FIELD_FILES / "field_us.csv").read_text(encoding="utf-8")
        self.page.driver.execute_script("document.getElementById('table-paste').value = arguments[0];", pasted)
        self.page.driver.find_element(By.ID, "table-run").click()
        self.wait_until_done()
        native = subprocess.run([NATIVE, "--table"], input=pasted.encode(), capture_output=True, timeout=60)
        self.assertEqual(native.returncode, 0)
        self.page.driver.find_element(By.ID, "table-download").click()
        self.assertEqual(self.downloaded("pasted-veldran.csv"), native.stdout)
        self.assertEqual(self.grid_rows()[0][:3], ["Well", "Date", "temperature_f"])

    def test_a_gas_analysis_and_nitrogen_in_the_panel_are_veldran_tables_options(self):
        # Each case: its options, how the panel chooses them, and the columns
        # they add by their names.
        cases = [(["--composition", GULF_COAST, "--reference", "aga8,gerg", "--pseudo-pressure", "--z-from", "gerg"],
                  lambda: (self.page.driver.find_element(By.ID, "table-composition").send_keys(GULF_COAST),
                           self.page.driver.find_element(By.ID, "table-aga8").click(),
                           self.page.driver.find_element(By.ID, "table-gerg").click(),
                           self.page.driver.find_element(By.ID, "table-pseudo-pressure").click(),
                           Select(self.page.driver.find_element(By.ID, "table-z-from")).select_by_value("gerg"))),
                 (["--pseudo-critical", "piper", "--n2", "0.05"],
                  lambda: (Select(self.page.driver.find_element(By.ID, "table-pseudo-critical"))
                           .select_by_value("piper"),
                           self.page.driver.find_element(By.ID, "table-n2").send_keys("0.05", Keys.TAB)))]
        added = [{"z_aga8", "fit_minus_aga8_percent", "z_gerg", "fit_minus_gerg_percent", "pseudo_pressure_psia2_cp"},
                 set()]
        for number, (words, choose) in enumerate(cases):
            with self.subTest(options=words):
                self.page.driver.refresh()
                choose()
                path = self.choose_table(f"gas{number}.csv", b"100,1000,0.6\n200,3000,0.6\n")
                self.wait_until_done()
                self.assertEqual(sorted(self.status("data-command").split(" ")),
                                 sorted(["veldran", "--table"] + words))
                expected, _, exit_status = self.native_table(path, *words)
                self.assertEqual(exit_status, 0)
                self.page.driver.find_element(By.ID, "table-download").click()
                self.assertEqual(self.downloaded(f"gas{number}-veldran.csv"), expected)
                grid = self.grid_rows()
                self.assertEqual(grid, self.native_rows(expected))
                self.assertLessEqual(added[number], set(grid[0]))

    def test_an_analysis_veldran_refuses_is_the_programs_refusal(self):
        bad = "CH4=90%,C6+=10%"
        self.page.driver.find_element(By.ID, "table-composition").send_keys(bad)
        path = self.choose_table("cases.csv", b"100,1000,0.65\n")
        self.wait_until_done()
        _, messages, exit_status = self.native_table(path, "--composition", bad)
        self.assertEqual(exit_status, 2)
        self.assertEqual(self.status("data-exit-status"), "2")
        shown = self.page.driver.find_element(By.ID, "table-messages")
        self.assertEqual(shown.get_attribute("data-program"), messages.rstrip("\n"))
        self.assertIn("C6+", shown.text)

    def test_units_chosen_in_the_panel_are_veldran_tables_options(self):
        Select(self.page.driver.find_element(By.ID, "table-temperature-unit")).select_by_value("C")
        Select(self.page.driver.find_element(By.ID, "table-pressure-unit")).select_by_value("barg")
        # The field's change (its leaving) runs the table again, if one is shown.
        self.page.driver.find_element(By.ID, "table-atmosphere").send_keys("1.0", Keys.TAB)
        path = self.choose_table("metric.csv", b"37.7777,67.9,0.65\n-40,0,0.7\n120,250,0.9\n")
        browser.wait_for("the table's status", lambda: self.status("data-rows") == "3", state=self.table_state)
        self.assertEqual(self.status("data-command"),
                         "veldran --table --temperature-unit C --pressure-unit barg --atmosphere 1.0")
        expected, _, exit_status = self.native_table(path, "--temperature-unit", "C", "--pressure-unit", "barg",
                                                     "--atmosphere", "1.0")
        self.assertEqual(exit_status, 0)
        self.assertIn(b"temperature_c,pressure_barg,", expected)
        self.page.driver.find_element(By.ID, "table-download").click()
        self.assertEqual(self.downloaded("metric-veldran.csv"), expected)

    def test_a_header_names_the_units_and_decimal_commas_are_read_and_written(self):
        self.page.driver.find_element(By.ID, "table-decimal-comma").click()
        path = self.choose_table("spreadsheet.csv", b"temperature_c;pressure_bara;gravity\r\n37,7777;68,9;0,65\r\n")
        browser.wait_for("the table's status", lambda: self.status("data-rows") == "1", state=self.table_state)
        expected, _, exit_status = self.native_table(path, "--decimal-comma")
        self.assertEqual(exit_status, 0)
        self.assertIn(b";0,864", expected)
        self.page.driver.find_element(By.ID, "table-download").click()
        self.assertEqual(self.downloaded("spreadsheet-veldran.csv"), expected)

    def test_choices_veldran_refuses_are_refused_in_the_pages_words(self):
        Select(self.page.driver.find_element(By.ID, "table-pressure-unit")).select_by_value("barg")
        self.page.driver.find_element(By.ID, "table-atmosphere").send_keys("x")
        path = self.choose_table("cases.csv", b"100,1000,0.65\n")
        self.wait_until_done()
        self.assertEqual(self.status("data-exit-status"), "2")
        native = subprocess.run([NATIVE, "--table", "--pressure-unit", "barg", "--atmosphere", "x", path],
                                capture_output=True, timeout=60)
        self.assertEqual(native.returncode, 2)
        shown = self.page.driver.find_element(By.ID, "table-messages")
        self.assertEqual(shown.get_attribute("data-program"), native.stderr.decode().rstrip("\n"))
        self.assertEqual(shown.text, "the Atmosphere must be a positive number, in the pressure unit chosen; "
                                     "it is 'x'")
        self.assertNotIn("--", self.page.driver.find_element(By.ID, "table-panel").text.replace(
            "veldran --table", ""))
        self.assertFalse(self.page.driver.find_element(By.ID, "table-download").is_displayed())

    def test_a_header_unit_veldran_does_not_read_is_refused_in_the_pages_words(self):
        path = self.choose_table("kpag.csv", b"temperature,pressure_kpag,gravity\n100,1000,0.65\n")
        self.wait_until_done()
        _, messages, exit_status = self.native_table(path)
        self.assertEqual(exit_status, 2)
        self.assertEqual(self.status("data-exit-status"), "2")
        self.assertIn("--pressure-unit", messages)
        shown = self.page.driver.find_element(By.ID, "table-messages").text
        self.assertTrue(shown.startswith('Line 1: column 2, "pressure_kpag", names a pressure unit'), shown)
        self.assertTrue(shown.endswith("or name the column pressure and choose its unit under Pressure"), shown)

    def test_the_atmosphere_is_offered_for_a_gauge_unit_only(self):
        field = self.page.driver.find_element(By.ID, "table-atmosphere")
        self.assertFalse(field.is_enabled())
        Select(self.page.driver.find_element(By.ID, "table-pressure-unit")).select_by_value("psig")
        self.assertTrue(field.is_enabled())

    def test_a_header_that_differs_from_the_unit_chosen_is_refused_in_the_pages_words(self):
        Select(self.page.driver.find_element(By.ID, "table-pressure-unit")).select_by_value("barg")
        path = self.choose_table("clash.csv", b"\xef\xbb\xbftemperature_c,pressure_bara,gravity\r\n37.78,68.95,0.65\r\n")
        self.wait_until_done()
        _, messages, exit_status = self.native_table(path, "--pressure-unit", "barg")
        self.assertEqual(exit_status, 2)
        self.assertEqual(self.status("data-exit-status"), "2")
        shown = self.page.driver.find_element(By.ID, "table-messages")
        self.assertEqual(shown.get_attribute("data-program"), messages.rstrip("\n").replace(path, "clash.csv"))
        self.assertEqual(shown.text, "Line 1: the header names pressure_bara, but the Pressure chosen is bar(g)")

    def test_byte_order_marks_and_headers_are_read_as_veldran_table_reads_them(self):
        # name, content: each as a spreadsheet or an editor writes it.
        cases = [
            ("bom-header.csv", b"\xef\xbb\xbftemperature_c,pressure_bara,gravity\r\n37.78,68.95,0.65\r\n"),
            ("bom-no-header.csv", b"\xef\xbb\xbf100,1000,0.65\n"),
            ("bom-only.csv", b"\xef\xbb\xbf"),
            ("bom-blank-first.csv", b"\xef\xbb\xbf\n# wells\ntemperature_k,pressure_kpa,gravity\n310,6895,0.7\n"),
            ("half-bom.csv", b"\xef\xbb100,1000,0.65\n"),
            ("no-bom-header.csv", b"temperature_r;pressure_mpa;gravity\n560;6,9;0,65\n"),
        ]
        for name, content in cases:
            with self.subTest(name=name):
                options = ["--decimal-comma"] if name.startswith("no-bom") else []
                if options != [] and not self.page.driver.find_element(By.ID, "table-decimal-comma").is_selected():
                    self.page.driver.find_element(By.ID, "table-decimal-comma").click()
                path = self.choose_table(name, content)
                browser.wait_for("the table's name", lambda: name in self.page.driver.find_element(
                    By.ID, "table-status").text and self.status("data-state") != "running")
                expected, messages, exit_status = self.native_table(path, *options)
                self.assertEqual(self.status("data-exit-status"), str(exit_status))
                self.assertEqual(self.page.driver.find_element(By.ID, "table-messages").get_attribute("data-program")
                                 or "", messages.rstrip("\n").replace(path, name))
                self.page.driver.find_element(By.ID, "table-download").click()
                self.assertEqual(self.downloaded(name.replace(".csv", "-veldran.csv")), expected)

    def test_pasted_rows_refused_and_decimal_commas_are_told_in_plain_words(self):
        self.page.driver.find_element(By.ID, "table-h2s").send_keys("5", Keys.TAB)
        self.page.driver.find_element(By.ID, "table-paste").send_keys("100,1000,0.65\n")
        self.page.driver.find_element(By.ID, "table-run").click()
        self.wait_until_done()
        self.assertEqual(self.page.driver.find_element(By.ID, "table-status").text,
                         "The pasted rows were not computed: see below.")
        self.page.driver.find_element(By.ID, "table-h2s").clear()
        path = self.choose_table("commas.csv", b"37,78;68,95;0,65\n")
        browser.wait_for("the table's status", lambda: "commas.csv" in self.page.driver.find_element(
            By.ID, "table-status").text and self.status("data-state") == "done", state=self.table_state)
        _, messages, exit_status = self.native_table(path)
        self.assertEqual(exit_status, 1)
        self.assertIn("give --decimal-comma", messages)
        shown = self.page.driver.find_element(By.ID, "table-messages").text
        self.assertTrue(shown.endswith("if its commas are decimal marks, tick Decimal commas"), shown)

    def test_an_empty_note_column_is_drawn_narrow_and_a_full_one_is_not(self):
        widths = {}
        for name, rows in (("plain.csv", b"100,1000,0.65\n200,3000,0.8\n"),
                           ("noted.csv", b"100,1000,0.65\n-100,1000,0.65\n")):
            self.choose_table(name, rows)
            browser.wait_for("the table's status", lambda: name in self.page.driver.find_element(
                By.ID, "table-status").text and self.status("data-state") == "done", state=self.table_state)
            widths[name] = self.page.driver.execute_script(
                "const header = [...document.querySelectorAll('#table-grid-header span')];"
                "const note = header.find((cell) => cell.title === 'note');"
                "return [note.getBoundingClientRect().width, header[0].getBoundingClientRect().width,"
                " document.getElementById('table-grid').dataset.emptyColumns];")
            self.page.driver.refresh()
            self.page.wait_for_screen("Enter any key")
        # Empty, the note column is narrower than its own name needs, and the
        # grid says so; with a note in it, it is as wide as the note.
        self.assertEqual(widths["plain.csv"][2], "note")
        self.assertLess(widths["plain.csv"][0], widths["plain.csv"][1] / 3, widths)
        self.assertEqual(widths["noted.csv"][2], "")
        self.assertGreater(widths["noted.csv"][0], widths["plain.csv"][1], widths)

    def test_pasted_rows_give_the_rows_of_standard_input(self):
        pasted = "100,1000,0.65\n200,3000,0.8\n"
        self.page.driver.find_element(By.ID, "table-paste").send_keys(pasted)
        self.page.driver.find_element(By.ID, "table-run").click()
        self.wait_until_done()
        self.assertEqual(self.status("data-rows"), "2")
        native = subprocess.run([NATIVE, "--table"], input=pasted.encode(), capture_output=True, timeout=60)
        self.page.driver.find_element(By.ID, "table-download").click()
        self.assertEqual(self.downloaded("pasted-veldran.csv"), native.stdout)


class LongTable(TableSession):
    """A table of 10^5 rows at the two widths the page must fit: its grid
    against veldran --table, its progress bar, and no sideways scroll."""

    ROWS = 100000

    def make_table(self, rows=ROWS):
        path = os.path.join(self.folder.name, "long.csv")
        with open(path, "w") as table:
            subprocess.run([sys.executable, MAKE_TABLE, str(rows), "3"], stdout=table, check=True)
        return path

    def test_the_grid_progress_and_layout_at_1024_and_1366_px(self):
        path = self.make_table()
        expected, _, exit_status = self.native_table(path)
        self.assertEqual(exit_status, 0)
        native = self.native_rows(expected)
        for width in (1024, 1366):
            with self.subTest(width=width):
                self.page.driver.set_window_rect(width=width, height=768)
                self.page.driver.refresh()
                self.page.wait_for_screen("Enter any key")
                self.page.driver.find_element(By.ID, "table-file").send_keys(path)
                # However soon the table ends, its first read was reported:
                # the bar was set from it and the status says so.
                self.wait_until_done(120)
                self.assertEqual(self.status("data-rows"), str(self.ROWS))
                self.assertEqual(self.status("data-progress-shown"), "true")
                bar = self.page.driver.execute_script(
                    "return [document.getElementById('table-progress').value,"
                    " document.getElementById('table-progress-text').textContent];")
                self.assertGreater(bar[0], 0, bar)
                self.assertRegex(bar[1], r"^\d+ rows, \d+%$")
                self.assertEqual(self.grid_rows()[:12], native[:12])
                self.page.driver.execute_script(
                    "const body = document.getElementById('table-grid-body'); body.scrollTop = body.scrollHeight;")
                browser.wait_for("the last rows drawn", lambda: self.grid_rows()[-1] == native[-1])
                self.assertEqual(self.grid_rows()[-8:], native[-8:])
                layout = self.page.driver.execute_script("""
                    const box = (id) => document.getElementById(id).getBoundingClientRect();
                    return {page: document.documentElement.scrollWidth, window: window.innerWidth,
                            height: window.innerHeight, terminal: box('terminal').toJSON(),
                            chart: box('chart-panel').toJSON()};""")
                self.assertLessEqual(layout["page"], layout["window"], "the page scrolls sideways")
                self.assertLessEqual(layout["terminal"]["right"], layout["chart"]["left"], "the chart is not beside")
                for part in ("terminal", "chart"):
                    self.assertLessEqual(layout[part]["right"], layout["window"], f"the {part} is cut off")
                    self.assertLessEqual(layout[part]["bottom"], layout["height"], f"the {part} needs a scroll")
                points = browser.wait_for("the table's points", lambda: self.page.driver.find_elements(
                    By.ID, "table-points"))[0]
                drawn = int(points.get_attribute("data-rows")) + int(points.get_attribute("data-beyond"))
                self.assertEqual(drawn, sum(1 for row in native[1:] if row[5] != ""))
                self.page.driver.find_element(By.ID, "table-download").click()
                self.assertEqual(self.downloaded("long-veldran.csv"), expected)
                os.remove(os.path.join(self.downloads, "long-veldran.csv"))

    def test_a_file_that_cannot_be_read_to_its_end_says_how_far_it_got(self):
        # Larger than the page reads ahead at once (4 MiB), so that a read
        # after the change fails.
        path = self.make_table(1000000)
        self.page.driver.find_element(By.ID, "table-file").send_keys(path)
        # Changed under the browser, the file can no longer be read.
        pathlib.Path(path).write_bytes(b"100,1000,0.65\n")
        state = self.wait_until_done(60)
        text = self.page.driver.find_element(By.ID, "table-status").text
        if state == "done" and self.status("data-exit-status") == "0":
            self.skipTest("the browser read the file before it changed")
        shown = self.page.driver.find_element(By.ID, "table-messages").text
        self.assertIn("long.csv could not be read", shown)
        rows = int(self.status("data-rows"))
        self.assertIn(f": {rows} rows", text)
        self.page.driver.find_element(By.ID, "table-download").click()
        got = self.downloaded("long-veldran.csv")
        self.assertEqual(got.count(b"\r\n") - 1, rows, "the count shown is not the rows kept")


@unittest.skipUnless(os.environ.get("VELDRAN_PAGE_LARGE_MB"), "a long check: set VELDRAN_PAGE_LARGE_MB (make check-large)")
class LargeTable(TableSession):
    """A table of some hundreds of megabytes (VELDRAN_PAGE_LARGE_MB of input):
    the download is native veldran --table's output byte for byte, or the
    page says plainly that it stopped, how far it got, and keeps only that."""

    def make_large_table(self, megabytes):
        path = os.path.join(self.folder.name, "large.csv")
        piece = subprocess.run([sys.executable, MAKE_TABLE, "1000000", "3"], capture_output=True, check=True).stdout
        header, rows = piece.split(b"\n", 1)
        with open(path, "wb") as table:
            table.write(header + b"\n")
            while table.tell() < megabytes << 20:
                table.write(rows)
        return path

    def test_a_large_table_downloads_whole_or_says_where_it_stopped(self):
        path = self.make_large_table(int(os.environ["VELDRAN_PAGE_LARGE_MB"]))
        native = subprocess.run([NATIVE, "--table", path], capture_output=True, check=True).stdout
        self.page.driver.find_element(By.ID, "table-file").send_keys(path)
        state = self.wait_until_done(1800)
        rows = int(self.status("data-rows"))
        status = self.page.driver.find_element(By.ID, "table-status").text
        print(f"\n  {os.path.getsize(path)} bytes in: {status}", file=sys.stderr)
        link = self.page.driver.find_element(By.ID, "table-download")
        if state == "done":
            self.assertEqual(self.status("data-exit-status"), "0")
            self.assertEqual(rows, native.count(b"\r\n") - 1)
            link.click()
            got = self.downloaded_whole("large-veldran.csv", len(native))
            self.assertEqual(len(got), len(native))
            self.assertTrue(got == native, "the download differs from native veldran --table")
        else:
            self.assertIn(f"stopped after {rows} rows", status)
            if link.is_displayed():
                link.click()
                got = self.downloaded_whole("large-veldran.csv", None)
                self.assertEqual(got.count(b"\r\n") - 1, rows)
                self.assertTrue(native.startswith(got), "the rows kept are not native's first rows")

    def downloaded_whole(self, name, size):
        path = os.path.join(self.downloads, name)
        browser.wait_for(f"{name} to be downloaded", lambda: os.path.exists(path) and (
            size is None or os.path.getsize(path) == size), 600)
        time.sleep(1)
        return pathlib.Path(path).read_bytes()


class ServedPage(unittest.TestCase):
    def test_the_page_served_from_127_0_0_1_runs_a_case(self):
        folder = os.path.dirname(os.path.abspath(PAGE))
        handler = functools.partial(QuietHandler, directory=folder)
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        thread = threading.Thread(target=server.serve_forever, daemon=True)
        thread.start()
        page = PageSession(f"http://127.0.0.1:{server.server_port}/{os.path.basename(PAGE)}")
        try:
            page.through_opening_pages()
            page.type("100", Keys.ENTER, "1000", Keys.ENTER, "0.65", Keys.ENTER)
            rows = page.wait_for_screen("Enter any key to continue")
            self.assertEqual(rows[10:15], WORKED_REPORT)
            self.assertEqual(page.errors(), [])
        finally:
            page.close()
            server.shutdown()
            server.server_close()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        pass


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: test_page.py PAGE.html NATIVE_VELDRAN [unittest options]")
    PAGE, NATIVE = sys.argv[1], sys.argv[2]
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)
