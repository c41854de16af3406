"""Tests of tools/opendata: the cell numbering, the induced classes as the
engine regenerates them, the stream parsing of lt-proc, the translation
texts, the override list and the refusal of an unknown source.

    ImporterTest.py MKMORPH HOST
"""

import gzip
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "opendata"))

import cells       # noqa: E402
import classes     # noqa: E402
import entries     # noqa: E402
import importer    # noqa: E402
import pairs       # noqa: E402
import paradigms   # noqa: E402
import source      # noqa: E402

MKMORPH = HOST = None

SPANISH_HEAD = """language Spanish
names Verb Participles|Present|Preterite|Imperfect|Future|Conditional|Subjunctive|Past subjunctive|Imperative|Subjunctive -se
names Noun Forms|Diminutive
paradigm Unknown 1
paradigm Verb 1
features 1:32
form 2
step ar$ ; o ; as ; a ; amos ; áis ; an
"""


def spanish_paths(lemma, forms):
    """Generator paths of a verb: {tags: surface}."""
    return [("%s<vblex>%s" % (lemma, tags), surface) for tags, surface in forms.items()]


class Report:
    def __init__(self):
        self.left = []

    def left_out(self, language, key, why):
        self.left.append((key, why))


class CellTest(unittest.TestCase):
    def test_spanish_verb_cells_follow_the_tables(self):
        lemmas = cells.collect(spanish_paths("pensar", {
            "<ger>": "pensando", "<pp><f><pl>": "pensadas", "<inf>": "pensar",
            "<pri><p1><sg>": "pienso", "<pri><p2><pl>": "pensáis", "<prs><p2><sg>": "pienses",
            "<imp><p2><sg>": "piensa", "<imp><p3><pl>": "piensen"}), "Spanish")
        got = lemmas[("pensar", "verb")].cells
        self.assertEqual(got[(1, 1)], ["pensando"])
        self.assertEqual(got[(1, 5)], ["pensadas"])
        self.assertEqual(got[(1, 6)], ["pensar"])
        self.assertEqual(got[(2, 1)], ["pienso"])
        self.assertEqual(got[(2, 5)], ["pensáis"])
        self.assertEqual(got[(9, 2)], ["piensa"])
        self.assertEqual(got[(9, 6)], ["piensen"])
        # The negated tú form is the subjunctive's, made here.
        self.assertEqual(got[(9, 1)], ["pienses"])
        self.assertNotIn((9, 1), lemmas[("pensar", "verb")].source_cells())

    def test_gender_and_number_tags_give_every_cell(self):
        lemmas = cells.collect([("crisis<n><f><sp>", "crisis"), ("estudiante<n><mf><sg>",
                                                                  "estudiante")], "Spanish")
        self.assertEqual(sorted(lemmas[("crisis", "noun")].cells), [(1, 2), (1, 4)])
        self.assertEqual(sorted(lemmas[("estudiante", "noun")].cells), [(1, 1), (1, 2)])

    def test_english_takes_the_us_base_and_makes_the_possessives(self):
        lemmas = cells.collect([("colour<n><sg>", "color"), ("colour<n><pl>", "colors"),
                                ("child<n><sg>", "child"), ("child<n><pl>", "children")],
                               "English")
        colour = lemmas[("colour", "noun")]
        self.assertEqual(colour.lemma, "color")
        self.assertEqual(colour.cells[(1, 3)], ["color's"])
        self.assertEqual(colour.cells[(1, 4)], ["colors'"])
        self.assertEqual(lemmas[("child", "noun")].cells[(1, 4)], ["children's"])

    def test_clitic_and_multiword_paths_are_not_cells(self):
        self.assertIn("<enc>", cells.SKIPPED)
        lemmas = cells.collect([("dar<vblex><inf>", "dar"), ("echar de menos<vblex><inf>",
                                                            "echar de menos")], "Spanish")
        self.assertEqual(list(lemmas), [("dar", "verb")])


class InducedClassTest(unittest.TestCase):
    """Induced classes written out, built by mkmorph and checked by the
    engine's own generation through the host."""

    def assign(self, verbs, head=SPANISH_HEAD):
        paths = []
        for lemma, forms in verbs.items():
            paths += spanish_paths(lemma, forms)
        lemmas = cells.collect(paths, "Spanish")
        report = Report()
        with tempfile.TemporaryDirectory() as work:
            text, chosen, statistics = classes.assign(classes.Tools(MKMORPH, HOST), "Spanish",
                                                      lemmas, head, set(), work, report)
        return text, chosen, statistics, report

    def test_a_core_class_is_taken_when_it_gives_every_form(self):
        _, chosen, statistics, _ = self.assign({"hablar": {"<pri><p1><sg>": "hablo",
                                                           "<pri><p2><pl>": "habláis"}})
        self.assertEqual(chosen, {("hablar", "verb"): 1})
        self.assertEqual(statistics["induced classes"], 0)

    def test_a_stem_change_is_factored_and_shared(self):
        forms = lambda stem, new: {"<pri><p1><sg>": new + "o", "<pri><p1><pl>": stem + "amos",
                                   "<pri><p3><pl>": new + "an"}
        text, chosen, statistics, report = self.assign({
            "cerrar": forms("cerr", "cierr"), "despertar": forms("despert", "despiert")})
        self.assertEqual(report.left, [])
        self.assertEqual(statistics["induced classes"], 1)
        self.assertEqual(chosen[("cerrar", "verb")], chosen[("despertar", "verb")])
        self.assertIn("step e,ar$ ; ie,o ; ; ; e,amos ; ; ie,an", text)

    def test_a_lemma_the_pool_cannot_hold_is_left_out(self):
        # A head whose pool is nearly full: one long text per paradigm.
        head = SPANISH_HEAD + "".join(
            "paradigm Verb %d\nform 2\nstep $ ; %s\n" % (n, ("%03d" % n) + "x" * 12)
            for n in range(2, 70)) + "".join(
            "paradigm Noun %d\nform 1\nstep $ ; %s\n" % (n, ("%03d" % n) + "y" * 12)
            for n in range(1, 185))
        verbs = {"abcd" + chr(97 + i) + "ir": {"<pri><p1><sg>": "q" * 14 + chr(97 + i)}
                 for i in range(20)}
        text, chosen, statistics, report = self.assign(verbs, head)
        self.assertLessEqual(statistics["pool bytes"], 4096)
        self.assertTrue(report.left)
        self.assertTrue(all(why == "its class does not fit the string pool"
                            for _, why in report.left))
        for key, _ in report.left:
            self.assertNotIn(key, chosen)


class PairTest(unittest.TestCase):
    def test_the_stream_keeps_escaped_characters(self):
        units = pairs._tokens("^AC\\/DC<np>/AC\\/DC<np><m>$ ^house<n>/casa<n><f>/cámara<n><f>$")
        self.assertEqual(units, [["AC/DC<np>", "AC/DC<np><m>"],
                                 ["house<n>", "casa<n><f>", "cámara<n><f>"]])
        self.assertEqual(pairs.escape("a/b^c"), "a\\/b\\^c")

    def test_translation_texts_mark_the_word_to_inflect(self):
        cases = [
            ("casa", ["n", "f"], "Spanish", "casa"),
            ("atraco# a mano armada", ["n", "m"], "Spanish", "atraco* a mano armada"),
            ("dirigente estudiantil", ["n", "mf"], "Spanish", "dirigente* estudiantil*"),
            ("camión de bomberos", ["n", "m"], "Spanish", "camión* de bomberos"),
            ("fire engine", ["n"], "English", "fire engine*"),
            ("Nueva York", ["np", "loc"], "Spanish", "Nueva York"),
            ("of course", ["adv"], "English", "of course"),
        ]
        for lemma, tags, language, expected in cases:
            self.assertEqual(entries.translation_text(lemma, tags, language), expected, lemma)

    def test_key_form_folds_accents_and_case(self):
        self.assertEqual(entries.key_form("núm."), "NUM.")
        self.assertEqual(entries.pos_code("Adj"), 4)
        self.assertEqual(entries.pos_code("NonGrammatical"), 17)


class OverrideTest(unittest.TestCase):
    def test_an_ending_override_fixes_every_lemma_it_names(self):
        lemmas = cells.collect(spanish_paths("contar", {"<pri><p2><pl>": "contais"}) +
                               spanish_paths("dar", {"<pri><p2><pl>": "dáis"}) +
                               spanish_paths("comer", {"<pri><p2><pl>": "coméis"}), "Spanish")
        changed = importer.apply_overrides("Spanish", lemmas, [
            ("Spanish", "verb", "*ar", (2, 5), "ais>áis"),
            ("Spanish", "verb", "dar", (2, 5), "dais"),
            ("Spanish", "verb", "comer", (2, 4), "-"),
            ("English", "verb", "*ar", (2, 5), "x")])
        self.assertEqual(lemmas[("contar", "verb")].cells[(2, 5)], ["contáis"])
        self.assertEqual(lemmas[("dar", "verb")].cells[(2, 5)], ["dais"])
        self.assertEqual(lemmas[("comer", "verb")].cells[(2, 5)], ["coméis"])
        # comer has no cell 2.4 to drop; the English line names no Spanish word.
        self.assertEqual(changed, 2)

    def test_the_committed_list_reads(self):
        overrides = importer.read_overrides(os.path.join(ROOT, "tools", "opendata",
                                                         "overrides.tsv"))
        self.assertTrue(overrides)
        for language, pos, lemma, cell, text in overrides:
            self.assertIn(language, ("English", "Spanish"))
            self.assertIn(pos, ("verb", "noun", "adj"))


class SourceTest(unittest.TestCase):
    def make_source(self, folder, version, binaries=source.BINARIES.values()):
        data = os.path.join(folder, "data")
        doc = os.path.join(folder, "doc")
        os.makedirs(data)
        os.makedirs(doc)
        for name in binaries:
            open(os.path.join(data, name), "wb").close()
        with gzip.open(os.path.join(doc, "changelog.Debian.gz"), "wt") as f:
            f.write("apertium-eng-spa (%s) unstable; urgency=medium\n" % version)
        with open(os.path.join(doc, "copyright"), "w") as f:
            f.write("Files: *\nCopyright: 2008, Someone\n           2009, Another\n"
                    "License: GPL-2\n")
        return source.Source(data, doc, sys.executable)

    def test_the_known_version_is_taken_with_its_holders(self):
        with tempfile.TemporaryDirectory() as folder:
            src = self.make_source(folder, source.KNOWN_VERSIONS[0])
            src.check()
            self.assertEqual(src.holders, ["2008, Someone", "2009, Another"])
            self.assertEqual(src.license_name(), "GPL-2")

    def test_another_version_or_missing_files_are_refused(self):
        with tempfile.TemporaryDirectory() as folder:
            with self.assertRaisesRegex(source.Refused, "not a version this importer knows"):
                self.make_source(folder, "0.9.0-1").check()
        with tempfile.TemporaryDirectory() as folder:
            names = list(source.BINARIES.values())[1:]
            with self.assertRaisesRegex(source.Refused, "lacks eng-spa.autobil.bin"):
                self.make_source(folder, source.KNOWN_VERSIONS[0], names).check()

    def test_a_refused_source_gives_the_core_alone(self):
        with tempfile.TemporaryDirectory() as folder:
            src = self.make_source(folder, "0.9.0-1")
            out = os.path.join(folder, "out")
            core = os.path.join(folder, "core")
            os.makedirs(core)
            with open(os.path.join(core, "ESGEN.tsv"), "w") as f:
                f.write("%abbreviations\tDR.\nhouse\tNoun\t1\tcasa\t0\t+Feminine\n")
            for language in ("English", "Spanish"):
                with open(os.path.join(core, language + ".paradigms"), "w") as f:
                    f.write("language %s\nnames Noun Forms\nparadigm Unknown 1\n"
                            "paradigm Noun 1\nform 1\nstep $ ; ; s\n" % language)
            code = importer.main(["run", "--data-dir", src.data_dir, "--doc-dir", src.doc_dir,
                                  "--lt-print", sys.executable, "--mkmorph", MKMORPH,
                                  "--host", HOST, "--core-dir", core, "--core-entries", core,
                                  "--out", out, "--work", os.path.join(folder, "work")])
            self.assertEqual(code, 0)
            self.assertFalse(os.path.exists(os.path.join(out, "NOTICE")))
            with open(os.path.join(out, "ESGEN.tsv"), encoding="utf-8") as f:
                lines = f.read().splitlines()
            self.assertEqual(lines, ["%abbreviations\tDR.", "house\tNoun\t1\tcasa\t0\t+Feminine",
                                     "%form\thouses\thouse\t1\t2"])

    def test_the_importer_refuses_with_a_message_and_writes_nothing(self):
        with tempfile.TemporaryDirectory() as folder:
            src = self.make_source(folder, "0.9.0-1")
            out = os.path.join(folder, "out")
            code = importer.main(["run", "--data-dir", src.data_dir, "--doc-dir", src.doc_dir,
                                  "--lt-print", sys.executable, "--out", out,
                                  "--work", os.path.join(folder, "work")])
            self.assertEqual(code, 3)
            self.assertFalse(os.path.exists(out))


if __name__ == "__main__":
    MKMORPH, HOST = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=1)
