"""Paradigm sources in the notation of tools/mkmorph/FORMAT.md: reading the
classes of a source, and writing the classes the importer induces."""

import re

POS_CODES = {"verb": 3, "noun": 1, "adj": 4}
POS_NAMES = {"verb": "Verb", "noun": "Noun", "adj": "Adjective"}
_PARADIGM = re.compile(r"^paradigm\s+(\w+)\s+(\d+)\s*$")
_FEATURES = re.compile(r"^features\s+(.*)$")
_NAME_CODES = {"noun": 1, "verb": 3, "adjective": 4}


class SourceClass:
    def __init__(self, pos_name, number):
        self.pos_name = pos_name
        self.number = number
        self.features = {}

    def genders(self):
        """Spanish nouns: the genders of the class's own feature set."""
        byte = self.features.get(1, 0)
        return {g for g, bit in (("m", 1), ("f", 2)) if byte & bit}


def read_classes(text):
    """{(pos code, class): SourceClass} of a paradigm source."""
    classes = {}
    current = None
    for raw in text.splitlines():
        line = raw.strip()
        match = _PARADIGM.match(line)
        if match:
            name = match.group(1).lower()
            code = _NAME_CODES.get(name, int(name) if name.isdigit() else -1)
            current = SourceClass(name, int(match.group(2)))
            classes[(code, current.number)] = current
            continue
        match = _FEATURES.match(line)
        if match and current is not None:
            for item in match.group(1).split():
                byte, _, value = item.partition(":")
                current.features[int(byte)] = int(value)
    return classes


def _common_prefix(words):
    first = min(words)
    last = max(words)
    n = 0
    while n < len(first) and n < len(last) and first[n] == last[n]:
        n += 1
    return n


def induce(lemma, cells, sub_form_counts):
    """The chains of a class that gives the cells from the lemma: a list of
    (form, pattern, [replacement of sub-forms 1..n]), or None when a form
    cannot be written (a text too long for the tables).

    Each form takes the longest prefix it shares with the lemma as the
    stem; the rest of the lemma becomes its suffix pattern. A stem vowel
    that changes (pienso from pensar) is written as a two-token pattern
    ("e,ar$" with "ie,o"), so that verbs with the same change share the
    class whatever their stems."""
    chains = []
    for form, count in sub_form_counts:
        texts = {s: cells[(form, s)][0] for s in range(1, count + 1) if (form, s) in cells}
        texts = {s: t for s, t in texts.items() if t != lemma}
        if not texts:
            if any((form, s) in cells for s in range(1, count + 1)):
                chains.append((form, None, []))
            continue
        chain = _factored(lemma, texts, count) or _suffix(lemma, texts, count)
        if chain is None:
            return None
        chains.append((form,) + chain)
    return chains


def _suffix(lemma, texts, count):
    n = _common_prefix([lemma] + list(texts.values()))
    pattern = lemma[n:] + "$"
    replacements = []
    for s in range(1, count + 1):
        if s not in texts:
            replacements.append("")
        else:
            replacements.append(texts[s][n:] or "*")
    if len(pattern) > 15 or any(len(r) > 15 for r in replacements):
        return None
    return pattern, replacements


_VOWEL_CHANGES = (("e", "ie"), ("o", "ue"), ("e", "i"), ("u", "ue"), ("o", "u"), ("i", "ie"))


def _factored(lemma, texts, count):
    """A two-token chain ("e,ar$" with "ie,o") when every form keeps the
    verb's stem or changes its last stem vowel one way; None otherwise."""
    if len(lemma) < 4 or lemma[-2:] not in ("ar", "er", "ir"):
        return None
    stem = lemma[:-2]
    for old, new in _VOWEL_CHANGES:
        position = stem.rfind(old)
        if position < 0 or any(c in "aeiou" for c in stem[position + len(old):]):
            continue
        changed = stem[:position] + new + stem[position + len(old):]
        uses_change = False
        replacements = []
        for s in range(1, count + 1):
            text = texts.get(s)
            if text is None:
                replacements.append("")
            elif text.startswith(changed) and not text.startswith(stem):
                uses_change = True
                replacements.append(new + "," + (text[len(changed):] or "*"))
            elif text.startswith(stem):
                replacements.append(old + "," + (text[len(stem):] or "*"))
            else:
                replacements = None
                break
        if replacements is None or not uses_change:
            continue
        pattern = old + "," + lemma[-2:] + "$"
        if any(len(t) > 15 for r in replacements for t in r.split(",")):
            continue
        return pattern, replacements
    return None


def signature(chains):
    """The text that names an induced class: equal texts, equal classes."""
    return " | ".join("%d %s ; %s" % (form, pattern or "lemma", " ; ".join(reps))
                      for form, pattern, reps in chains)


def write_class(pos, number, chains, features, name):
    """The source of an induced class. It has no inflection-code record:
    the codes offered for user entries are the registry's classes."""
    lines = ["// %s" % name,
             "paradigm %s %d" % (POS_NAMES[pos], number),
             "features " + " ".join("%d:%d" % kv for kv in sorted(features.items()))]
    for form, pattern, replacements in chains:
        if pattern is None:
            lines.append("form %d lemma" % form)
            continue
        while replacements and replacements[-1] == "":
            replacements = replacements[:-1]
        lines.append("form %d" % form)
        lines.append("step " + pattern + "".join(" ; " + r if r else " ;" for r in replacements))
    return "\n".join(lines) + "\n"
