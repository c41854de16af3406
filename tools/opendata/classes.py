"""Inflection classes for the lemmas of the open data.

Every lemma first takes the lowest core class whose generation gives all
of its cells. The lemmas that no core class gives are grouped by the
class induced from their own cells (paradigms.induce); the groups become
new classes, the largest first, as long as the language's string pool
holds them. Every choice is made by the engine's own generation (the
opendata host over the tables mkmorph writes), never by a copy of it.
"""

import concurrent.futures
import os
import struct
import subprocess

import paradigms

# (form, sub-form count) of the cells compared, per language and POS.
SUB_FORMS = {
    ("Spanish", "verb"): [(1, 6)] + [(f, 6) for f in range(2, 10)],
    ("Spanish", "noun"): [(1, 4)],
    ("Spanish", "adj"): [(1, 4)],
    ("English", "verb"): [(1, 5)],
    ("English", "noun"): [(1, 4)],
    ("English", "adj"): [(1, 3)],
}
LANGUAGE_NUMBERS = {"English": 1000, "Spanish": 1001}
FIRST_FREE_CLASS = 70


class Tools:
    def __init__(self, mkmorph, host):
        self.mkmorph = mkmorph
        self.host = host


def pool_bytes(ver_path):
    """The string-pool bytes of a written table file (count S)."""
    with open(ver_path, "rb") as f:
        header = f.read(52)
    return struct.unpack("<h", header[50:52])[0]


def write_tables(tools, source_text, folder, language):
    """Writes <Language>.VER/.MOD from the source; the error text of
    mkmorph, or None."""
    os.makedirs(folder, exist_ok=True)
    source = os.path.join(folder, language + ".paradigms")
    with open(source, "w", encoding="utf-8") as f:
        f.write(source_text)
    result = subprocess.run([tools.mkmorph, source, folder], capture_output=True, text=True)
    if result.returncode != 0:
        return (result.stderr or result.stdout).strip() or "mkmorph failed"
    return None


def cell_text(cells):
    return " ".join("%d.%d=%s" % (f, s, "/".join(t.replace(" ", "_") for t in texts))
                    for (f, s), texts in sorted(cells.items()))


def run_match(tools, folder, language, rows, name="match", parts=3):
    """rows: (lemma, pos code, [classes], cells). Answers, per row, the list
    of classes that give every cell and the first miss (one class asked).
    The rows go to a few host processes side by side."""
    size = max(1, -(-len(rows) // parts))
    chunks = [rows[i:i + size] for i in range(0, len(rows), size)] or [[]]

    def run(index):
        path_in = os.path.join(folder, "%s.%d.in" % (name, index))
        path_out = os.path.join(folder, "%s.%d.out" % (name, index))
        with open(path_in, "w", encoding="cp1252", newline="\n") as f:
            for lemma, code, classes, cells in chunks[index]:
                f.write("%s\t%d\t%s\t%s\n" % (lemma, code, ",".join(map(str, classes)),
                                                cell_text(cells)))
        subprocess.run([tools.host, "match", folder, str(LANGUAGE_NUMBERS[language]), path_in,
                        path_out], check=True)
        answers = []
        with open(path_out, encoding="cp1252") as f:
            for line in f:
                fields = line.rstrip("\n").split("\t")
                matching = [int(c) for c in fields[2].split(",") if c] if len(fields) > 2 else []
                answers.append((matching, fields[3] if len(fields) > 3 else ""))
        return answers

    with concurrent.futures.ThreadPoolExecutor(max_workers=len(chunks)) as pool:
        answers = [a for part in pool.map(run, range(len(chunks))) for a in part]
    if len(answers) != len(rows):
        raise RuntimeError("the opendata host answered %d of %d lines" % (len(answers), len(rows)))
    return answers


def encodable(text):
    try:
        text.encode("cp1252")
        return True
    except UnicodeEncodeError:
        return False


def _noun_fits(lemma, source_class):
    """Spanish nouns: the class's own gender must be the lemma's."""
    genders = source_class.genders()
    if lemma.genders == {"m", "f"}:
        differ = lemma.cells.get((1, 1)) != lemma.cells.get((1, 2))
        return "m" in genders if differ else genders == {"m", "f"}
    return genders == lemma.genders


def _features(language, pos, lemma):
    if language == "Spanish" and pos == "verb":
        return {1: 32}
    if language == "Spanish" and pos == "noun":
        g = lemma.genders
        return {1: 3 if g == {"m", "f"} and lemma.cells.get((1, 1)) == lemma.cells.get((1, 2))
                else 2 if g == {"f"} else 1}
    return {1: 1}


def _free_numbers(core_classes, registry, language, code):
    used = {number for (c, number) in core_classes if c == code}
    used |= {number for (lang, c, number) in registry if lang == language and c == code}
    return [n for n in range(FIRST_FREE_CLASS, 255) if n not in used]


def assign(tools, language, lemmas, core_text, registry, work, report, weight=None):
    """Chooses a class for every lemma. Answers (paradigm source, {key:
    class}, statistics); the lemmas left out are reported. Induced classes
    go in by their number of lemmas, then by the weight of their lemmas
    (their number of translations), so that the pool keeps the classes
    that serve most."""
    weight = weight or {}
    core_classes = paradigms.read_classes(core_text)
    folder = os.path.join(work, language + "-core")
    error = write_tables(tools, core_text, folder, language)
    if error:
        raise RuntimeError("the core paradigms of %s do not build: %s" % (language, error))
    keys = [k for k in lemmas if encodable(k[0]) and
            all(encodable(t) for texts in lemmas[k].cells.values() for t in texts)]
    kept_keys = set(keys)
    for key in lemmas:
        if key not in kept_keys:
            report.left_out(language, key, "a character without a Windows-1252 byte")
    rows = []
    for key in keys:
        lemma = lemmas[key]
        code = paradigms.POS_CODES[lemma.pos]
        candidates = sorted(n for (c, n), cls in core_classes.items() if c == code and
                            (language != "Spanish" or lemma.pos != "noun" or
                             _noun_fits(lemma, cls)))
        rows.append((lemma.lemma, code, candidates, lemma.cells))
    chosen = {}
    core_count = 0
    for key, (matching, _) in zip(keys, run_match(tools, folder, language, rows)):
        if matching:
            chosen[key] = matching[0]
            core_count += 1

    # The rest: group by the induced class.
    groups = {}
    for key in keys:
        if key in chosen:
            continue
        lemma = lemmas[key]
        if any(" " in t for texts in lemma.cells.values() for t in texts):
            report.left_out(language, key, "no class gives its periphrastic forms")
            continue
        chains = paradigms.induce(lemma.lemma, lemma.cells, SUB_FORMS[(language, lemma.pos)])
        if chains is None:
            report.left_out(language, key, "a form too long for the tables")
            continue
        features = _features(language, lemma.pos, lemma)
        group_key = (lemma.pos, paradigms.signature(chains), tuple(sorted(features.items())))
        groups.setdefault(group_key, [chains, features, []])[2].append(key)
    ordered = sorted(groups.items(), key=lambda item: (
        -len(item[1][2]), -sum(weight.get(k, 0) for k in item[1][2]), item[0]))
    free = {code: _free_numbers(core_classes, registry, language, code)
            for code in paradigms.POS_CODES.values()}
    blocks = []
    for (pos, _, _), (chains, features, members) in ordered:
        numbers = free[paradigms.POS_CODES[pos]]
        if not numbers:
            break
        number = numbers.pop(0)
        model = lemmas[members[0]].lemma
        name = "%s ~%s" % ({"verb": "V", "noun": "N", "adj": "A"}[pos], model)
        blocks.append((number, pos, members,
                       paradigms.write_class(pos, number, chains, features, name)))

    # As many classes as the pool holds: the largest prefix that builds.
    header = "\n// ---- classes induced from the open data by tools/opendata\n\n"
    folder = os.path.join(work, language)

    def source_with(count):
        return core_text + header + "\n".join(block[3] for block in blocks[:count])

    low, high = 0, len(blocks)
    if write_tables(tools, source_with(high), folder, language) is not None:
        while low < high:
            middle = (low + high + 1) // 2
            if write_tables(tools, source_with(middle), folder, language) is None:
                low = middle
            else:
                high = middle - 1
        high = low
    kept = blocks[:high]

    def source_of(chosen_blocks):
        return core_text + header + "\n".join(block[3] for block in chosen_blocks)

    # Then any later class that still fits, one by one.
    for block in blocks[high:]:
        if write_tables(tools, source_of(kept + [block]), folder, language) is None:
            kept.append(block)
        else:
            for key in block[2]:
                report.left_out(language, key, "its class does not fit the string pool")
    text = source_of(kept)
    error = write_tables(tools, text, folder, language)
    if error:
        raise RuntimeError("the %s paradigms do not build: %s" % (language, error))

    # The induced classes are checked like any other: through the engine.
    rows = []
    members = []
    for number, pos, keys_of, _ in kept:
        for key in keys_of:
            lemma = lemmas[key]
            rows.append((lemma.lemma, paradigms.POS_CODES[pos], [number], lemma.cells))
            members.append((key, number))
    for (key, number), (matching, miss) in zip(members, run_match(tools, folder, language, rows)):
        if matching:
            chosen[key] = number
        else:
            report.left_out(language, key, "its induced class gives %s" % miss)
    statistics = {
        "lemmas": len(lemmas),
        "core class": core_count,
        "induced class": len(chosen) - core_count,
        "induced classes": len(kept),
        "pool bytes": pool_bytes(os.path.join(folder, language + ".VER")),
        "classes": len(paradigms.read_classes(text)),
    }
    return text, chosen, statistics
