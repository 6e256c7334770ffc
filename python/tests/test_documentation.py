"""What a user reads: the examples in the docstrings and in the README run
and show what they say, and help(veldran) covers every public call."""

from __future__ import annotations

import doctest
import pydoc
import re

import veldran
import veldran.dask
from conftest import SOURCE, program_table


def test_the_docstring_examples_hold():
    for module in (veldran, veldran.dask):
        result = doctest.testmod(module)
        assert result.failed == 0


def test_help_documents_every_public_call():
    text = pydoc.render_doc(veldran, renderer=pydoc.plaintext)
    for name in veldran.__all__:
        assert name in text
    for function in (veldran.compute, veldran.report, veldran.table, veldran.dask.table):
        doc = function.__doc__ or ""
        for section in ("Parameters", "Returns"):
            assert section in doc, (function.__name__, section)


def test_the_readme_example_prints_what_the_readme_shows(tmp_path, monkeypatch, capsys):
    readme = (SOURCE / "README.md").read_text()
    section = readme[readme.index("## In Python") :]
    code, shown = re.search(r"```python\n(.*?)```\n```\n(.*?)```", section, re.S).groups()
    assert len(code.strip().split("\n")) == 5
    monkeypatch.chdir(tmp_path)
    namespace: dict = {}
    exec(compile(code, "README.md", "exec"), namespace)
    assert capsys.readouterr().out == shown
    # The CSV it wrote is the program's table for the same frame.
    expected = program_table(namespace["wells"].to_csv(index=False).encode())
    assert (tmp_path / "z.csv").read_bytes() == expected
