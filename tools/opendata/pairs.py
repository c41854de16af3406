"""Translation pairs of a bilingual dictionary, in the default order.

The bilingual transducer maps "lemma<tags>" of one language to those of
the other. Its own path order is not the order of preference: that is
the order in which lt-proc -b lists the translations of a source
analysis, so every distinct source is run through it once.
"""

import subprocess

import cells

_ESCAPED = "^$/<>@[]\\{}*"


def escape(text):
    """A lemma as the stream format of lt-proc wants it."""
    return "".join("\\" + c if c in _ESCAPED else c for c in text)


def _tokens(stream):
    """The ^...$ units of lt-proc output, each as its list of readings."""
    units = []
    i = 0
    n = len(stream)
    while i < n:
        if stream[i] == "\\":
            i += 2
            continue
        if stream[i] != "^":
            i += 1
            continue
        i += 1
        parts = [[]]
        while i < n and stream[i] != "$":
            c = stream[i]
            if c == "\\" and i + 1 < n:
                parts[-1].append(stream[i + 1])
                i += 2
                continue
            if c == "/":
                parts.append([])
            else:
                parts[-1].append(c)
            i += 1
        i += 1
        units.append(["".join(p) for p in parts])
    return units


class Pair:
    def __init__(self, source, target, rank):
        self.source = source          # "lemma<tags>" as the dictionary has it
        self.target = target
        self.rank = rank
        self.source_lemma, self.source_tags = cells.split_analysis(source)
        self.target_lemma, self.target_tags = cells.split_analysis(target)


def rank(lt_proc, binary, paths):
    """The pairs of the paths, each source's translations in default
    order (the pairs lt-proc does not list stay behind, in path order)."""
    by_source = {}
    for source, target in paths:
        by_source.setdefault(source, [])
        if target not in by_source[source]:
            by_source[source].append(target)
    sources = list(by_source)
    stream = "".join("^%s$\n" % _stream_analysis(s) for s in sources)
    result = subprocess.run([lt_proc, "-b", binary], input=stream.encode("utf-8"),
                            capture_output=True, check=True)
    units = _tokens(result.stdout.decode("utf-8"))
    pairs = []
    for index, source in enumerate(sources):
        targets = by_source[source]
        order = []
        if index < len(units) and len(units) == len(sources):
            order = [t for t in units[index][1:] if t in targets]
        ranked = order + [t for t in targets if t not in order]
        for r, target in enumerate(ranked):
            pairs.append(Pair(source, target, r))
    return pairs


def _stream_analysis(analysis):
    lemma, tags = cells.split_analysis(analysis)
    return escape(lemma) + "".join("<%s>" % t for t in tags)
