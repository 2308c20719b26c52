#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""What Debian's Orca says of the real Linux program, key by key.

One Orca session (tests/support/orca) and one run of the program walk the
table below in order: each row presses its keys, waits until Orca has said
what it must (bounded), then until Orca has been quiet for a moment, and
checks what it must not have said, or not twice.
    linux_program_rows.py MORVANE_BINARY      (on the display of DISPLAY)
"""
import json
import os
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support", "orca"))
from orca_session import OrcaSession  # noqa: E402


def scene_text(name):
    """A text of tests/support/scene.json, so that it stands in one place."""
    with open(os.path.join(HERE, "..", "support", "scene.json")) as scene:
        return json.load(scene)[name]


EMPTY = scene_text("EmptyPictureText")
SCENE = scene_text("ScenePictureText")


class Row:
    def __init__(self, name, keys, says=(), once=(), never=()):
        # says: texts each within an utterance; once: utterances that must
        # come exactly once; never: texts no utterance may hold.
        self.name, self.keys, self.says, self.once, self.never = name, keys, says, once, never


ROWS = [
    Row("start", [], says=["Control Panel frame", "Draw push button"], never=["Morvane frame", "Picture"]),
    Row("Tab", ["Tab"], says=["Exit push button"], never=["Draw"]),
    Row("Shift+Tab", ["shift+Tab"], says=["Draw push button"], never=["Exit"]),
    # Draw announces what it drew while the focus stays on Draw: the four
    # changes of the picture's description on the first Draw are not heard.
    Row("Space on Draw", ["space"], once=[SCENE], never=[EMPTY, "Picture", "Draw push button"]),
    # The same scene again, so the same words again: the click worked.
    Row("Enter on Draw", ["Return"], once=[SCENE], never=[EMPTY, "Picture", "Draw push button"]),
    # The drawing window's only tab stop is its picture, read with its description.
    Row("Alt+Tab to the drawing window", ["alt+Tab"], says=["Morvane frame", "Picture image"], once=[SCENE]),
    Row("Tab in the drawing window", ["Tab"], never=["Draw", "Exit", "Control Panel"]),
    # Exploring the picture: each part by its name, its place and its facts.
    Row("Down to the overview", ["Down"], once=["overview, 1 of 6 image."],
        says=["The world window: x from -2 to 9, y from -1 to 13."], never=["Picture"]),
    Row("Down three times to the teal triangle", ["Down", "Down", "Down"], says=["teal triangle, 4 of 6 image."]),
    Row("Right into its first corner", ["Right"], once=["corner (0, 0), 1 of 6 image."],
        says=["Goes to corner (6, 5) of the purple triangle."], never=["teal triangle,"]),
    # Orca says the new parent first, as the focus leaves the teal triangle.
    Row("M to the corner it goes to", ["m"], once=["corner (6, 5), 1 of 6 image."],
        says=["purple triangle, 5 of 6", "Comes from corner (0, 0) of the teal triangle."], never=["corner (0, 0),"]),
    Row("Left to the purple triangle", ["Left"], once=["purple triangle, 5 of 6 image."],
        says=["Purple, corners (6, 5), (-1, 3), (8, 12) in the order drawn, clockwise"], never=["corner (6, 5),"]),
    Row("Escape to the whole picture", ["Escape"], once=["Picture image.", SCENE], never=["of 6"]),
    Row("Up from the whole picture leads nowhere", ["Up"], never=["image", "of 6"]),
    Row("Alt+Tab back", ["alt+Tab"], says=["Control Panel frame", "Draw push button"], never=["Picture"]),
    Row("Tab to Exit", ["Tab"], says=["Exit push button"]),
]

# How long Orca may take to say a row's words on a loaded machine, and how
# long it must then be silent before the row counts what it said.
SAY_TIMEOUT = 20
QUIET = 1.5


class LinuxProgramRows(unittest.TestCase):
    program_path = None

    def test_rows_then_exit(self):
        with OrcaSession() as orca:
            program = orca.start([self.program_path])
            for row in ROWS:
                with self.subTest(row=row.name):
                    self.walk(orca, row)
            with self.subTest(row="Space on Exit"):
                orca.keys("space")
                self.assertEqual(program.wait(timeout=SAY_TIMEOUT), 0)
            # Nothing from the accessibility bridge, Qt 6.4's late-key warning
            # included, while Orca ran.
            self.assertEqual(orca.program_stderr(program), "")

    def walk(self, orca, row):
        started = time.monotonic()
        mark = orca.mark() if row.keys else 0
        if row.keys:
            orca.keys(*row.keys)
        for text in list(row.says) + list(row.once):
            self.assertTrue(orca.wait_for_speech(text, mark, SAY_TIMEOUT),
                            "%s: Orca did not say %r within %d s; it said %r"
                            % (row.name, text, SAY_TIMEOUT, orca.spoken(mark)))
        self.assertTrue(orca.wait_for_quiet(mark, QUIET, SAY_TIMEOUT), "%s: Orca did not fall silent" % row.name)
        spoken = orca.spoken(mark)
        for text in row.once:
            self.assertEqual(spoken.count(text), 1, "%s: %r not said once; Orca said %r" % (row.name, text, spoken))
        for text in row.never:
            heard = [said for said in spoken if text in said]
            self.assertEqual(heard, [], "%s: Orca said %r; in all %r" % (row.name, text, spoken))
        print("%s: %.1f s" % (row.name, time.monotonic() - started), file=sys.stderr)


if __name__ == "__main__":
    LinuxProgramRows.program_path = sys.argv.pop(1)
    unittest.main(verbosity=2)
