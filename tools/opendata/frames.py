"""Verb frames from the two-word verb phrases of the bilingual dictionaries.

    frames.py --lt-print LT_PRINT --package DIR --out-es FILE --out-se FILE
              [--skip FOLDER ...]

A verb phrase of the open data whose second word is a particle or a
preposition ("turn# off", "depend# on") becomes a keyed VERBFRAME rule in
the rule language, keyed by the verb, beside the hand-written frames:

  "turn" Particle("off") Obj(SX_Direct) ==> "apagar" ;       particle, one verb
  "depend" Obj("on") ==> "depender" Make("on", "de") ;      verb + preposition

Verbs that a hand-written frame already keys (an "@keyed" line of a rule
source in a --skip folder) are left to it. Only phrases of plain letters are
taken, the first translation of each phrase, and none whose translation is
pronominal. The files are written into the build tree at build time.
"""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cells  # noqa: E402
import fst  # noqa: E402

# The particles the clause rules group as a Particle of the verb phrase.
PARTICLES = {"off", "on", "up", "down", "out", "away", "back"}
ENGLISH_PREPOSITIONS = {"on", "of", "to", "for", "with", "about", "at", "in", "from", "into",
                        "upon", "by", "after"}
SPANISH_PREPOSITIONS = {"de", "a", "en", "con", "por", "para", "sobre", "contra", "entre"}
WORD = re.compile(r"^[a-záéíóúüñ]+$")


def verb_phrase(analysis):
    """(verb, second word) of a two-word verb phrase "verb# word<vblex>...",
    (verb, None) of a one-word verb, None otherwise."""
    lemma, tags = cells.split_analysis(analysis)
    if not tags or tags[0] != "vblex" or "pron" in tags:
        return None
    words = lemma.replace("#", "").split(" ")
    if not all(WORD.match(w) for w in words):
        return None
    if len(words) == 1:
        return words[0], None
    if len(words) == 2:
        return words[0], words[1]
    return None


def keyed_verbs(folders):
    verbs = set()
    for folder in folders:
        for name in sorted(os.listdir(folder)):
            if name.endswith(".rules"):
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    for line in f:
                        if line.startswith("@keyed "):
                            verbs.add(line.split()[1])
    return verbs


def frames(pairs, source_preps, target_preps, particles, skip):
    """{verb: [rule text]} of the (source, target) analyses, first
    translation of each phrase only."""
    by_verb = {}
    seen = set()
    for source, target in pairs:
        s = verb_phrase(source)
        t = verb_phrase(target)
        if s is None or t is None or s[1] is None or s in seen:
            continue
        verb, word = s
        if verb in skip:
            continue
        if word in particles and t[1] is None:
            rule = '"%s" Particle("%s") Obj(SX_Direct) ==> "%s" ;' % (verb, word, t[0])
        elif word in source_preps and t[1] in target_preps:
            rule = '"%s" Obj("%s") ==> "%s" Make("%s", "%s") ;' % (verb, word, t[0], word, t[1])
        else:
            continue
        seen.add(s)
        by_verb.setdefault(verb, []).append(rule)
    return by_verb


def write(path, by_verb, what):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        first = True
        for verb in sorted(by_verb):
            key = "%s-open-frame" % verb
            f.write("@rule %s VERBFRAME\n" % key)
            if first:
                f.write("// Generated at build time from the two-word verb phrases of the\n"
                        "// open data (%s); not a source file.\n" % what)
                first = False
            for rule in by_verb[verb]:
                f.write(rule + "\n")
            f.write("@keyed %s %s 8\n" % (verb, key))
    return sum(len(r) for r in by_verb.values())


def read_pairs(lt_print, binary):
    arcs, finals = fst.read(fst.dump(lt_print, binary))
    return [p for p in fst.paths(arcs, finals) if "<vblex>" in p[0]]


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--lt-print", required=True)
    parser.add_argument("--package", required=True)
    parser.add_argument("--out-es", required=True)
    parser.add_argument("--out-se", required=True)
    parser.add_argument("--skip-es", nargs="*", default=[])
    parser.add_argument("--skip-se", nargs="*", default=[])
    args = parser.parse_args(argv)
    english = frames(read_pairs(args.lt_print, os.path.join(args.package, "eng-spa.autobil.bin")),
                     ENGLISH_PREPOSITIONS, SPANISH_PREPOSITIONS, PARTICLES,
                     keyed_verbs(args.skip_es))
    spanish = frames(read_pairs(args.lt_print, os.path.join(args.package, "spa-eng.autobil.bin")),
                     SPANISH_PREPOSITIONS, ENGLISH_PREPOSITIONS, set(),
                     keyed_verbs(args.skip_se))
    n_es = write(args.out_es, english, "English to Spanish")
    n_se = write(args.out_se, spanish, "Spanish to English")
    print("frames: %d English to Spanish, %d Spanish to English" % (n_es, n_se))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
