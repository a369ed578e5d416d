#!/usr/bin/env python3
"""Writes the glossary source data/banks/gloss.csv from WordNet 3.0.

    python3 tools/make-gloss.py [--wordnet DIR] [--report] [--overrides FILE]
    python3 tools/make-gloss.py --senses WORD [POS]

For every word and every answer of data/banks/ant.csv and syn.csv: the part
of speech, the definition and one example of the sense that fits its pair.
The part of speech is the one of the pair's row (POS); only a list without
that column lets WordNet's tagging choose. Among that part of speech's
senses, the pair's are those most closely related, in this order:
  antonym pair: an antonym pointer between them; an antonym of a similar
                sense (adjective clusters); one attribute, or opposite kin
                (the words they derive from); a definition naming the other;
  synonym pair: one synset holding both; a similar, broader or narrower
                sense; senses two such steps apart; a definition naming
                the other;
then the more frequent senses; without any relation, each word's most
frequent sense. A clause of a definition that names the word itself is
left out ("solidify: make solid or more solid; cause to solidify").
data/gloss-overrides.csv, kept by hand, then replaces the sense of a word in
its pair (SENSE: word.pos.N, the word's N-th sense in WordNet's order, as
--senses lists them) or its definition (DEFINITION, where WordNet has no
fitting one), each with its REASON.
A word with no sense in its pair's part of speech gets no entry, and is
listed in data/banks/gloss-none.txt. The output depends on nothing but the
inputs: run it again whenever a list or an override changes. Needs Debian's
wordnet-base (the build does not).
"""
import argparse
import contextlib
import csv
import os
import re
import sys
from collections import Counter

POS_FILES = {"n": "noun", "v": "verb", "a": "adj", "r": "adv"}
POS_NAMES = {"n": "noun", "v": "verb", "a": "adjective", "r": "adverb"}
LIST_POS = {"n": "n", "v": "v", "adj": "a", "adv": "r"}  # the lists' POS column
# When both words have several parts of speech in common and WordNet tags
# them equally, the order a learner's dictionary would list them in.
POS_ORDER = "avnr"
LISTS = [("ant.csv", "ANTONYM", "antonym"), ("syn.csv", "SYNONYM", "synonym")]
# Under the glossary's field widths (DEFINITION 200, EXAMPLE 160): a text
# that fills its field looks cut.
WIDTH, EXAMPLE_WIDTH = 199, 159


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


def pointers(wn, pos, offset, symbols):
    return {(p, o) for sym, p, o, _, _ in wn.synsets[(pos, offset)]["ptrs"] if sym in symbols}


def mentions(wn, pos, offset, other_pos, other):
    """The gloss of one sense names the other word, or a word of the other's
    synset ("sparse: not dense")."""
    definition = wn.synsets[(pos, offset)]["gloss"].split('"')[0].lower()
    words = {w.replace("_", " ") for w in wn.synsets[(other_pos, other)]["words"]}
    return any(re.search(r"\b" + re.escape(w) + r"\b", definition) for w in words)


# How closely two senses are related, by the pair's kind; the lower the
# closer, None for not at all.
ANTONYM_RULES = ["antonym link", "antonym of a similar sense", "opposite attribute or derivation",
                 "definition names the partner"]
SYNONYM_RULES = ["shared sense", "similar, broader or narrower sense", "senses two steps apart",
                 "definition names the partner"]


def antonym_rank(wn, pos, s, t):
    if (pos, t) in wn.antonyms(pos, s) or (pos, s) in wn.antonyms(pos, t):
        return 0
    near = set()
    for x in wn.similar(pos, s):
        for y in wn.antonyms(*x):
            near |= wn.similar(*y)
    if (pos, t) in near:
        return 1
    # Both describe one attribute (tall, short: height), or their kin are
    # opposites (the nouns or adjectives they derive from).
    if pointers(wn, pos, s, ("=",)) & pointers(wn, pos, t, ("=",)):
        return 2
    far = set()
    for x in wn.kin(pos, s):
        for y in wn.antonyms(*x):
            for z in wn.kin(*y):
                far |= wn.kin(*z)
    if (pos, t) in far:
        return 2
    if mentions(wn, pos, s, pos, t) or mentions(wn, pos, t, pos, s):
        return 3
    return None


NEIGHBOURS = ("&", "$", "^", "@", "~", "@i", "~i")


def synonym_rank(wn, pos, s, t):
    if s == t:
        return 0
    ns, nt = pointers(wn, pos, s, NEIGHBOURS), pointers(wn, pos, t, NEIGHBOURS)
    if (pos, t) in ns or (pos, s) in nt:
        return 1
    if ns & nt:
        return 2
    if mentions(wn, pos, s, pos, t) or mentions(wn, pos, t, pos, s):
        return 3
    return None


def choose(wn, kind, word, answer, parts):
    """(rule, pos, sense of word, sense of answer) for the pair, trying the
    parts of speech `parts`: the closest related senses, then the more
    frequent; without any relation, each word's most frequent sense. A
    sense is None where the word has none in that part of speech."""
    rank_of, rules = (antonym_rank, ANTONYM_RULES) if kind == "antonym" else (synonym_rank, SYNONYM_RULES)
    best = None
    for pos in parts:
        ws, _ = wn.senses(word, pos)
        as_, _ = wn.senses(answer, pos)
        for i, s in enumerate(ws):
            for j, t in enumerate(as_):
                rank = rank_of(wn, pos, s, t)
                if rank is not None:
                    cand = (rank, i + j, i, parts.index(pos), pos, s, t)
                    if best is None or cand < best:
                        best = cand
    if best is not None:
        return (rules[best[0]],) + best[4:]
    for pos in sorted(parts, key=lambda p: (-(wn.senses(word, p)[1] + wn.senses(answer, p)[1]), parts.index(p))):
        ws, as_ = wn.senses(word, pos)[0], wn.senses(answer, pos)[0]
        if ws or as_:
            return "most frequent sense", pos, (ws or [None])[0], (as_ or [None])[0]
    return "most frequent sense", parts[0], None, None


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


def names(text, word):
    return re.search(r"\b" + re.escape(word.lower()) + r"\b", text.lower()) is not None


def uncircular(definition, word):
    """The definition without the clauses that name the word itself
    ("solidify: make solid or more solid; cause to solidify"), and without
    a leading "word or" ("evaluate or estimate the nature of"); as it was
    when nothing else is left."""
    clauses = [c for c in definition.split("; ") if not names(c, word)]
    if clauses:
        return "; ".join(clauses)
    lead = re.match(re.escape(word) + r" or (.+)$", definition, re.IGNORECASE)
    if lead and not names(lead.group(1), word):
        return lead.group(1)
    return definition


def split_gloss(gloss, word):
    """The definition and the example that uses the word (else none)."""
    definition = gloss.split('"')[0].strip().rstrip(";:").strip()
    definition = uncircular(re.sub(r"\s*;\s*", "; ", definition), word)  # "incongruous;inviting ridicule"
    examples = [e.strip() for e in re.findall(r'"([^"]+)"', gloss)]
    examples = [e for e in examples if len(e) <= EXAMPLE_WIDTH]
    # The word as it is written first, then its inflections ("diverse"
    # before "divers").
    forms = forms_of(word)
    using = [e for e in examples if names(e, word)] + \
        [e for e in examples if any(re.search(r"\b" + re.escape(f), e.lower()) for f in forms)]
    example = (using or [""])[0]
    return fit(definition, WIDTH), example


def regular(path):
    """A FIFO or a device would block or never end: only files are read."""
    if not os.path.isfile(path):
        sys.exit("%s is not a regular file" % path)


@contextlib.contextmanager
def replacing(path):
    """A file written beside `path` and renamed over it when whole; through
    a symbolic link, the file it names."""
    path = os.path.realpath(path)
    tmp = path + ".new"
    try:
        with open(tmp, "w", newline="", encoding="utf-8") as f:
            yield f
        os.replace(tmp, path)
    finally:
        if os.path.exists(tmp):
            os.remove(tmp)


def read_overrides(path):
    """(word, partner) -> (pos, sense, definition, reason), kept by hand."""
    out = {}
    if not path or not os.path.exists(path):
        return out
    regular(path)
    with open(path, newline="", encoding="utf-8") as f:
        rows = csv.DictReader(row for row in f if not row.startswith("#"))
        missing = {"WORD", "PARTNER", "POS", "SENSE", "DEFINITION", "REASON"} - set(rows.fieldnames or [])
        if missing:
            sys.exit("%s: no column %s" % (path, ", ".join(sorted(missing))))
        for r in rows:
            key = (r["WORD"], r["PARTNER"])
            if key in out:
                sys.exit("%s: %s/%s twice" % (path, *key))
            if not (r["SENSE"] or r["DEFINITION"]) or not r["REASON"]:
                sys.exit("%s: %s/%s needs a SENSE or a DEFINITION, and a REASON" % (path, *key))
            out[key] = (r["POS"], r["SENSE"], r["DEFINITION"], r["REASON"])
    return out


def sense_named(wn, name, word, pos):
    """The synset of a sense named "word.pos.N": the word's N-th sense in
    that part of speech, in WordNet's own order."""
    m = re.fullmatch(r"(.+)\.([nvar])\.(\d+)", name)
    if not m or m.group(2) != pos:
        sys.exit("sense %r is not of the form %s.%s.N" % (name, word, pos))
    offsets, _ = wn.senses(m.group(1), pos)
    n = int(m.group(3))
    if not 1 <= n <= len(offsets):
        sys.exit("%s has no sense %s" % (m.group(1), name))
    return offsets[n - 1]


def print_senses(wn, word, pos):
    for p in ([LIST_POS[pos]] if pos else POS_ORDER):
        for n, s in enumerate(wn.senses(word, p)[0], start=1):
            print("%s.%s.%d\t%s" % (word, p, n, wn.synsets[(p, s)]["gloss"]))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    banks = os.path.join(here, "..", "data", "banks")
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--wordnet", default="/usr/share/wordnet", help="WordNet 3.0 dict folder")
    parser.add_argument("--banks", default=banks, help="folder of ant.csv, syn.csv and gloss.csv")
    parser.add_argument("--overrides", default=os.path.join(here, "..", "data", "gloss-overrides.csv"),
                        help="the senses chosen by hand (empty: none)")
    parser.add_argument("--report", action="store_true", help="print the rule that decided each pair")
    parser.add_argument("--senses", nargs="+", metavar=("WORD", "POS"),
                        help="print the numbered senses of WORD (in POS: n, v, adj, adv) and stop")
    args = parser.parse_args()
    wn = WordNet(args.wordnet)
    if args.senses:
        print_senses(wn, args.senses[0], args.senses[1] if len(args.senses) > 1 else None)
        return 0
    overrides = read_overrides(args.overrides)
    used = set()

    entries = {}  # (word, partner) -> (pos, definition, example)
    none = {}  # (word, partner) -> (pos, reason)
    decided = Counter()
    for name, column, kind in LISTS:
        regular(os.path.join(args.banks, name))
        with open(os.path.join(args.banks, name), newline="", encoding="utf-8") as f:
            rows = list(csv.DictReader(f))
        last = max(int(r["REC_NUM"]) for r in rows)
        for r in rows:
            if not r["WORD"] or (r["WORD"] == "(none)" and int(r["REC_NUM"]) == last):
                continue  # the no-answer record
            word, answer = r["WORD"], r[column]
            listed = (r.get("POS") or "").strip()
            if listed and listed not in LIST_POS:
                sys.exit("%s: %s/%s has the part of speech %r" % (name, word, answer, listed))
            # The list's part of speech is the gloss's; a list without one
            # lets WordNet's tagging decide.
            parts = [LIST_POS[listed]] if listed else list(POS_ORDER)
            rule, pos, ws, as_ = choose(wn, kind, word, answer, parts)
            decided["%s (%s list)" % (rule, kind)] += 1
            if args.report:
                print("%s\t%s\t%s\t%s" % (rule, word, answer, listed or POS_NAMES[pos]))
            for w, p, s in ((word, answer, ws), (answer, word, as_)):
                if (w, p) in overrides:
                    opos, sense, definition, _ = overrides[(w, p)]
                    used.add((w, p))
                    if opos != (listed or opos):
                        sys.exit("override %s/%s: %s, but the list says %s" % (w, p, opos, listed))
                    pos = LIST_POS[opos]
                    example = ""
                    if sense:
                        s = sense_named(wn, sense, w, pos)
                        wn_definition, example = split_gloss(wn.synsets[(pos, s)]["gloss"], w)
                        definition = definition or wn_definition
                    entries[(w, p)] = (POS_NAMES[pos], fit(definition, WIDTH), example)
                    continue
                if s is None:
                    known = any(wn.senses(w, q)[0] for q in POS_ORDER)
                    none[(w, p)] = (listed, "no %s sense in WordNet 3.0" % POS_NAMES[pos] if known
                                    else "not in WordNet 3.0")
                    continue
                definition, example = split_gloss(wn.synsets[(pos, s)]["gloss"], w)
                entries[(w, p)] = (POS_NAMES[pos], definition, example)
    unused = sorted(set(overrides) - used)
    if unused:
        sys.exit("overrides for no pair of the lists: %s" % ", ".join("/".join(k) for k in unused))

    with replacing(os.path.join(args.banks, "gloss.csv")) as f:
        out = csv.writer(f, lineterminator="\n")
        out.writerow(["WORD", "PARTNER", "POS", "DEFINITION", "EXAMPLE"])
        for (w, p), (pos, d, e) in sorted(entries.items()):
            out.writerow([w, p, pos, d, e])
    with replacing(os.path.join(args.banks, "gloss-none.txt")) as f:
        f.write("# The words of the lists given no meaning, because WordNet 3.0 has none\n"
                "# in the part of speech of their pair: WORD,PARTNER,POS,reason.\n")
        for (w, p), (pos, reason) in sorted(none.items()):
            f.write("%s,%s,%s,%s\n" % (w, p, pos, reason))
    for kind in ("antonym", "synonym"):
        for rule in (ANTONYM_RULES if kind == "antonym" else SYNONYM_RULES) + ["most frequent sense"]:
            print("%-52s %4d pairs" % ("%s (%s list)" % (rule, kind), decided["%s (%s list)" % (rule, kind)]))
    print("%-52s %4d entries, %d overridden, %d without (gloss-none.txt)"
          % ("gloss.csv", len(entries), len(used), len(none)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
