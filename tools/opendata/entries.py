"""Entry sources of the two main dictionaries (the format of
engine/lexicon/CompressedDictWriter.h), merged with the core's.

ESGEN holds the English headwords with their Spanish translations, SEGEN
the Spanish ones with their English translations. The core's entries come
first and win: an imported (headword, part of speech) the core has is
left out. Each dictionary is the other direction's target lexicon, so a
translation whose head is no headword of the other direction is reported.
"""

import unicodedata

# The peer's part-of-speech tags that are imported: (POS name, code).
IMPORTED = {
    "n": ("Noun", 1), "np": ("Noun", 1),
    "vblex": ("Verb", 3), "vbser": ("Verb", 3), "vbhaver": ("Verb", 3), "vbmod": ("Verb", 3),
    "vaux": ("Verb", 3), "vbdo": ("Verb", 3),
    "adj": ("Adjective", 4), "adv": ("Adverb", 5), "cnjadv": ("Adverb", 5),
    "preadv": ("Intensifier", 18), "pr": ("Preposition", 6), "ij": ("NonGrammatical", 17),
}
# The closed classes the core writes by hand.
CLOSED = ("det", "prn", "cnjcoo", "cnjsub", "rel", "itg", "num", "predet", "gen", "vbdo")
_INFLECTED = {"n": "noun", "vblex": "verb", "vbser": "verb", "vbhaver": "verb",
              "vbmod": "verb", "vaux": "verb", "adj": "adj"}
POS_BY_NAME = {
    "unknown": 0, "noun": 1, "pronoun": 2, "verb": 3, "adjective": 4, "adverb": 5,
    "preposition": 6, "conjunction": 7, "demonstrative": 8, "article": 9, "relative": 10,
    "phrase": 11, "possessiveadjective": 12, "interrogative": 13, "ppro": 14, "prefix": 15,
    "suffix": 16, "nongrammatical": 17, "intensifier": 18, "title": 19, "quantifier": 20,
    "note": 21,
}


def pos_code(field):
    """The code of a POS field of an entry line (a number, a name or the
    abbreviation of a name)."""
    text = field.strip().lower().rstrip(".")
    if text.isdigit():
        return int(text)
    if text in POS_BY_NAME:
        return POS_BY_NAME[text]
    for name, code in POS_BY_NAME.items():
        if len(text) >= 3 and name.startswith(text):
            return code
    return -1


def key_form(word):
    """A headword in key form: accents folded, upper-cased."""
    decomposed = unicodedata.normalize("NFD", word)
    return "".join(c for c in decomposed if not unicodedata.combining(c)).upper()


def inflected_pos(tags):
    return _INFLECTED.get(tags[0]) if tags else None


def translation_text(lemma, tags, target_language):
    """The translation text of a target: the word to inflect marked with
    '*' in a multiword text."""
    if "#" in lemma:
        head, _, tail = lemma.partition("#")
        return head.strip() + "*" + (" " + tail.strip() if tail.strip() else "")
    if " " not in lemma or not tags or tags[0] not in _INFLECTED:
        return lemma
    words = lemma.split(" ")
    if target_language == "English":
        return " ".join(words[:-1] + [words[-1] + "*"])
    marked = []
    for word in words:
        if word == "de":
            marked += words[len(marked):]
            break
        marked.append(word + "*")
    return " ".join(marked)


def gender_values(tags):
    if "GD" in tags:
        return "+BothGenders"
    if "mf" in tags:
        return "+BothGenders"
    if "m" in tags:
        return "+Masculine"
    if "f" in tags:
        return "+Feminine"
    return ""


def proper_values(tags):
    values = "+Proper"
    if "ant" in tags or "cog" in tags:
        values += "+Human"
    elif "loc" in tags:
        values += "+Place"
    return values


class CoreSource:
    """The core's entry source: its lines as they stand, and what they hold."""

    def __init__(self, text):
        self.lines = []
        self.options = []
        self.abbreviations = []
        self.forms = []
        self.entries = []     # (headword, pos code, class)
        for line in text.splitlines():
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.split("\t")
            if line.startswith("%abbreviations"):
                self.abbreviations += [a for a in fields[1].split("|") if a] if len(fields) > 1 else []
            elif line.startswith("%form"):
                self.forms.append(line)
            elif line.startswith("%"):
                self.options.append(line)
            else:
                self.lines.append(line)
                code = pos_code(fields[1]) if len(fields) > 1 else 17
                number = int(fields[2]) if len(fields) > 2 and fields[2].strip().isdigit() else 0
                self.entries.append((fields[0], code, number))

    def keys(self):
        return {(key_form(h), code) for h, code, _ in self.entries}
