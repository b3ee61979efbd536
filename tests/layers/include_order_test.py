#!/usr/bin/env python3
"""The include-order check on small trees made in a temporary folder: a clean one passes, and each
kind of wrong include is caught with its file and line."""

import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import include_order  # noqa: E402

LOW, HIGH = include_order.GAMEPLAY[0], include_order.GAMEPLAY[1]
P_LOW, P_HIGH = include_order.INSIDE["platform"][0], include_order.INSIDE["platform"][-1]
F_LOW, F_HIGH = include_order.INSIDE["framework"][0], include_order.INSIDE["framework"][-1]

CLEAN = {
    f"platform/{P_LOW}/a.h": "#pragma once\n",
    f"platform/{P_HIGH}/b.cpp": f'#include "platform/{P_HIGH}/b.h"\n#include "platform/{P_LOW}/a.h"\n',
    f"platform/{P_HIGH}/b.h": "#pragma once\n#include <vector>\n",
    f"framework/{F_LOW}/c.h": '#include "platform/{0}/b.h"\n'.format(P_HIGH),
    f"framework/{F_HIGH}/d.cpp": f'#include "framework/{F_LOW}/c.h"\n',
    f"{LOW}/e.h": '#include "framework/{0}/c.h"\n'.format(F_LOW),
    f"{HIGH}/f.cpp": f'#include "{LOW}/e.h"\n#include "f.h"\n',
    f"{HIGH}/f.h": "#pragma once\n",
    "level/g.cpp": f'#include "{HIGH}/f.h"\n',
    "app/h.cpp": '#include "level/g.h"\n// #include "bench/x.h" is a comment\n',
    "level/g.h": "#pragma once\n",
    "bench/i.cpp": '#include "app/h.h"\n',
    "app/h.h": "#pragma once\n",
    "tests/t.cpp": '#include "bench/i.h"\n#include "support/fixture.h"\n',
    "build/generated/x.cpp": '#include "app/h.h"\n#include "nowhere.h"\n',
    "web/page.js": "// not code of ours\n",
}

# Each case: the files it adds to (or replaces in) the clean tree, and what the report must say.
CASES = [
    ("platform includes framework", {f"platform/{P_HIGH}/b.cpp": '\n#include "framework/{0}/c.h"\n'.format(F_LOW)},
     [f"platform/{P_HIGH}/b.cpp:2:", "platform -> framework goes up the layers"]),
    ("framework includes gameplay", {f"framework/{F_HIGH}/d.cpp": f'#include "{LOW}/e.h"\n'},
     [f"framework/{F_HIGH}/d.cpp:1:", f"framework -> {LOW} goes up the layers"]),
    ("gameplay includes level", {f"{LOW}/e.h": '#include "level/g.h"\n'},
     [f"{LOW}/e.h:1:", f"{LOW} -> level goes up the layers"]),
    ("level includes app", {"level/g.cpp": '#include "app/h.h"\n'}, ["level/g.cpp:1:", "level -> app goes up"]),
    ("app includes the tests", {"app/h.cpp": '#include "tests/support/fixture.h"\n'},
     ["app/h.cpp:1:", "which only the tests may use"]),
    ("a gameplay folder includes a later one", {f"{LOW}/e.cpp": f'#include "{HIGH}/f.h"\n'},
     [f"{LOW}/e.cpp:1:", f"{LOW} -> {HIGH} goes against the gameplay order"]),
    ("a relative include climbs out", {f"{LOW}/e.cpp": f'#include "../{HIGH}/f.h"\n'},
     [f"{LOW}/e.cpp:1:", f"{LOW} -> {HIGH} goes against the gameplay order"]),
    ("a platform sub-folder includes a later one", {f"platform/{P_LOW}/a.cpp": f'#include "platform/{P_HIGH}/b.h"\n'},
     [f"platform/{P_LOW}/a.cpp:1:", f"platform/{P_LOW} -> platform/{P_HIGH} goes against the order inside platform/"]),
    ("a framework sub-folder includes a later one", {f"framework/{F_LOW}/c.cpp": f'#include "framework/{F_HIGH}/d.h"\n'},
     [f"framework/{F_LOW}/c.cpp:1:", f"framework/{F_LOW} -> framework/{F_HIGH} goes against"]),
    ("a sub-folder no order names", {"platform/gadgets/k.h": f'#include "platform/{P_LOW}/a.h"\n'},
     ["platform/gadgets/k.h:1:", "platform/gadgets is not in the declared order of platform/"]),
    ("an include of no file", {"app/h.cpp": '#include "nowhere.h"\n'}, ["app/h.cpp:1:", "names no file"]),
    ("sources in an undeclared folder", {"tools/z.cpp": "int z;\n"}, ["tools/: holds sources but is not in the declared order"]),
]


def write(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)


def run(files, *args):
    with tempfile.TemporaryDirectory() as root:
        write(root, files)
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            code = include_order.main(["--root", root, *args])
        return code, out.getvalue()


class IncludeOrderTest(unittest.TestCase):
    def test_clean_tree_passes(self):
        code, out = run(CLEAN)
        self.assertEqual(code, 0, out)
        self.assertIn("all in the declared order", out)

    def test_each_wrong_include_fails_with_its_place(self):
        for name, change, expected in CASES:
            with self.subTest(name):
                code, out = run({**CLEAN, **change})
                self.assertEqual(code, 1, out)
                for text in expected:
                    self.assertIn(text, out)
                # Only the change is reported (with the cycle it may close): the clean tree stays quiet.
                failures = [line for line in out.splitlines() if not line.startswith(("include order:", "include cycle"))]
                self.assertEqual(len(failures), 1, out)

    def test_cycle_between_sub_folders_is_named(self):
        # The cycle is caught even where the order would allow one of its edges: both are reported.
        middle = include_order.INSIDE["platform"][1]
        change = {
            f"platform/{P_LOW}/a.cpp": f'#include "platform/{P_HIGH}/b.h"\n',
            f"platform/{P_HIGH}/b.cpp": f'#include "platform/{P_LOW}/a.h"\n#include "platform/{middle}/m.h"\n',
            f"platform/{middle}/m.h": "#pragma once\n",
        }
        code, out = run({**CLEAN, **change})
        self.assertEqual(code, 1, out)
        self.assertIn("include cycle between " + ", ".join(sorted([f"platform/{P_HIGH}", f"platform/{P_LOW}"])), out)
        self.assertIn(f"platform/{P_LOW} -> platform/{P_HIGH} (1: platform/{P_LOW}/a.cpp:1)", out)
        # The graph marks the two edges of the cycle, and no other.
        _, graph = run({**CLEAN, **change}, "--graph")
        marked = sorted(line.strip() for line in graph.splitlines() if line.endswith("(cycle)"))
        self.assertEqual(marked, sorted([f"platform/{P_HIGH} -> platform/{P_LOW}: 1  (cycle)",
                                         f"platform/{P_LOW} -> platform/{P_HIGH}: 1  (cycle)"]))

    def test_cycle_between_gameplay_folders_is_named(self):
        code, out = run({**CLEAN, f"{LOW}/e.cpp": f'#include "{HIGH}/f.h"\n'})
        self.assertEqual(code, 1, out)
        self.assertIn("include cycle between " + ", ".join(sorted([HIGH, LOW])), out)

    def test_graph_shows_edges_with_counts(self):
        change = {f"{HIGH}/f2.cpp": f'#include "{LOW}/e.h"\n'}
        code, out = run({**CLEAN, **change}, "--graph")
        self.assertEqual(code, 0, out)
        self.assertIn(f"  platform/{P_HIGH} -> platform/{P_LOW}: 1", out)
        self.assertIn(f"  {HIGH} -> {LOW}: 2", out)
        self.assertIn("  bench -> app: 1", out)
        self.assertNotIn("tests ->", out)


if __name__ == "__main__":
    unittest.main()
