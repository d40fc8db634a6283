"""The third-party notices compiled into Pellix.exe cover every input of the
data builder and carry the fonts' licence as it ships beside them.

Run: python3 -m unittest discover -s tools/data -p '*_test.py'
"""

import unittest

import inputs

NOTICES = inputs.REPO_ROOT / "windows" / "resources" / "notices.txt"
FONT_LICENCE = inputs.REPO_ROOT / "windows" / "resources" / "fonts" / "OFL.txt"


class NoticesTest(unittest.TestCase):

    def setUp(self):
        self.text = NOTICES.read_text(encoding="utf-8")

    def test_every_input_has_its_notice(self):
        missing = [item.name for item in inputs.read_inputs() if item.name not in self.text]
        self.assertEqual(missing, [], "inputs without a section in notices.txt")

    def test_the_fonts_licence_is_reproduced_whole(self):
        self.assertIn(FONT_LICENCE.read_text(encoding="utf-8").replace("\r\n", "\n"), self.text)

    def test_the_share_alike_lists_are_attributed_with_their_licences(self):
        for needed in ("Attribution-ShareAlike 3.0", "Attribution-ShareAlike 4.0",
                       "edit_costs.tsv", "lexicon.txt", "Changes made"):
            self.assertIn(needed, self.text)

    def test_plain_text_a_window_can_show(self):
        self.assertTrue(self.text.isascii())
        self.assertNotIn("\t", self.text)
        self.assertNotIn("\r", self.text)


if __name__ == "__main__":
    unittest.main()
