"""Reading the text dump of a compiled transducer (lt-print -H).

The dump is in AT&T form: lines "from to input output weight" for arcs and
"state weight" for final states; "--" separates the sections. The largest
section holds the dictionary proper; the others are the small
regular-expression sections (numbers, punctuation), which are left out.
"""

import subprocess

EPSILON = "@0@"
_SPECIAL = {"@_SPACE_@": " ", "@_TAB_@": "\t", "@_COLON_@": ":"}


def symbol(text):
    """The text an arc symbol stands for ("" for the empty symbol)."""
    if text == EPSILON:
        return ""
    return _SPECIAL.get(text, text)


def dump(lt_print, binary):
    """The dump of a binary, as text lines of its largest section."""
    result = subprocess.run([lt_print, "-H", binary], check=True, capture_output=True)
    sections = result.stdout.decode("utf-8").split("\n--\n")
    return max(sections, key=len).splitlines()


def read(lines):
    """The arcs of every state (a list per state) and the final states."""
    arcs = {}
    finals = set()
    for line in lines:
        fields = line.split("\t")
        if len(fields) >= 4:
            source = int(fields[0])
            arcs.setdefault(source, []).append(
                (int(fields[1]), symbol(fields[2]), symbol(fields[3])))
        elif fields and fields[0]:
            finals.add(int(fields[0]))
    return arcs, finals


def paths(arcs, finals, skip=lambda input_symbol: False):
    """Yields (input, output) of every path from state 0 to a final state.

    A path that comes back to a state it passed is cut there (loops only
    stand for the open sections of a dictionary), and an arc whose input
    symbol the skip test accepts is not followed. The order is that of the
    dump, so the result is the same on every run.
    """
    # Depth-first, one arc iterator per state on the path.
    inp = []
    out = []
    on_path = {0}
    states = [0]
    iterators = [iter(arcs.get(0, ()))]
    if 0 in finals:
        yield "", ""
    while iterators:
        for target, a, b in iterators[-1]:
            if target in on_path or skip(a):
                continue
            inp.append(a)
            out.append(b)
            if target in finals:
                yield "".join(inp), "".join(out)
            on_path.add(target)
            states.append(target)
            iterators.append(iter(arcs.get(target, ())))
            break
        else:
            iterators.pop()
            on_path.discard(states.pop())
            if inp:
                inp.pop()
                out.pop()
