#!/usr/bin/env python3
"""The glossary generator's sense rule on a small WordNet of its own
(tests/tools/wordnet) and two small lists (tests/tools/gloss-lists)."""
import csv
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "tools", "make-gloss.py")


def run(banks):
    return subprocess.run([sys.executable, SCRIPT, "--wordnet", os.path.join(HERE, "wordnet"), "--banks", banks],
                          check=True, capture_output=True, text=True).stdout


class SenseRule(unittest.TestCase):
    def setUp(self):
        self.banks = tempfile.mkdtemp()
        for name in ("ant.csv", "syn.csv"):
            shutil.copy(os.path.join(HERE, "gloss-lists", name), self.banks)
        self.report = run(self.banks)
        with open(os.path.join(self.banks, "gloss.csv"), newline="", encoding="utf-8") as f:
            self.rows = {(r["WORD"], r["PARTNER"]): r for r in csv.DictReader(f)}

    def tearDown(self):
        shutil.rmtree(self.banks)

    def definition(self, word, partner):
        return self.rows[(word, partner)]["DEFINITION"]

    def test_an_antonym_link_beats_the_most_frequent_sense(self):
        # hot's first sense is the spicy one; only the heat sense has cold.
        self.assertEqual(self.definition("hot", "cold"), "used of physical heat; having a high temperature")
        self.assertEqual(self.definition("cold", "hot"), "having a low temperature")

    def test_an_antonym_through_a_similar_sense(self):
        self.assertEqual(self.definition("scorching", "cold"), "hot enough to burn")

    def test_the_sense_a_synonym_pair_shares(self):
        self.assertEqual(self.definition("big", "large"), "above average in size")
        self.assertEqual(self.rows[("big", "large")]["EXAMPLE"], "a big house")
        self.assertEqual(self.rows[("large", "big")]["EXAMPLE"], "large rooms")

    def test_otherwise_the_most_frequent_sense(self):
        self.assertEqual(self.definition("alpha", "beta"), "the first letter of the Greek alphabet")
        self.assertEqual(self.rows[("alpha", "beta")]["POS"], "noun")
        # An example only where one uses the word.
        self.assertEqual(self.rows[("beta", "alpha")]["EXAMPLE"], "")
        self.assertEqual(self.definition("big", "zzz"), "significant")

    def test_a_word_wordnet_lacks_is_listed(self):
        self.assertNotIn(("zzz", "big"), self.rows)
        with open(os.path.join(self.banks, "gloss-none.txt"), encoding="utf-8") as f:
            self.assertIn("zzz,big\n", f.readlines())
        self.assertNotIn(("(none)", "(no answer)"), self.rows)

    def test_the_counts_of_each_rule(self):
        counts = {line[:36].strip(): line[36:].split()[0] for line in self.report.splitlines()}
        self.assertEqual(counts["antonym link"], "2")
        self.assertEqual(counts["shared sense"], "1")
        self.assertEqual(counts["most frequent sense (antonym list)"], "1")
        self.assertEqual(counts["most frequent sense (synonym list)"], "1")

    def test_the_same_inputs_give_the_same_bytes(self):
        with open(os.path.join(self.banks, "gloss.csv"), "rb") as f:
            first = f.read()
        run(self.banks)
        with open(os.path.join(self.banks, "gloss.csv"), "rb") as f:
            self.assertEqual(f.read(), first)


if __name__ == "__main__":
    unittest.main()
