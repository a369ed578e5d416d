#!/usr/bin/env python3
"""Writes the glossary source data/banks/gloss.csv from WordNet 3.0.

    python3 tools/make-gloss.py [--wordnet DIR] [--report]

For every word and every answer of data/banks/ant.csv and syn.csv: the part
of speech, the definition and one example of the sense that fits its pair.
The sense is chosen, in this order:
  antonym pair: a sense of each whose antonym pointer links the two, directly
                or through the senses similar to either (adjective clusters);
  synonym pair: the sense both share (one synset holds both words);
  otherwise:    the most frequent sense, in the part of speech both words
                have (the one WordNet tags most often between them).
Pairs that WordNet cannot place are written to data/banks/gloss-none.txt.
The output depends on nothing but the inputs: run it again whenever a list
changes. Needs Debian's wordnet-base (the build does not).
"""
import argparse
import csv
import os
import re
import sys
from collections import Counter

POS_FILES = {"n": "noun", "v": "verb", "a": "adj", "r": "adv"}
POS_NAMES = {"n": "noun", "v": "verb", "a": "adjective", "r": "adverb"}
# When both words have several parts of speech in common and WordNet tags
# them equally, the order a learner's dictionary would list them in.
POS_ORDER = "avnr"
LISTS = [("ant.csv", "ANTONYM", "antonym"), ("syn.csv", "SYNONYM", "synonym")]
WIDTH = 254  # the glossary's text fields
POS_WIDTH = 10


class WordNet:
    def __init__(self, folder):
        self.index = {}  # (lemma, pos) -> (offsets in frequency order, tagged count)
        self.synsets = {}  # (pos, offset) -> dict
        self.exceptions = {}  # (form, pos) -> [base forms]
        for pos, name in POS_FILES.items():
            with open(os.path.join(folder, "index." + name), encoding="latin-1") as f:
                for line in f:
                    if line.startswith(" "):
                        continue
                    cells = line.split()
                    lemma, n_synsets, n_ptrs = cells[0], int(cells[2]), int(cells[3])
                    tagged = int(cells[5 + n_ptrs])
                    offsets = cells[6 + n_ptrs:6 + n_ptrs + n_synsets]
                    self.index[(lemma, pos)] = (offsets, tagged)
            with open(os.path.join(folder, "data." + name), encoding="latin-1") as f:
                for line in f:
                    if line.startswith(" "):
                        continue
                    self._read_synset(pos, line)
            with open(os.path.join(folder, name + ".exc"), encoding="latin-1") as f:
                for line in f:
                    cells = line.split()
                    self.exceptions[(cells[0], pos)] = cells[1:]

    def _read_synset(self, pos, line):
        data, _, gloss = line.partition(" | ")
        cells = data.split()
        offset = cells[0]
        n_words = int(cells[3], 16)
        words = [re.sub(r"\(.*\)$", "", cells[4 + 2 * i]).lower() for i in range(n_words)]
        at = 4 + 2 * n_words
        n_ptrs = int(cells[at])
        ptrs = []
        for i in range(n_ptrs):
            sym, target, tpos, st = cells[at + 1 + 4 * i:at + 5 + 4 * i]
            ptrs.append((sym, "a" if tpos == "s" else tpos, target, int(st[:2], 16), int(st[2:], 16)))
        self.synsets[(pos, offset)] = {"words": words, "ptrs": ptrs, "gloss": gloss.strip()}

    def senses(self, word, pos):
        """The synset offsets of `word` in `pos`, most frequent first, and its
        tagged count; inflected forms are taken back to their base."""
        key = word.lower().replace(" ", "_")
        if (key, pos) in self.index:
            return self.index[(key, pos)]
        for base in self.exceptions.get((key, pos), []) + self._detach(key, pos):
            if (base, pos) in self.index:
                return self.index[(base, pos)]
        return ([], 0)

    @staticmethod
    def _detach(word, pos):
        rules = {"n": [("s", ""), ("ses", "s"), ("xes", "x"), ("ches", "ch"), ("shes", "sh"), ("ies", "y")],
                 "v": [("s", ""), ("ies", "y"), ("es", "e"), ("es", ""), ("ed", "e"), ("ed", ""), ("ing", "e"),
                       ("ing", "")],
                 "a": [("er", ""), ("est", ""), ("er", "e"), ("est", "e")], "r": []}[pos]
        return [word[:-len(end)] + rep for end, rep in rules if word.endswith(end) and len(word) > len(end) + 1]

    def antonyms(self, pos, offset):
        return {(p, o) for sym, p, o, _, _ in self.synsets[(pos, offset)]["ptrs"] if sym == "!"}

    def similar(self, pos, offset):
        """The synset and the senses similar to it."""
        return {(pos, offset)} | {(p, o) for sym, p, o, _, _ in self.synsets[(pos, offset)]["ptrs"] if sym == "&"}

    def kin(self, pos, offset):
        """The synset, the senses similar to it or named by "see also", and
        the senses its words derive from or give (accidentally: accidental)."""
        return {(pos, offset)} | {(p, o) for sym, p, o, _, _ in self.synsets[(pos, offset)]["ptrs"]
                                  if sym in ("&", "^", "+", "\\")}


def common_pos(wn, a, b):
    """The parts of speech both words have: first those in which both are
    written as WordNet writes them (deserted is an adjective before it is a
    form of the verb desert), then the one WordNet tags most often."""
    both = []
    for pos in POS_ORDER:
        sa, ta = wn.senses(a, pos)
        sb, tb = wn.senses(b, pos)
        if sa and sb:
            inflected = sum((w.lower().replace(" ", "_"), pos) not in wn.index for w in (a, b))
            both.append((inflected, -(ta + tb), POS_ORDER.index(pos), pos))
    return [both_pos[-1] for both_pos in sorted(both)]


def antonym_senses(wn, word, answer):
    """(pos, sense of word, sense of answer) linked as opposites, or None.
    Direct antonyms come before those through similar senses; then the
    more frequent senses."""
    best = None
    for pos in POS_ORDER:
        ws, _ = wn.senses(word, pos)
        as_, _ = wn.senses(answer, pos)
        for i, s in enumerate(ws):
            direct = wn.antonyms(pos, s)
            near = set()
            for x in wn.similar(pos, s):
                for y in wn.antonyms(*x):
                    near |= wn.similar(*y)
            # One step further: the opposites of related senses, and the
            # senses related to them.
            far = set()
            for x in wn.kin(pos, s):
                for y in wn.antonyms(*x):
                    for z in wn.kin(*y):
                        far |= wn.kin(*z)
            for j, t in enumerate(as_):
                for rank, linked in ((0, direct), (1, near), (2, far)):
                    if (pos, t) in linked:
                        cand = (rank, i + j, POS_ORDER.index(pos), pos, s, t)
                        if best is None or cand < best:
                            best = cand
                        break
    return None if best is None else best[3:]


def synonym_senses(wn, word, answer):
    best = None
    for pos in POS_ORDER:
        ws, _ = wn.senses(word, pos)
        as_, _ = wn.senses(answer, pos)
        for i, s in enumerate(ws):
            if s in as_:
                cand = (i + as_.index(s), POS_ORDER.index(pos), pos, s, s)
                if best is None or cand < best:
                    best = cand
    return None if best is None else best[2:]


def mentions(wn, pos, offset, other_pos, other):
    """The gloss of one sense names the other word, or a word of the other's
    synset ("sparse: not dense")."""
    definition = wn.synsets[(pos, offset)]["gloss"].split('"')[0].lower()
    words = {w.replace("_", " ") for w in wn.synsets[(other_pos, other)]["words"]}
    return any(re.search(r"\b" + re.escape(w) + r"\b", definition) for w in words)


def related_senses(wn, word, answer, kind):
    """Senses that WordNet relates without the pointer the pair's kind names:
    for synonyms, senses similar to each other or one the other's broader
    term; for both kinds, a definition that names the other word."""
    best = None
    for pos in POS_ORDER:
        ws, _ = wn.senses(word, pos)
        as_, _ = wn.senses(answer, pos)
        for i, s in enumerate(ws):
            near = wn.similar(pos, s) | {(p, o) for sym, p, o, _, _ in wn.synsets[(pos, s)]["ptrs"]
                                         if sym in ("@", "~", "@i", "~i", "$")}
            for j, t in enumerate(as_):
                linked = (kind == "synonym" and (pos, t) in near) or mentions(wn, pos, s, pos, t) or \
                    mentions(wn, pos, t, pos, s)
                if linked:
                    cand = (i + j, POS_ORDER.index(pos), pos, s, t)
                    if best is None or cand < best:
                        best = cand
    return None if best is None else best[2:]


def frequent_senses(wn, word, answer):
    """Each word's most frequent sense in the part of speech they share; for
    a word alone, its most tagged part of speech."""
    shared = common_pos(wn, word, answer)
    if shared:
        pos = shared[0]
        return pos, wn.senses(word, pos)[0][0], pos, wn.senses(answer, pos)[0][0]
    out = []
    for w in (word, answer):
        found = [(-wn.senses(w, p)[1], POS_ORDER.index(p), p) for p in POS_ORDER if wn.senses(w, p)[0]]
        if found:
            pos = sorted(found)[0][2]
            out += [pos, wn.senses(w, pos)[0][0]]
        else:
            out += [None, None]
    return tuple(out)


def fit(text, width):
    """At most `width` characters, cut after a whole clause when it must be."""
    if len(text) <= width:
        return text
    cut = text[:width]
    for mark in ("; ", ", "):
        at = cut.rfind(mark)
        if at > width // 2:
            return cut[:at]
    return cut[:cut.rfind(" ")]


def forms_of(word):
    w = word.lower()
    stems = {w, w.rstrip("e"), w[:-1] + "i" if w.endswith("y") else w}
    return stems


def split_gloss(gloss, word):
    """The definition and the example that uses the word (else the first)."""
    definition = gloss.split('"')[0].strip().rstrip(";").strip()
    examples = [e.strip() for e in re.findall(r'"([^"]+)"', gloss)]
    examples = [e for e in examples if len(e) <= WIDTH]
    forms = forms_of(word)
    using = [e for e in examples if any(re.search(r"\b" + re.escape(f), e.lower()) for f in forms)]
    example = (using or [""])[0]
    return fit(definition, WIDTH), example


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    banks = os.path.join(here, "..", "data", "banks")
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--wordnet", default="/usr/share/wordnet", help="WordNet 3.0 dict folder")
    parser.add_argument("--banks", default=banks, help="folder of ant.csv, syn.csv and gloss.csv")
    parser.add_argument("--report", action="store_true", help="print the rule that decided each pair")
    args = parser.parse_args()
    wn = WordNet(args.wordnet)

    entries = {}  # (word, partner) -> (pos, definition, example)
    none = set()
    decided = Counter()
    for name, column, kind in LISTS:
        with open(os.path.join(args.banks, name), newline="", encoding="utf-8") as f:
            rows = list(csv.DictReader(f))
        last = max(int(r["REC_NUM"]) for r in rows)
        for r in rows:
            if not r["WORD"] or (r["WORD"] == "(none)" and int(r["REC_NUM"]) == last):
                continue  # the no-answer record
            word, answer = r["WORD"], r[column]
            found = antonym_senses(wn, word, answer) if kind == "antonym" else synonym_senses(wn, word, answer)
            rule = kind + " link" if kind == "antonym" else "shared sense"
            if not found:
                found = related_senses(wn, word, answer, kind)
                rule = "related senses (%s list)" % kind
            if not found:
                rule = "most frequent sense (%s list)" % kind
            decided[rule] += 1
            if args.report:
                print("%s\t%s\t%s" % (rule, word, answer))
            if found:
                wpos, ws, apos, as_ = found[0], found[1], found[0], found[2]
            else:
                wpos, ws, apos, as_ = frequent_senses(wn, word, answer)
            for w, p, pos, s in ((word, answer, wpos, ws), (answer, word, apos, as_)):
                if s is None:
                    none.add((w, p))
                    continue
                definition, example = split_gloss(wn.synsets[(pos, s)]["gloss"], w)
                entries[(w, p)] = (POS_NAMES[pos], definition, example)

    with open(os.path.join(args.banks, "gloss.csv"), "w", newline="", encoding="utf-8") as f:
        out = csv.writer(f, lineterminator="\n")
        out.writerow(["WORD", "PARTNER", "POS", "DEFINITION", "EXAMPLE"])
        for (w, p), (pos, d, e) in sorted(entries.items()):
            out.writerow([w, p, pos, d, e])
    with open(os.path.join(args.banks, "gloss-none.txt"), "w", encoding="utf-8") as f:
        f.write("# Words of the lists that WordNet 3.0 does not know: WORD,PARTNER, one a line.\n")
        for w, p in sorted(none):
            f.write("%s,%s\n" % (w, p))
    for rule in ("antonym link", "shared sense", "related senses (antonym list)", "related senses (synonym list)",
                 "most frequent sense (antonym list)", "most frequent sense (synonym list)"):
        print("%-36s %4d pairs" % (rule, decided[rule]))
    print("%-36s %4d entries, %d without (gloss-none.txt)" % ("gloss.csv", len(entries), len(none)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
