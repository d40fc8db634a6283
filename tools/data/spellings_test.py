"""The pairing of the English varieties' spellings, on small lists, and the
committed spellings.txt against SCOWL's lists where they are installed.

Run: python3 -m unittest discover -s tools/data -p '*_test.py'
"""

import unittest

import inputs
import spellings

DATA = inputs.REPO_ROOT / "engine" / "data"

# american, british, british_z, canadian: only the spellings some use.
AMERICAN = {"color", "center", "organize", "analyze", "traveled", "flavor", "favorite"}
BRITISH = {"colour", "centre", "organise", "analyse", "travelled", "flavour", "metre", "whilst"}
OXFORD = {"colour", "centre", "organize", "analyse", "travelled", "flavour", "metre"}
CANADIAN = {"colour", "centre", "organize", "analyze", "travelled", "flavour", "metre",
            "favourite"}
COMMON = {"meter", "cent", "favor"}


def lines_of(found, known=None):
    words = {w for members in found for w, _, _ in members}
    return spellings.spelling_lines(found, known if known is not None else words)


class PairingTest(unittest.TestCase):

    def setUp(self):
        self.found = spellings.groups([AMERICAN, BRITISH, OXFORD, CANADIAN], COMMON)

    def test_each_variety_gets_its_spelling_of_the_word(self):
        lines = lines_of(self.found)
        for line in ["color colour colour colour", "center centre centre centre",
                     "organize organise organize organize", "analyze analyse analyse analyze",
                     "traveled travelled travelled travelled", "flavor flavour flavour flavour"]:
            self.assertIn(line, lines)

    def test_a_spelling_every_variety_accepts_is_marked_and_fills_the_gap(self):
        self.assertIn("=meter metre metre metre", lines_of(self.found))

    def test_a_word_without_a_counterpart_is_no_group(self):
        fields = {f.lstrip("=") for line in lines_of(self.found) for f in line.split()}
        self.assertNotIn("whilst", fields)
        self.assertNotIn("cent", fields)

    def test_a_variety_without_its_spelling_has_a_dash(self):
        # favourite is Canadian only here; favorite American only.
        self.assertIn("favorite - - favourite", lines_of(self.found))

    def test_spellings_the_lexicon_lacks_are_left_out(self):
        known = {"color", "colour", "organize"}
        self.assertEqual(lines_of(self.found, known), ["color colour colour colour"])

    def test_overlapping_varieties_make_no_group(self):
        found = spellings.groups([{"colour", "color"}, {"colour"}, set(), set()], set())
        self.assertEqual(lines_of(found), [])


@unittest.skipUnless(spellings.SCOWL.is_dir(), "SCOWL's lists are not installed (Debian scowl)")
class CommittedTextTest(unittest.TestCase):

    def test_spellings_txt_is_what_the_lists_give(self):
        known = set()
        for line in (DATA / "lexicon.txt").read_text(encoding="utf-8").splitlines():
            if " => " not in line and " " in line:
                known.add(line.split(" ", 1)[0])
        self.assertEqual(spellings.spelling_text(known),
                         (DATA / "spellings.txt").read_bytes().decode("utf-8"))


if __name__ == "__main__":
    unittest.main()
