"""Word forms of the generators, as cells of the engine's tables.

A generator path reads "lemma<tag><tag>..." on its analysis side and the
word form on the other. Each path of a verb, noun or adjective becomes
one cell (form, sub-form) of its (lemma, part of speech), numbered as the
engine's paradigms number them (see data/Spanish.paradigms and
data/English.paradigms). Paths with clitics, multiword lemmas and
pronominal forms are not followed (fst.paths skips them).
"""

import re

TAG = re.compile(r"<([^>]*)>")

# The analysis symbols whose paths are not followed.
SKIPPED = frozenset(("<enc>", "+", "#", "<pron>", "<ref>"))

VERB_TAGS = ("vblex", "vbser", "vbhaver", "vbmod", "vaux", "vbdo")

_PERSONS = {("p1", "sg"): 1, ("p2", "sg"): 2, ("p3", "sg"): 3,
            ("p1", "pl"): 4, ("p2", "pl"): 5, ("p3", "pl"): 6}
_SPANISH_TENSES = {"pri": 2, "ifi": 3, "pii": 4, "fti": 5, "cni": 6, "prs": 7, "pis": 8,
                   "imp": 9}
_SPANISH_PARTICIPLE = {("m", "sg"): 2, ("f", "sg"): 3, ("m", "pl"): 4, ("f", "pl"): 5}
_GENDERED = {("m", "sg"): 1, ("f", "sg"): 2, ("m", "pl"): 3, ("f", "pl"): 4}


def split_analysis(analysis):
    """(lemma, tags) of an analysis text."""
    start = analysis.find("<")
    if start < 0:
        return analysis, []
    return analysis[:start], TAG.findall(analysis[start:])


def _genders(tags):
    if "mf" in tags or "GD" in tags:
        return ("m", "f")
    return tuple(g for g in ("m", "f") if g in tags)


def _numbers(tags):
    if "sp" in tags or "ND" in tags:
        return ("sg", "pl")
    return tuple(n for n in ("sg", "pl") if n in tags)


def spanish_cells(pos, tags):
    """The cells of a Spanish analysis: a list of (form, sub-form)."""
    if pos == "verb":
        if "ger" in tags:
            return [(1, 1)]
        if "inf" in tags:
            return [(1, 6)]
        if "pp" in tags:
            return [(1, _SPANISH_PARTICIPLE[(g, n)])
                    for g in _genders(tags) for n in _numbers(tags)]
        for tense, form in _SPANISH_TENSES.items():
            if tense in tags:
                persons = [_PERSONS[(p, n)] for p in ("p1", "p2", "p3") if p in tags
                           for n in _numbers(tags)]
                return [(form, s) for s in persons]
        return []
    if pos in ("noun", "adj"):
        if "sup" in tags or "comp" in tags:
            return []
        return [(1, _GENDERED[(g, n)]) for g in _genders(tags) for n in _numbers(tags)]
    return []


def english_cells(pos, tags):
    """The cells of an English analysis."""
    if pos == "verb":
        if "inf" in tags:
            return [(1, 1)]
        if "pri" in tags and "p3" in tags and "sg" in tags:
            return [(1, 2)]
        if "past" in tags:
            return [(1, 3)]
        if "pp" in tags:
            return [(1, 4)]
        if "ger" in tags:
            return [(1, 5)]
        return []
    if pos == "noun":
        return [(1, 1 if n == "sg" else 2) for n in _numbers(tags)]
    if pos == "adj":
        if "comp" in tags:
            return [(1, 2)]
        if "sup" in tags:
            return [(1, 3)]
        return [(1, 1)]
    return []


def part_of_speech(tags):
    """"verb", "noun", "adj" or None for the tags of an analysis."""
    if not tags:
        return None
    if tags[0] in VERB_TAGS:
        return "verb"
    if tags[0] == "n":
        return "noun"
    if tags[0] == "adj":
        return "adj"
    return None


class Lemma:
    """The forms of one (lemma, part of speech) of a generator."""

    def __init__(self, lemma, pos):
        self.lemma = lemma
        self.pos = pos
        self.cells = {}        # (form, sub-form) -> list of texts, first the default
        self.genders = set()   # Spanish nouns and adjectives: "m", "f"
        self.periphrastic = False  # English adjectives without -er/-est
        self.synthetic = False
        self.derived = set()   # cells made here, not given by the source

    def source_cells(self):
        """The cells the source itself gives."""
        return {c: t for c, t in self.cells.items() if c not in self.derived}

    def add(self, cell, text):
        texts = self.cells.setdefault(cell, [])
        if text not in texts:
            texts.append(text)


def collect(generator_paths, language):
    """Every verb, noun and adjective lemma of a generator's paths:
    {(lemma, pos): Lemma} in the order of first appearance."""
    lemmas = {}
    cells_of = spanish_cells if language == "Spanish" else english_cells
    for analysis, surface in generator_paths:
        lemma, tags = split_analysis(analysis)
        pos = part_of_speech(tags)
        if pos is None or not lemma or " " in lemma or " " in surface or not surface:
            continue
        cells = cells_of(pos, tags)
        if not cells:
            continue
        entry = lemmas.get((lemma, pos))
        if entry is None:
            entry = lemmas[(lemma, pos)] = Lemma(lemma, pos)
        if pos in ("noun", "adj") and language == "Spanish":
            entry.genders.update(_genders(tags))
        if pos == "adj" and language == "English" and "sint" in tags:
            entry.synthetic = True
        for cell in cells:
            entry.add(cell, surface)
    if language == "Spanish":
        for entry in lemmas.values():
            if entry.pos == "verb" and (7, 2) in entry.cells:
                entry.cells[(9, 1)] = list(entry.cells[(7, 2)])
                entry.derived.add((9, 1))
    if language == "English":
        for entry in lemmas.values():
            # The headword is the generator's own base form: the US spelling
            # of a British lemma.
            entry.lemma = entry.cells.get((1, 1), [entry.lemma])[0]
            if entry.pos == "noun":
                _possessives(entry)
            if entry.pos == "adj" and not entry.synthetic:
                base = entry.cells.get((1, 1), [entry.lemma])[0]
                entry.periphrastic = True
                entry.cells[(1, 2)] = ["more " + base]
                entry.cells[(1, 3)] = ["most " + base]
                entry.derived.update(((1, 2), (1, 3)))
    return lemmas


def _possessives(entry):
    """English nouns: the possessive sub-forms 3 and 4, which the generator
    leaves to its genitive rules: "'s" after the singular, "'" after a
    plural in -s, else "'s"."""
    if (1, 1) in entry.cells:
        entry.cells[(1, 3)] = [entry.cells[(1, 1)][0] + "'s"]
        entry.derived.add((1, 3))
    if (1, 2) in entry.cells:
        plural = entry.cells[(1, 2)][0]
        entry.cells[(1, 4)] = [plural + ("'" if plural.endswith("s") else "'s")]
        entry.derived.add((1, 4))
