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


def run(banks, overrides="", check=True):
    return subprocess.run([sys.executable, SCRIPT, "--wordnet", os.path.join(HERE, "wordnet"), "--banks", banks,
                           "--overrides", overrides], check=check, capture_output=True, text=True)


class SenseRule(unittest.TestCase):
    def setUp(self):
        self.banks = tempfile.mkdtemp()
        for name in ("ant.csv", "syn.csv"):
            shutil.copy(os.path.join(HERE, "gloss-lists", name), self.banks)
        self.report = run(self.banks).stdout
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

    def test_the_part_of_speech_is_the_lists(self):
        # still and calm share only a verb sense; the list says adj.
        self.assertEqual(self.rows[("still", "calm")]["POS"], "adjective")
        self.assertEqual(self.definition("still", "calm"), "not in motion; free from disturbance")
        self.assertEqual(self.definition("calm", "still"), "not agitated")
        # A list without POS: WordNet's tagging decides.
        self.assertEqual(self.rows[("alpha", "beta")]["POS"], "noun")

    def test_a_word_without_a_sense_of_its_part_of_speech_is_listed(self):
        self.assertNotIn(("zzz", "big"), self.rows)
        self.assertNotIn(("tire", "weary"), self.rows)  # a verb only
        self.assertEqual(self.definition("weary", "tire"), "physically and mentally fatigued")
        with open(os.path.join(self.banks, "gloss-none.txt"), encoding="utf-8") as f:
            lines = f.readlines()
        self.assertIn("zzz,big,adj,not in WordNet 3.0\n", lines)
        self.assertIn("tire,weary,adj,no adjective sense in WordNet 3.0\n", lines)
        self.assertNotIn(("(none)", "(no answer)"), self.rows)

    def test_no_definition_by_the_word_itself(self):
        # "firm or solid; not soft"
        self.assertEqual(self.definition("firm", "solid"), "not soft")
        self.assertEqual(self.definition("solid", "firm"), "not soft")
        # "judge or estimate the worth of"
        self.assertEqual(self.definition("judge", "assess"), "estimate the worth of")
        self.assertEqual(self.definition("assess", "judge"), "judge or estimate the worth of")

    def test_the_counts_of_each_rule(self):
        counts = {line[:52].strip(): line[52:].split()[0] for line in self.report.splitlines()}
        self.assertEqual(counts["antonym link (antonym list)"], "1")
        self.assertEqual(counts["antonym of a similar sense (antonym list)"], "1")
        self.assertEqual(counts["shared sense (synonym list)"], "3")
        self.assertEqual(counts["most frequent sense (antonym list)"], "1")
        self.assertEqual(counts["most frequent sense (synonym list)"], "3")

    def test_the_same_inputs_give_the_same_bytes(self):
        with open(os.path.join(self.banks, "gloss.csv"), "rb") as f:
            first = f.read()
        run(self.banks)
        with open(os.path.join(self.banks, "gloss.csv"), "rb") as f:
            self.assertEqual(f.read(), first)


class Overrides(unittest.TestCase):
    HEAD = "WORD,PARTNER,POS,SENSE,DEFINITION,REASON\n"

    def setUp(self):
        self.banks = tempfile.mkdtemp()
        for name in ("ant.csv", "syn.csv"):
            shutil.copy(os.path.join(HERE, "gloss-lists", name), self.banks)
        self.overrides = os.path.join(self.banks, "overrides.csv")

    def tearDown(self):
        shutil.rmtree(self.banks)

    def run_with(self, lines, check=True):
        with open(self.overrides, "w", encoding="utf-8") as f:
            f.write(self.HEAD + "".join(lines))
        return run(self.banks, self.overrides, check)

    def test_a_sense_or_a_definition_chosen_by_hand(self):
        report = self.run_with(['alpha,beta,n,alpha.n.2,,"the pair is of order, not letters"\n',
                                "calm,still,adj,,free from noise or motion,WordNet's sense is of mood\n",
                                "# a comment line\n",
                                "tire,weary,adj,,to become tired,a verb in WordNet only\n"]).stdout
        self.assertIn("3 overridden, 1 without", report)
        with open(os.path.join(self.banks, "gloss.csv"), newline="", encoding="utf-8") as f:
            rows = {(r["WORD"], r["PARTNER"]): r for r in csv.DictReader(f)}
        self.assertEqual(rows[("alpha", "beta")]["DEFINITION"], "the beginning of a series")
        self.assertEqual(rows[("alpha", "beta")]["POS"], "noun")
        self.assertEqual(rows[("calm", "still")]["DEFINITION"], "free from noise or motion")
        self.assertEqual(rows[("calm", "still")]["EXAMPLE"], "")
        self.assertEqual(rows[("tire", "weary")]["POS"], "adjective")
        with open(os.path.join(self.banks, "gloss-none.txt"), encoding="utf-8") as f:
            self.assertNotIn("tire,weary", f.read())

    def test_an_override_file_without_its_columns_or_not_a_file_is_refused(self):
        with open(self.overrides, "w", encoding="utf-8") as f:
            f.write("WORD,PARTNER,POS\ncalm,still,adj\n")
        done = run(self.banks, self.overrides, check=False)
        self.assertIn("no column DEFINITION, REASON, SENSE", done.stderr)
        os.remove(self.overrides)
        os.mkfifo(self.overrides)
        done = subprocess.run([sys.executable, SCRIPT, "--wordnet", os.path.join(HERE, "wordnet"), "--banks",
                               self.banks, "--overrides", self.overrides], capture_output=True, text=True, timeout=60)
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("is not a regular file", done.stderr)
        self.assertNotIn("gloss.csv", os.listdir(self.banks))

    def test_through_a_link_the_file_it_names_is_replaced(self):
        target = os.path.join(self.banks, "kept.csv")
        with open(target, "w") as f:
            f.write("old\n")
        os.symlink("kept.csv", os.path.join(self.banks, "gloss.csv"))
        run(self.banks)
        self.assertTrue(os.path.islink(os.path.join(self.banks, "gloss.csv")))
        with open(target, encoding="utf-8") as f:
            self.assertTrue(f.read().startswith("WORD,PARTNER,POS,DEFINITION,EXAMPLE\n"))

    def test_a_faulty_override_is_refused(self):
        for line, said in (("calm,still,v,still.v.1,,a verb\n", "the list says adj"),
                           ("calm,nobody,adj,,quiet,no such pair\n", "no pair of the lists"),
                           ("calm,still,adj,calm.a.7,,no such sense\n", "no sense"),
                           ("calm,still,adj,calm.v.1,,another part of speech\n", "not of the form"),
                           ("calm,still,adj,,,neither\n", "needs a SENSE or a DEFINITION"),
                           ("calm,still,adj,,quiet,\n", "and a REASON"),
                           ("calm,still,adj\n", "needs a SENSE or a DEFINITION")):
            with self.subTest(line=line):
                done = self.run_with([line], check=False)
                self.assertNotEqual(done.returncode, 0)
                self.assertIn(said, done.stderr)
                self.assertEqual(sorted(os.listdir(self.banks)), ["ant.csv", "overrides.csv", "syn.csv"])


@unittest.skipUnless(os.path.exists("/usr/share/wordnet/index.noun"), "Debian's wordnet-base is not installed")
class ShippedGlossary(unittest.TestCase):
    def test_the_committed_glossary_is_what_the_lists_and_overrides_give(self):
        data = os.path.join(HERE, "..", "..", "data")
        banks = tempfile.mkdtemp()
        try:
            for name in ("ant.csv", "syn.csv"):
                shutil.copy(os.path.join(data, "banks", name), banks)
            subprocess.run([sys.executable, SCRIPT, "--banks", banks, "--overrides",
                            os.path.join(data, "gloss-overrides.csv")], check=True, capture_output=True)
            for name in ("gloss.csv", "gloss-none.txt"):
                with open(os.path.join(banks, name), "rb") as made, open(os.path.join(data, "banks", name), "rb") as kept:
                    self.assertEqual(made.read(), kept.read(), "run tools/make-gloss.py: data/banks/%s is stale" % name)
        finally:
            shutil.rmtree(banks)


if __name__ == "__main__":
    unittest.main()
