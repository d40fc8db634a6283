"""The other languages' sets: every word kept is found, few others are, and
the words kept are those the English engine could change.

Run: python3 -m unittest discover -s tools/data -p '*_test.py'
"""

import random
import unittest

import affix_forms
import language_sets


class LanguageSetsTest(unittest.TestCase):

    def test_every_word_is_found_and_few_others(self):
        rng = random.Random(7)
        letters = "abcdefghijklmnopqrstuvwxyz"
        words = {"".join(rng.choice(letters) for _ in range(rng.randint(2, 12)))
                 for _ in range(5000)}
        for rice_bits in (6, 7):
            data = language_sets.encode(words, {"l'"}, rice_bits, bucket_size=128)
            self.assertTrue(all(language_sets.contains(data, w) for w in words))
            others = [w + "q1" for w in words]
            found = sum(language_sets.contains(data, w) for w in others)
            self.assertLess(found, 2 * len(others) / 2 ** rice_bits, rice_bits)

    def test_the_words_to_avoid_are_not_taken_for_its_own(self):
        rng = random.Random(3)
        words = {"".join(rng.choice("abcdefgh") for _ in range(9)) for _ in range(3000)}
        avoid = {w + "s" for w in sorted(words)[:60]}
        data = language_sets.encode(words, set(), 6, avoid=avoid)
        self.assertFalse(any(language_sets.contains(data, w) for w in avoid))
        self.assertTrue(all(language_sets.contains(data, w) for w in words))

    def test_an_empty_set_holds_nothing(self):
        data = language_sets.encode(set(), set())
        self.assertFalse(language_sets.contains(data, "word"))

    def test_kept_words_are_the_ones_english_could_change(self):
        forms = ["vieillesse", "l'homme", "porte-monnaie", "été", "qu'aujourd'hui", "the",
                 "x", "a" * 33, "rock'n'roll", "chiens'", "123"]
        kept = language_sets.kept_words(forms, {"l'", "qu'"}, english={"the", "homme"})
        self.assertEqual(kept, {"vieillesse", "porte", "monnaie", "aujourd'hui", "rock'n'roll"})

    def test_names_keep_their_capital_and_acronyms_are_left_out(self):
        forms = ["Indes", "Serbe", "serbe", "ADN", "McDonald", "Saint-Germain-en-Laye", "Paris"]
        kept = language_sets.kept_words(forms, set(), english={"paris", "en"})
        self.assertEqual(kept, {"Indes", "serbe", "Saint", "Germain", "Laye"})

    def test_common_words_are_the_first_ranked_that_the_set_holds(self):
        ranked = ["de", "l'homme", "Geen", "the", "werd", "ketter"]
        kept = {"de", "homme", "geen", "werd", "ketter"}
        self.assertEqual(language_sets.common_words(ranked, {"l'"}, kept, count=5),
                         {"de", "homme", "geen", "werd"})
    def test_shared_words_are_the_fixes_the_language_has_too(self):
        forms = ["Version", "l'option", "porte-monnaie", "tableau", "vieillesse"]
        shared = language_sets.shared_words(forms, {"l'"},
                                            fix_words={"version", "option", "porte", "invade"})
        self.assertEqual(shared, {"version", "option", "porte"})


class AffixFormsTest(unittest.TestCase):

    AFF = "\n".join([
        "SET UTF-8", "FLAG long",
        "SFX Aa Y 2", "SFX Aa 0 s .", "SFX Aa er ons er",
        "PFX Bb Y 1", "PFX Bb 0 l' [aeiouh]",
        "PFX Cc Y 1", "PFX Cc 0 re .",
        "NEEDAFFIX Zz",
    ])

    def test_suffixes_prefixes_and_elisions(self):
        dic = "3\nmanger/AaCc\nhomme/AaBb\nstem/AaZz\n"
        forms, elisions = affix_forms.word_forms(dic, self.AFF)
        self.assertEqual(elisions, {"l'"})
        for form in ("manger", "mangers", "mangons", "remanger", "remangers", "homme", "hommes",
                     "stems"):
            self.assertIn(form, forms)
        self.assertNotIn("stem", forms)  # needs an affix
        self.assertNotIn("l'homme", forms)  # elisions stay apart


if __name__ == "__main__":
    unittest.main()
