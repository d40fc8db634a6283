"""Tests of check_data: a small valid pair of files passes, and each kind of
fault is reported at the line that holds it.

Run: python3 -m unittest discover -s tools/data -p '*_test.py'
"""

import tempfile
import unittest
from pathlib import Path

import check_data
import contractions

NAMES = [f"nam{chr(97 + i // 26)}{chr(97 + i % 26)}" for i in range(86)]


def lexicon_lines():
    words = ["the 773", "and 741", "of 740", "dog 300", "cat's 200", "zebra 0"]
    words += [f"{name}'s 0" for name in sorted(NAMES)]
    words.sort(key=lambda line: (-int(line.split()[1]), line.split()[0].encode()))
    rules = dict(contractions.fixed_rules())
    rules.update({name + "s": name + "'s" for name in NAMES})
    return words + [f"{t} => {rules[t]}" for t in sorted(rules)]


EDIT_LINES = ["$\ts$\t2.60", "^\t^s\t3.60", "ei\tie\t1.06", "ie\t\t2.42", "ie\tei\t1.22",
              "ph\tf\t1.12", "ys$\ty$\t1.18"]


def write(folder, name, lines, end="\r\n"):
    path = Path(folder) / name
    path.write_bytes("".join(line + end for line in lines).encode())
    return path


def replaced(lines, old, new):
    index = lines.index(old)
    return lines[:index] + [new] + lines[index + 1:], index + 1


class CheckDataTest(unittest.TestCase):

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def check_lexicon(self, lines, **kw):
        return check_data.check_lexicon(write(self.folder.name, "lexicon.txt", lines, **kw),
                                        check_shape=False)

    def check_edits(self, lines, **kw):
        return check_data.check_edit_costs(write(self.folder.name, "edit_costs.tsv", lines, **kw),
                                           check_shape=False)

    def test_valid_files_pass(self):
        words, _, rules = self.check_lexicon(lexicon_lines())
        self.assertEqual((words, rules), (92, 200))
        self.assertEqual(self.check_edits(EDIT_LINES), (7, 6))

    def test_lexicon_faults_name_their_line(self):
        base = lexicon_lines()
        cases = [
            ("dog 300", "dog 800", "out of order"),
            ("dog 300", "Dog 300", "malformed word line"),
            ("dog 300", "dog 0300", "malformed word line"),
            ("dog 300", "of 300", "duplicate word"),
            ("dont => don't", "dont => dont", "replacement should be"),
            ("im => I'm", "im => i'm", "replacement should be"),
            (f"{NAMES[0]}s => {NAMES[0]}'s", "cats => cat's", "out of order"),
            ("alot => a lot", "alots => a lot", "not a rule of any group"),
        ]
        for old, new, message in cases:
            with self.subTest(new=new):
                lines, number = replaced(base, old, new)
                with self.assertRaisesRegex(check_data.DataError, f":{number}: .*{message}"):
                    self.check_lexicon(lines)

    def test_typed_form_that_is_a_word_is_refused_except_shits(self):
        lines = lexicon_lines()
        lines.insert(4, "dont 250")
        with self.assertRaisesRegex(check_data.DataError, "typed form is also a word"):
            self.check_lexicon(lines)
        lines[4] = "shits 250"
        self.check_lexicon(lines)

    def test_lf_line_end_and_missing_rule_are_reported(self):
        path = write(self.folder.name, "lexicon.txt", lexicon_lines())
        path.write_bytes(path.read_bytes().replace(b"\r\n", b"\n", 4).replace(b"\n", b"\r\n", 3))
        with self.assertRaisesRegex(check_data.DataError, ":4: line end other than CR LF"):
            check_data.check_lexicon(path, check_shape=False)
        path = write(self.folder.name, "lexicon.txt", lexicon_lines())
        path.write_bytes(path.read_bytes()[:-2])
        with self.assertRaisesRegex(check_data.DataError, "last line does not end with CR LF"):
            check_data.check_lexicon(path, check_shape=False)
        lines = [line for line in lexicon_lines() if not line.startswith("yall ")]
        with self.assertRaisesRegex(check_data.DataError, "missing rules: yall"):
            self.check_lexicon(lines)

    def test_edit_cost_faults_name_their_line(self):
        cases = [
            ("ph\tf\t1.12", "phx$\tf$\t1.12", "from must be 1 to 3"),
            ("ph\tf\t1.12", "p^h\tf\t1.12", "from must be"),
            ("ph\tf\t1.12", "ph\tfffx\t1.12", "to must be 0 to 3"),
            ("ph\tf\t1.12", "ph\tf\t1.1", "cost must have two decimals"),
            ("ph\tf\t1.12", "ph\tf\t4.51", "cost must have two decimals"),
            ("ph\tf\t1.12", "ph\tf\t1.12\tx", "three TAB-separated fields"),
            ("ys$\ty$\t1.18", "ys$\ty\t1.18", "'\\$' must end both"),
            ("^\t^s\t3.60", "^\ts\t3.60", "'\\^' must start both"),
            ("ie\tei\t1.22", "ie\t\t1.22", "repeated pair"),
            ("ie\tei\t1.22", "ia\tei\t1.22", "out of order"),
            ("ph\tf\t1.12", "ph\tph\t1.12", "rule changes nothing"),
        ]
        for old, new, message in cases:
            with self.subTest(new=new):
                lines, number = replaced(EDIT_LINES, old, new)
                with self.assertRaisesRegex(check_data.DataError, f":{number}: .*{message}"):
                    self.check_edits(lines)

    def test_shape_limits_apply_to_the_shipped_counts(self):
        path = write(self.folder.name, "lexicon.txt", lexicon_lines())
        with self.assertRaisesRegex(check_data.DataError, "number of word lines is 92"):
            check_data.check_lexicon(path)


if __name__ == "__main__":
    unittest.main()
