#!/usr/bin/env python3
"""The open-data import of the English-Spanish data set.

    importer.py check [options]      recognises the source, or says why not
    importer.py run [options]        writes the paradigm and entry sources
    importer.py core [options]       the same for the core alone
    importer.py finish [options]     completes the build report

"run" dumps the bilingual dictionaries and the generators of Debian's
apertium-eng-spa with lt-print, ranks the translations with lt-proc,
collects every lemma's forms, chooses or induces its inflection class,
merges all with the hand-written core (whose entries and class numbers
win) and writes into --out:
  English.paradigms, Spanish.paradigms   the sources of tools/mkmorph
  ESGEN.tsv, SEGEN.tsv                   the sources of tools/mkdict, with
                                         the full-form index lines
  report.txt                             what was written and left out
  NOTICE                                 the licence of the derived data
It fails when a lemma's forms as the engine generates them differ from
the source's and no line of the override list explains it. The output
depends only on the inputs: the same source gives the same bytes.
Python 3, standard library only.
"""

import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import time

# No byte code in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cells          # noqa: E402
import classes        # noqa: E402
import entries        # noqa: E402
import fst            # noqa: E402
import pairs          # noqa: E402
import paradigms      # noqa: E402
import source         # noqa: E402

LANGUAGES = ("English", "Spanish")
DIRECTIONS = {"ESGEN": ("English", "Spanish", "bil_en_es"),
              "SEGEN": ("Spanish", "English", "bil_es_en")}
GENERATORS = {"English": "gen_en", "Spanish": "gen_es"}


class Report:
    def __init__(self):
        self.lines = []
        self.left = []

    def left_out(self, language, key, why):
        self.left.append("%s %s %s: %s" % (language, key[1], key[0], why))


def read_overrides(path):
    """The lines of the override list: (language, pos, lemma, cell, text)."""
    overrides = []
    if not path or not os.path.exists(path):
        return overrides
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) < 5:
                raise SystemExit("%s:%d: five fields separated by tabs are needed" % (path, number))
            language, pos, lemma, cell, text = fields[:5]
            form, _, sub = cell.partition(".")
            overrides.append((language, pos, lemma, (int(form), int(sub)), text))
    return overrides


def apply_overrides(language, lemmas, overrides):
    """Applies the override list to the source's cells; answers how many
    cells it changed. A lemma "*ending" stands for every lemma with that
    ending; a text "wrong>right" replaces the ending wrong of the source's
    form by right (and changes nothing when the form does not end so); "-"
    drops the cell; any other text replaces the form."""
    changed = 0
    for lang, pos, lemma, cell, text in overrides:
        if lang != language:
            continue
        if lemma.startswith("*"):
            keys = [k for k in lemmas if k[1] == pos and k[0].endswith(lemma[1:])]
        else:
            keys = [(lemma, pos)] if (lemma, pos) in lemmas else []
        for key in keys:
            entry = lemmas[key]
            if text == "-":
                if entry.cells.pop(cell, None) is not None:
                    changed += 1
            elif ">" in text:
                wrong, right = text.split(">", 1)
                texts = entry.cells.get(cell, [])
                fixed = [t[:len(t) - len(wrong)] + right if t.endswith(wrong) else t
                         for t in texts]
                if fixed != texts:
                    entry.cells[cell] = fixed
                    changed += 1
            elif entry.cells.get(cell) != [text]:
                entry.cells[cell] = [text]
                changed += 1
        if language == "Spanish" and pos == "verb" and cell == (7, 2):
            for key in keys:
                if (7, 2) in lemmas[key].cells:
                    lemmas[key].cells[(9, 1)] = list(lemmas[key].cells[(7, 2)])
    return changed


def read_registry(path):
    registry = set()
    if not path or not os.path.exists(path):
        return registry
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = [x.strip() for x in line.split("|")]
            if line.startswith("//") or len(fields) < 3 or not fields[2].isdigit():
                continue
            code = entries.pos_code(fields[1])
            registry.add((fields[0], code, int(fields[2])))
    return registry


def language_job(args, language):
    """Forms and classes of one language (run in its own process)."""
    started = time.time()
    src = source.Source(args.data_dir, args.doc_dir, args.lt_print)
    arcs, finals = fst.read(fst.dump(args.lt_print, src.path(GENERATORS[language])))
    lemmas = cells.collect(fst.paths(arcs, finals, lambda s: s in cells.SKIPPED), language)
    used = apply_overrides(language, lemmas, read_overrides(args.overrides))
    with open(os.path.join(args.core_dir, language + ".paradigms"), encoding="utf-8") as f:
        core_text = f.read()
    # How many translations a lemma has: among classes of one size, those
    # of the words with more translations go first when the pool is short.
    bilingual = {"English": "bil_en_es", "Spanish": "bil_es_en"}[language]
    arcs, finals = fst.read(fst.dump(args.lt_print, src.path(bilingual)))
    weight = {}
    for analysis, _ in fst.paths(arcs, finals):
        lemma, tags = cells.split_analysis(analysis)
        kind = entries.inflected_pos(tags)
        if kind is not None:
            weight[(lemma, kind)] = weight.get((lemma, kind), 0) + 1
    report = Report()
    tools = classes.Tools(args.mkmorph, args.host)
    text, chosen, statistics = classes.assign(tools, language, lemmas, core_text,
                                              read_registry(args.registry), args.work, report,
                                              weight)
    statistics["cells overridden"] = used
    statistics["seconds"] = round(time.time() - started, 1)
    return language, lemmas, text, chosen, statistics, report.left


def pairs_job(args, name):
    src = source.Source(args.data_dir, args.doc_dir, args.lt_print)
    binary = src.path(DIRECTIONS[name][2])
    arcs, finals = fst.read(fst.dump(args.lt_print, binary))
    paths = [p for p in fst.paths(arcs, finals) if "<num>" not in p[0]]
    return name, pairs.rank(args.lt_proc, binary, paths)


def target_headword(pair, target_lemmas):
    """The target lemma as the other direction writes it as a headword:
    English in its US spelling."""
    kind = entries.inflected_pos(pair.target_tags)
    lemma = target_lemmas.get((pair.target_lemma, kind)) if kind else None
    return lemma.lemma if lemma is not None else pair.target_lemma


def _gender(tags):
    return "f" if "f" in tags and "mf" not in tags else "m" if "m" in tags else ""


def gender_ordered(ranked, source_language, counts):
    """The pairs grouped by source, each source's translations in default
    order. A Spanish headword is written in its masculine form, so where a
    lemma has pairs of both genders (dios<m> god, dios<f> goddess) the
    masculine ones come first and give the headword's first reading; the
    feminine ones follow, marked Feminine. Sorted by the analysis text
    alone, <f> would come before <m>: "Dios" would read "goddess"."""
    masculine = set()
    if source_language == "Spanish":
        for p in ranked:
            if p.source_tags and _gender(p.source_tags) != "f":
                masculine.add((p.source_lemma, p.source_tags[0]))

    def key(p):
        first = p.source_tags[0] if p.source_tags else ""
        late = (p.source_lemma, first) in masculine and _gender(p.source_tags) == "f"
        return (p.source_lemma, first, late, p.source, p.rank)

    ordered = sorted(ranked, key=key)
    first_pair = {}
    for p in sorted(ranked, key=lambda p: (p.source, p.rank)):
        first_pair.setdefault((p.source_lemma, p.source_tags[0] if p.source_tags else ""), p)
    moved = [k for k, p in first_pair.items() if k in masculine and _gender(p.source_tags) == "f"]
    counts["feminine after masculine"] = len(moved)
    return ordered


def build_direction(name, ranked, lemmas, chosen, core, report, target_lemmas):
    """The imported entry lines of one direction, after the core's."""
    source_language, target_language, _ = DIRECTIONS[name]
    core_keys = core.keys()
    # lemma as the dictionary has it -> the headword (English: US spelling)
    written = []
    seen = set()
    counts = {"pairs": len(ranked), "closed class (core)": 0, "multiword source": 0,
              "in the core": 0, "no forms": 0, "written": 0, "other POS": 0,
              "phrase entries": 0, "feminine after masculine": 0}
    ordered = gender_ordered(ranked, source_language, counts)
    for pair in ordered:
        tags = pair.source_tags
        tag = tags[0] if tags else ""
        if tag in entries.CLOSED:
            counts["closed class (core)"] += 1
            continue
        if tag not in entries.IMPORTED or not pair.target_tags:
            counts["other POS"] += 1
            continue
        pos_name, code = entries.IMPORTED[tag]
        if " " in pair.source_lemma or "#" in pair.source_lemma:
            phrase = phrase_entry(pair, pos_name, code, source_language, target_language)
            if phrase is None:
                counts["multiword source"] += 1
                continue
            if phrase[:4] + (phrase[5],) not in seen:
                seen.add(phrase[:4] + (phrase[5],))
                written.append((phrase, code, pair.target_lemma))
                counts["phrase entries"] += 1
            continue
        headword = pair.source_lemma
        inflection = 0
        kind = entries.inflected_pos(tags)
        reflexive = False
        if (kind == "verb" and source_language == "Spanish" and
                (pair.source_lemma, kind) not in lemmas and pair.source_lemma.endswith("se") and
                (pair.source_lemma[:-2], kind) in chosen):
            # A pronominal headword is its base verb, marked reflexive.
            reflexive = True
            pair.source_lemma = pair.source_lemma[:-2]
        if kind is not None:
            key = (pair.source_lemma, kind)
            if key not in chosen:
                counts["no forms"] += 1
                report.lines.append("%s: %s %s left out: %s" % (
                    name, pos_name, pair.source_lemma,
                    "no class gives its forms" if key in lemmas else "the generator lacks it"))
                continue
            headword = lemmas[key].lemma
            inflection = chosen[key]
        if not classes.encodable(headword + pair.target_lemma):
            counts["other POS"] += 1
            continue
        if (entries.key_form(headword), code) in core_keys:
            counts["in the core"] += 1
            continue
        translation = entries.translation_text(target_headword(pair, target_lemmas),
                                               pair.target_tags, target_language)
        values = "+ReflexiveVerb" if reflexive else ""
        if tag == "np":
            values += entries.proper_values(tags)
        if code == 1:
            values += entries.gender_values(tags if source_language == "Spanish"
                                            else pair.target_tags)
        target_tag = pair.target_tags[0]
        target_pos = entries.IMPORTED.get(target_tag, (None, code))
        if target_pos[0] is not None and target_pos[1] != code:
            values += "+TPofS=" + target_pos[0]
        line = (headword, pos_name, inflection, translation, values, "")
        if line[:4] + ("",) in seen:
            continue
        seen.add(line[:4] + ("",))
        written.append((line, target_pos[1], pair.target_lemma))
        counts["written"] += 1
    # The readings of a headword before its phrase entries, which give none.
    written.sort(key=lambda item: bool(item[0][5]))
    return written, counts


def phrase_entry(pair, pos_name, code, source_language, target_language):
    """A multiword source as a phrase entry: the headword is its first word
    and the label the phrase, "~" for the headword, the words to inflect
    marked. Verb phrases are left to the verb frames (None)."""
    if code == 3:
        return None
    marked = entries.translation_text(pair.source_lemma, pair.source_tags, source_language)
    words = marked.split(" ")
    headword = words[0].rstrip("*")
    if not headword or not classes.encodable(pair.source_lemma + pair.target_lemma):
        return None
    label = " ".join(["~" + ("*" if words[0].endswith("*") else "")] + words[1:])
    translation = entries.translation_text(pair.target_lemma, pair.target_tags, target_language)
    return (headword, pos_name, 0, translation, "", label)


def head_of(translation):
    words = translation.split(" ")
    for word in words:
        if word.endswith("*"):
            return word[:-1]
    return words[0]


def run_forms(args, language, folder, items):
    """%form lines of the (headword, pos code, class) items through the
    engine's ListFormsWithCodes."""
    path_in = os.path.join(args.work, language + ".forms.in")
    path_out = os.path.join(args.work, language + ".forms.out")
    with open(path_in, "w", encoding="cp1252", newline="\n") as f:
        for headword, code, number in items:
            f.write("%s\t%d\t%d\n" % (headword, code, number))
    subprocess.run([args.host, "forms", folder, str(classes.LANGUAGE_NUMBERS[language]),
                    path_in, path_out], check=True)
    lines = []
    with open(path_out, encoding="cp1252") as f:
        for line in f:
            form, lemma, number, sub = line.rstrip("\n").split("\t")
            expansions = {"@be": ("am", "is", "are"), "@was": ("was", "were")}.get(form, (form,))
            for text in expansions:
                lines.append("%%form\t%s\t%s\t%s\t%s" % (text, lemma, number, sub))
    return lines


def check_core(args, language, folder, lemmas, core_text, core, report):
    """The regeneration check of the core's own inflected entries against
    the source's forms: the cells the source itself gives (not the
    possessives or periphrastic forms made here), for a Spanish noun those
    of the class's own gender; English be (whose present and past are
    placeholders) and headwords the core spells otherwise are not
    compared. Answers the number compared and the mismatches."""
    core_classes = paradigms.read_classes(core_text)
    rows = []
    for headword, code, number in sorted(set(core.entries)):
        pos = {1: "noun", 3: "verb", 4: "adj"}.get(code)
        if pos is None or number in (0, 255) or (language == "English" and number == 32):
            continue
        lemma = lemmas.get((headword, pos))
        if lemma is None or lemma.lemma != headword:
            continue
        cells = lemma.source_cells()
        source_class = core_classes.get((code, number))
        if language == "Spanish" and pos == "noun" and source_class is not None:
            genders = source_class.genders()
            keep = {1: "m", 2: "f", 3: "m", 4: "f"}
            cells = {c: t for c, t in cells.items() if keep.get(c[1]) in genders}
        if cells:
            rows.append((headword, code, [number], cells))
    if not rows:
        return 0, []
    answers = classes.run_match(classes.Tools(args.mkmorph, args.host),
                                folder, language, rows, "core-check")
    mismatches = []
    for row, (matching, miss) in zip(rows, answers):
        if not matching:
            cell = miss.split("=")[0]
            form, sub = (int(x) for x in cell.split("."))
            expected = "/".join(row[3].get((form, sub), ["-"]))
            mismatches.append("%s %s class %d gives %s, the source %s" % (
                language, row[0], row[2][0], miss, expected))
    return len(rows), mismatches


def write_notice(path, src, started):
    lines = [
        "This data folder holds dictionaries and inflection tables derived at build",
        "time from the Debian package %s, version %s," % (source.PACKAGE, src.version),
        "by the converter in tools/opendata of this project.",
        "",
        "The derived files (ESGEN.*, SEGEN.*, English.VER, Spanish.VER and their",
        ".MOD files, where they hold imported material) are licensed under the",
        "GNU General Public License, version 2 only (%s), as the package is." % src.license_name(),
        "Whoever redistributes them must offer their source: the package and",
        "the converter.",
        "",
        "Copyright of the package's data:",
    ]
    lines += ["  " + h for h in src.holders]
    lines += ["", "The full text of the licence is in /usr/share/common-licenses/GPL-2",
              "on Debian systems; it follows.", ""]
    text = "\n".join(lines) + "\n"
    licence = "/usr/share/common-licenses/GPL-2"
    if os.path.exists(licence):
        with open(licence, encoding="utf-8", errors="replace") as f:
            text += "\n" + f.read()
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def core_language(args, language):
    """The core alone: its paradigms, no lemmas of the source."""
    with open(os.path.join(args.core_dir, language + ".paradigms"), encoding="utf-8") as f:
        text = f.read()
    return {}, text, {}, {"classes": len(paradigms.read_classes(text))}, []


def command_run(args, use_source):
    started = time.time()
    src = source.Source(args.data_dir, args.doc_dir, args.lt_print)
    if use_source:
        try:
            src.check()
        except source.Refused as refused:
            # The package changed since the build was configured: the core
            # alone, as a configure would choose now.
            print("opendata: the source is refused: %s; writing the core alone" % refused,
                  file=sys.stderr)
            if not args.core_dir:
                return 3
            use_source = False
    os.makedirs(args.out, exist_ok=True)
    os.makedirs(args.work, exist_ok=True)
    by_language = {}
    ranked = {name: [] for name in DIRECTIONS}
    if not use_source:
        for language in LANGUAGES:
            by_language[language] = core_language(args, language)
    else:
        with concurrent.futures.ProcessPoolExecutor(max_workers=4) as pool:
            language_futures = [pool.submit(language_job, args, l) for l in LANGUAGES]
            pair_futures = [pool.submit(pairs_job, args, d) for d in DIRECTIONS]
            for future in language_futures:
                language, lemmas, text, chosen, statistics, left = future.result()
                by_language[language] = (lemmas, text, chosen, statistics, left)
            ranked = dict(future.result() for future in pair_futures)

    report = Report()
    out = {}
    for language in LANGUAGES:
        lemmas, text, chosen, statistics, left = by_language[language]
        with open(os.path.join(args.out, language + ".paradigms"), "w", encoding="utf-8",
                  newline="\n") as f:
            f.write(text)

    cores = {}
    for name in DIRECTIONS:
        path = os.path.join(args.core_entries, name + ".tsv")
        text = ""
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                text = f.read()
        cores[name] = entries.CoreSource(text)

    written = {}
    counts = {}
    for name, (source_language, _, _) in DIRECTIONS.items():
        lemmas, _, chosen, _, _ = by_language[source_language]
        target_lemmas = by_language[DIRECTIONS[name][1]][0]
        written[name], counts[name] = build_direction(name, ranked[name], lemmas, chosen,
                                                      cores[name], report, target_lemmas)

    # Each dictionary is the other direction's target lexicon.
    headwords = {}
    for name in DIRECTIONS:
        keys = {(entries.key_form(h), c) for h, c, _ in cores[name].entries}
        keys |= {(entries.key_form(line[0]), entries.pos_code(line[1]))
                 for line, _, _ in written[name]}
        headwords[name] = keys
    closure = {}
    for name in DIRECTIONS:
        other = "SEGEN" if name == "ESGEN" else "ESGEN"
        missing = []
        for line, target_code, target_lemma in written[name]:
            head = head_of(line[3])
            if (entries.key_form(head), target_code) not in headwords[other]:
                missing.append("%s: %s -> %s (%s)" % (name, line[0], line[3], line[1]))
        closure[name] = missing

    # The regeneration check and the full-form index, through the final
    # tables of each language.
    def finish_direction(name):
        language = DIRECTIONS[name][0]
        lemmas, text, chosen, statistics, left = by_language[language]
        folder = os.path.join(args.work, language + "-final")
        error = classes.write_tables(classes.Tools(args.mkmorph, args.host), text, folder,
                                     language)
        if error:
            raise RuntimeError(error)
        rows = [(lemmas[key].lemma, paradigms.POS_CODES[key[1]], [number], lemmas[key].cells)
                for key, number in sorted(chosen.items())]
        items = sorted({(h, c, n) for h, c, n in cores[name].entries if n not in (0, 255)} |
                       {(line[0], entries.pos_code(line[1]), line[2])
                        for line, _, _ in written[name] if line[2] != 0})
        # The check, the core's check and the full-form index side by side.
        with concurrent.futures.ThreadPoolExecutor(max_workers=3) as side:
            matched = side.submit(classes.run_match, classes.Tools(args.mkmorph, args.host),
                                  folder, language, rows)
            core_checked = side.submit(check_core, args, language, folder, lemmas,
                                       core_paradigms[language], cores[name], report)
            formed = side.submit(run_forms, args, language, folder, items)
            answers = matched.result()
            core_rows, core_found = core_checked.result()
            form_lines = formed.result()
        forms_checked = sum(len(r[3]) for r in rows)
        found = []
        for row, (matching, miss) in zip(rows, answers):
            if not matching:
                found.append("%s %s class %d gives %s" % (language, row[0], row[2][0], miss))
        form_lines = sorted(set(form_lines) - set(cores[name].forms))
        abbreviations = sorted(set(cores[name].abbreviations) |
                               {entries.key_form(line[0]) for line, _, _ in written[name]
                                if line[0].endswith(".")} |
                               {entries.key_form(h) for h, _, _ in cores[name].entries
                                if h.endswith(".")})
        abbreviation_text = "|".join(abbreviations)
        while len(abbreviation_text) > 2999:
            abbreviations.pop()
            abbreviation_text = "|".join(abbreviations)
        lines = list(cores[name].options)
        if abbreviation_text:
            lines.append("%abbreviations\t" + abbreviation_text)
        lines += cores[name].lines
        lines += ["\t".join([line[0], line[1], str(line[2]), line[3], "0", line[4]] +
                            (["", line[5]] if line[5] else []))
                  for line, _, _ in written[name]]
        lines += cores[name].forms + form_lines
        with open(os.path.join(args.out, name + ".tsv"), "w", encoding="utf-8",
                  newline="\n") as f:
            f.write("\n".join(lines) + "\n")
        return (name, language, found, core_found, (len(rows), forms_checked, core_rows),
                (len(cores[name].lines), len(written[name]), len(form_lines),
                 len({l.split("\t")[1] for l in form_lines}), len(abbreviations)))

    core_paradigms = {}
    for language in LANGUAGES:
        with open(os.path.join(args.core_dir, language + ".paradigms"), encoding="utf-8") as f:
            core_paradigms[language] = f.read()
    mismatches = []
    core_mismatches = []
    checked = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        for name, language, found, core_found, check, summary in pool.map(finish_direction,
                                                                           DIRECTIONS):
            mismatches += found
            core_mismatches += core_found
            checked[language] = check
            out[name] = summary

    notice = os.path.join(args.out, "NOTICE")
    if use_source:
        write_notice(notice, src, started)
    elif os.path.exists(notice):
        os.remove(notice)

    # The report.
    r = ["Open-data import of %s %s" % (source.PACKAGE, src.version) if use_source else
         "The core alone (no open data)", ""]
    for language in LANGUAGES:
        lemmas, text, chosen, statistics, left = by_language[language]
        r.append("%s paradigms: %s" % (language, ", ".join(
            "%s %s" % (k, v) for k, v in statistics.items())))
        n, forms_checked, core_rows = checked[language]
        if not use_source:
            continue
        r.append("%s regeneration check: %d lemmas, %d cells, %d core entries" % (
            language, n, forms_checked, core_rows))
    r.append("")
    for name in DIRECTIONS:
        core_lines, imported, form_lines, form_keys, abbreviations = out[name]
        r.append("%s entries: %d core + %d imported = %d; %d full-form lines, %d form keys, "
                 "%d abbreviations" % (name, core_lines, imported, core_lines + imported,
                                       form_lines, form_keys, abbreviations))
        r.append("%s pairs: %s" % (name, ", ".join("%s %d" % kv for kv in counts[name].items())))
        r.append("%s translations whose head is no headword of the other direction: %d" % (
            name, len(closure[name])))
    r.append("")
    r.append("Regeneration mismatches no override explains: %d" % len(mismatches))
    r += ["  " + m for m in mismatches]
    r.append("Core entries whose forms differ from the source's (the core's win): %d" %
             len(core_mismatches))
    r += ["  " + m for m in core_mismatches]
    r.append("")
    r.append("Lemmas left out:")
    for language in LANGUAGES:
        r += ["  " + line for line in sorted(by_language[language][4])]
    r += ["  " + line for line in sorted(set(report.lines))]
    r.append("")
    r.append("Translations whose head is no headword of the other direction:")
    for name in DIRECTIONS:
        r += ["  " + line for line in closure[name]]
    with open(os.path.join(args.out, "report.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(r) + "\n")
    with open(os.path.join(args.out, "import.seconds"), "w") as f:
        f.write("%.1f\n" % (time.time() - started))
    if core_mismatches:
        print("opendata: %d core entries give forms other than the source's and no override "
              "explains them (see %s)%s" % (len(core_mismatches),
                                            os.path.join(args.out, "report.txt"),
                                            "" if args.strict_core else "; the core's stand"),
              file=sys.stderr)
        for m in core_mismatches[:10]:
            print("  " + m, file=sys.stderr)
        if args.strict_core:
            mismatches += core_mismatches
    if mismatches:
        print("opendata: %d forms differ from the source and no override explains them "
              "(see %s):" % (len(mismatches), os.path.join(args.out, "report.txt")),
              file=sys.stderr)
        for m in mismatches[:20]:
            print("  " + m, file=sys.stderr)
        return 1
    return 0


def command_finish(args):
    """Appends the sizes of the built folder to the report and writes it
    beside the folder as BUILD-REPORT.txt."""
    lines = []
    with open(os.path.join(args.out, "report.txt"), encoding="utf-8") as f:
        report = f.read().split("\n")
    seconds = ""
    path = os.path.join(args.out, "import.seconds")
    if os.path.exists(path):
        with open(path) as f:
            seconds = f.read().strip()
    summary_end = report.index("Lemmas left out:") if "Lemmas left out:" in report else len(report)
    lines += report[:summary_end]
    for language in LANGUAGES:
        ver = os.path.join(args.data, language + ".VER")
        if os.path.exists(ver):
            lines.append("%s string pool: %d of %d bytes" % (language, classes.pool_bytes(ver),
                                                             4096))
    lines.append("")
    lines.append("Files of %s:" % args.data)
    total = 0
    for name in sorted(os.listdir(args.data)):
        size = os.path.getsize(os.path.join(args.data, name))
        total += size
        lines.append("  %-16s %9d bytes" % (name, size))
    lines.append("  %-16s %9d bytes" % ("(total)", total))
    if args.started:
        with open(args.started) as f:
            start = float(f.read().strip())
        lines.append("")
        lines.append("Import %s s; whole data build %.1f s" % (seconds, time.time() - start))
    lines.append("")
    lines += report[summary_end:]
    with open(args.report, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    return 0


def main(argv):
    parser = argparse.ArgumentParser(description="The open-data import of the data set.")
    parser.add_argument("command", choices=("check", "run", "core", "finish", "stamp"))
    parser.add_argument("--data-dir", default=source.DEFAULT_DATA)
    parser.add_argument("--doc-dir", default=source.DEFAULT_DOC)
    parser.add_argument("--lt-print", default=shutil.which("lt-print"))
    parser.add_argument("--lt-proc", default=shutil.which("lt-proc"))
    parser.add_argument("--mkmorph")
    parser.add_argument("--host")
    parser.add_argument("--core-dir", help="the folder of the core paradigm sources")
    parser.add_argument("--core-entries", help="the folder of the core entry sources")
    parser.add_argument("--registry")
    parser.add_argument("--overrides")
    parser.add_argument("--strict-core", action="store_true",
                        help="also fail when a core entry's forms differ from the source's")
    parser.add_argument("--out")
    parser.add_argument("--work")
    parser.add_argument("--data", help="finish: the built data folder")
    parser.add_argument("--report", help="finish: the report to write")
    parser.add_argument("--started", help="the file holding the build's start time")
    args = parser.parse_args(argv)
    if args.command == "stamp":
        with open(args.started, "w") as f:
            f.write("%f\n" % time.time())
        return 0
    if args.command == "check":
        src = source.Source(args.data_dir, args.doc_dir, args.lt_print)
        try:
            src.check()
        except source.Refused as refused:
            print("the open data is not used: %s" % refused)
            return 3
        print("%s %s" % (source.PACKAGE, src.version))
        return 0
    if args.command in ("run", "core"):
        return command_run(args, args.command == "run")
    return command_finish(args)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
