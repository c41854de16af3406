#!/usr/bin/env python3
"""The share of a text's tokens that a built dictionary knows.

    coverage.py DICTIONARY_SOURCE TEXT [TEXT...]

DICTIONARY_SOURCE is an entry source as the data build writes it for
mkdict (build/data/gen/ESGEN.tsv for English text, SEGEN.tsv for Spanish):
a token is known when its key form (accents folded, upper-cased) is a
headword or a form of the full-form index, as the engine looks it up.
Numbers and punctuation are not counted; English clitics ('s, n't, 're,
'll, 've, 'd, 'm) are split off as the engine's contraction splitter does
and counted as known. Prints the counts and the most frequent unknown
words. Python 3, standard library only.
"""

import collections
import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import entries  # noqa: E402

WORD = re.compile(r"[^\W\d_]+(?:[-.'’][^\W\d_]+)*\.?", re.UNICODE)
CLITICS = ("n't", "'s", "'re", "'ll", "'ve", "'d", "'m", "s'")


def lexicon(path):
    """The key forms of the headwords and of the full-form index."""
    keys = set()
    abbreviations = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if line.startswith("%form"):
                if len(fields) > 1:
                    keys.add(entries.key_form(fields[1]))
            elif line.startswith("%abbreviations"):
                abbreviations.update(fields[1].split("|") if len(fields) > 1 else ())
            elif line.strip() and not line.startswith("%") and not line.startswith("#"):
                keys.add(entries.key_form(fields[0]))
    return keys, abbreviations


def tokens(text):
    for match in WORD.finditer(text.replace("’", "'")):
        word = match.group(0)
        if word.endswith(".") and "." not in word[:-1]:
            word = word[:-1]
        clitic = next((c for c in CLITICS if word.lower().endswith(c) and len(word) > len(c)),
                      None)
        if clitic:
            base = word[:-len(clitic)]
            if clitic == "n't" and base.lower() in ("ca", "wo", "sha"):
                base = {"ca": "can", "wo": "will", "sha": "shall"}[base.lower()]
            yield base, False
            yield clitic, True
        else:
            yield word, False


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    keys, abbreviations = lexicon(argv[0])
    total = known = 0
    unknown = collections.Counter()
    for path in argv[1:]:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for word, always in tokens(text):
            total += 1
            key = entries.key_form(word)
            if always or key in keys or key + "." in abbreviations or key + "." in keys:
                known += 1
            else:
                unknown[word.lower()] += 1
    share = 100.0 * known / total if total else 0.0
    print("%s: %d tokens, %d known, %.1f %%" % (os.path.basename(argv[0]), total, known, share))
    if unknown:
        print("unknown: " + ", ".join("%s %d" % kv for kv in unknown.most_common(25)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
