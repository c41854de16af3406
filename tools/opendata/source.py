"""The open-data source: Debian's apertium-eng-spa package, recognised by
its version and its files before anything is read from it."""

import gzip
import os
import re
import subprocess

PACKAGE = "apertium-eng-spa"
# The package versions whose dictionaries this importer knows. Another
# version may tag or lay out its transducers otherwise; it is refused, not
# guessed at.
KNOWN_VERSIONS = ("0.8.1-2",)
# The only binaries read: the two bilingual dictionaries and the
# generators of Spanish and of US English. The others (lexical selection,
# transfer, genitive) exhaust memory when dumped and hold nothing the data
# set needs.
BINARIES = {
    "bil_en_es": "eng-spa.autobil.bin",
    "bil_es_en": "spa-eng.autobil.bin",
    "gen_es": "eng-spa.autogen.bin",
    "gen_en": "spa-eng_US.autogen.bin",
}
DEFAULT_DATA = "/usr/share/apertium/" + PACKAGE
DEFAULT_DOC = "/usr/share/doc/" + PACKAGE


class Refused(Exception):
    """The source is not one this importer knows."""


class Source:
    def __init__(self, data_dir, doc_dir, lt_print):
        self.data_dir = data_dir
        self.doc_dir = doc_dir
        self.lt_print = lt_print
        self.version = None
        self.holders = []

    def path(self, name):
        return os.path.join(self.data_dir, BINARIES[name])

    def check(self):
        """Raises Refused with a message that says what is wrong."""
        if not self.lt_print or not os.access(self.lt_print, os.X_OK):
            raise Refused("lt-print (package lttoolbox) is not installed")
        missing = [b for b in BINARIES.values()
                   if not os.path.isfile(os.path.join(self.data_dir, b))]
        if missing:
            raise Refused("%s lacks %s" % (self.data_dir, ", ".join(missing)))
        self.version = self._version()
        if self.version not in KNOWN_VERSIONS:
            raise Refused("%s %s is not a version this importer knows (%s)" % (
                PACKAGE, self.version or "(of unknown version)", ", ".join(KNOWN_VERSIONS)))
        self.holders = self._holders()
        if not self.holders:
            raise Refused("%s/copyright names no copyright holders" % self.doc_dir)

    def _version(self):
        changelog = os.path.join(self.doc_dir, "changelog.Debian.gz")
        try:
            with gzip.open(changelog, "rt", encoding="utf-8") as f:
                first = f.readline()
            match = re.match(r"^%s \(([^)]+)\)" % re.escape(PACKAGE), first)
            if match:
                return match.group(1)
        except OSError:
            pass
        try:
            result = subprocess.run(["dpkg-query", "-W", "-f", "${Version}", PACKAGE],
                                    capture_output=True, text=True)
            return result.stdout.strip() or None
        except OSError:
            return None

    def _holders(self):
        holders = []
        try:
            with open(os.path.join(self.doc_dir, "copyright"), encoding="utf-8") as f:
                text = f.read()
        except OSError:
            return holders
        # The first files paragraph holds the data's own holders.
        for paragraph in text.split("\n\n"):
            if not paragraph.startswith("Files:"):
                continue
            collecting = False
            for line in paragraph.splitlines():
                if line.startswith("Copyright:"):
                    collecting = True
                    holders.append(line[len("Copyright:"):].strip())
                elif collecting and line.startswith(" "):
                    holders.append(line.strip())
                else:
                    collecting = False
            if holders:
                break
        return holders

    def license_name(self):
        try:
            with open(os.path.join(self.doc_dir, "copyright"), encoding="utf-8") as f:
                for line in f:
                    if line.startswith("License:"):
                        return line[len("License:"):].strip()
        except OSError:
            pass
        return "GPL-2"
