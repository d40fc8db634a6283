"""Tests of the builder's own logic: the error events taken from one pair,
word families, the run-based counts of a ranked list and the merge of
sources.

Run: python3 -m unittest discover -s tools/data -p '*_test.py'
"""

import unittest

import added_words
import edit_costs
import frequency
import lexicon


class EventsTest(unittest.TestCase):

    def test_events_keep_context_and_anchors(self):
        cases = [
            ("receive", "recieve", {("ei", "ie"), ("cei", "cie"), ("eiv", "iev")}),
            ("knife", "nife", {("^k", "^"), ("^kn", "^n"), ("kn", "n")}),
            ("cat", "cats", {("$", "s$"), ("t$", "ts$"), ("t", "ts")}),
            ("phase", "fase", {("ph", "f"), ("^ph", "^f")}),
        ]
        for correct, typed, expected in cases:
            with self.subTest(correct=correct, typed=typed):
                found = edit_costs.events(correct, typed)
                self.assertTrue(expected <= found, found)
                self.assertTrue(all(1 <= len(f) <= 3 and len(t) <= 3 for f, t in found))

    def test_inflections_of_one_error_share_a_family(self):
        families = {(edit_costs.family_of(r), edit_costs.family_of(w))
                    for w, r in [("seige", "siege"), ("seiges", "sieges"), ("seiged", "sieged")]}
        self.assertEqual(len(families), 1)

    def test_one_family_counts_an_event_once(self):
        pairs = [("seige", "siege"), ("seiges", "sieges"), ("seiged", "sieged")]
        rows, report = edit_costs.train(pairs, min_families=1, min_occurrences=1)
        self.assertEqual(report["families"], 1)
        costs = {(f, t): c for f, t, c in rows}
        # n = 1 family, "ie" occurs once in it: -log10(1 / (1 + 5)).
        self.assertEqual(costs[("ie", "ei")], "0.78")


class FrequencyTest(unittest.TestCase):

    def test_ranked_runs_count_up_from_the_cut_off(self):
        # Runs, each alphabetical: [c d] [a b e] [aa ba ca da] -> 102, 101, 100.
        ranked = ["c", "d", "a", "b", "e", "aa", "ba", "ca", "da"]
        counts, boundary = frequency.ranked_counts(ranked, {"x": 1.0}, reliable_run=1)
        self.assertEqual(boundary, 0)
        self.assertEqual([counts[w] for w in ranked], [102, 102, 101, 101, 101] + [100] * 4)

    def test_missing_word_counts_at_the_source_floor_not_zero(self):
        big = frequency.Source("big", {"common": 1000.0, "rare": 2.0})
        small = frequency.Source("small", {"common": 900.0, "other": 50.0})
        self.assertAlmostEqual(frequency.merged_frequency("common", [big, small]), 950.0)
        # "rare" is below the small corpus' floor (50): it counts at its own
        # mean there, 2.0; "other" counts at the big source's floor, 2.0.
        self.assertAlmostEqual(frequency.merged_frequency("rare", [big, small]), 2.0)
        self.assertAlmostEqual(frequency.merged_frequency("other", [big, small]), 26.0)
        self.assertEqual(frequency.merged_frequency("absent", [big, small]), 0.0)

    def test_a_closed_vocabulary_has_no_say_and_weights_shift_the_mean(self):
        counted = frequency.Source("counted", {"common": 1000.0, "rare": 4.0})
        model = frequency.Source("model", {"common": 400.0, "other": 10.0}, closed_vocabulary=True)
        # The model lacks "rare": it is left out, not counted at its floor.
        self.assertAlmostEqual(frequency.merged_frequency("rare", [counted, model]), 4.0)
        # "other" is below the counted source's floor (4): it counts at 4 there.
        self.assertAlmostEqual(frequency.merged_frequency("other", [counted, model]), 7.0)
        half = frequency.Source("half", {"common": 1000.0}, weight=0.5)
        self.assertAlmostEqual(frequency.merged_frequency("common", [half, model]), 600.0)

    def test_zipf_score_rounds_and_never_goes_negative(self):
        for value, score in [(0.0, 0), (0.5, 0), (1.0, 0), (10**7.73, 773), (10**2.495, 250)]:
            with self.subTest(value=value):
                self.assertEqual(frequency.zipf_score(value), score)


class ArchaicFormsTest(unittest.TestCase):
    WORDS = {"sit", "sitting", "come", "coming", "carry", "carrying", "carried", "visit",
             "visiting", "visited", "love", "loving", "loved", "touch", "touching", "touched",
             "stop", "stopping", "stopped", "know", "knowing", "table", "siting"}

    def test_endings_follow_the_spelling_of_the_verb(self):
        forms = added_words.archaic_forms(self.WORDS, lambda word: 500)
        for form in ["sitteth", "sittest", "cometh", "comest", "carrieth", "carriest",
                     "visiteth", "visitest", "loveth", "lov'd", "touch'd", "touchest",
                     "stopp'd", "knoweth", "knowest"]:
            with self.subTest(form=form):
                self.assertIn(form, forms)
        # Strong verbs and y-verbs have no elided past; a word without an
        # -ing form is no verb.
        for form in ["know'd", "carri'd", "carry'd", "sit'd", "tableth", "sitest"]:
            with self.subTest(form=form):
                self.assertNotIn(form, forms)

    def test_rare_verbs_give_no_forms(self):
        self.assertEqual(added_words.archaic_forms(self.WORDS, lambda word: 399), set())


class AddedWordsTest(unittest.TestCase):

    def test_added_words_are_known_but_never_candidates(self):
        source = frequency.Source("s", {"colspan": 10**4.5, "word": 10**4.5, "teh": 10**4.0})
        scores = lexicon.build_scores({"word"}, [source], [], {"teh"}, lexicon.LexiconReport(),
                                      {"terms": {"colspan", "teh", "word"}})
        self.assertEqual(scores, {"word": 450, "colspan": lexicon.MISSPELLING_SCORE_CAP})


if __name__ == "__main__":
    unittest.main()
