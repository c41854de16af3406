#!/usr/bin/env python3
"""Writes the right-to-left text tables of app/ui from Unicode's character data
(Python's unicodedata): the Arabic letter forms and the Hebrew presentation
forms. Run it again to remake them; do not edit its output by hand.

    python3 tools/textforms/make_tables.py app/ui
"""
import sys
import unicodedata as u

# The letters of the Arabic table, in order.
ARABIC = (list(range(0x0621, 0x063B)) + list(range(0x0641, 0x064B)) +
          [0x064B] + list(range(0x064E, 0x0653)) +
          [0x0671, 0x0679, 0x067A, 0x067B, 0x067E, 0x067F, 0x0680, 0x0683, 0x0684, 0x0686, 0x0687,
           0x0688, 0x068C, 0x068D, 0x068E, 0x0691, 0x0698, 0x06A4, 0x06A6, 0x06A9, 0x06AD, 0x06AF,
           0x06B1, 0x06B3, 0x06BA, 0x06BB, 0x06BE, 0x06C0, 0x06C1] + list(range(0x06C5, 0x06CA)) +
          [0x06CB, 0x06CC, 0x06D0, 0x06D2, 0x06D3])
LIGATURES = [0xFEF5, 0xFEF7, 0xFEF9, 0xFEFB]
# Letters that join only to the letter before them: final form as medial,
# isolated as initial.
RIGHT_JOINING = {0x0622, 0x0623, 0x0624, 0x0625, 0x0627, 0x062F, 0x0630, 0x0631, 0x0632, 0x0648}


def presentation_forms():
    forms = {}
    # Forms-B first: where a letter has forms in both blocks, B's are taken.
    for cp in list(range(0xFE70, 0xFF00)) + list(range(0xFB50, 0xFE00)):
        d = u.decomposition(chr(cp))
        if not d.startswith('<'):
            continue
        tag, rest = d.split(' ', 1)
        parts = rest.split()
        if len(parts) != 1:
            continue
        forms.setdefault(int(parts[0], 16), {}).setdefault(tag[1:-1], cp)
    return forms


def arabic_rows():
    forms = presentation_forms()
    rows = []
    for letter in ARABIC:
        f = forms.get(letter, {})
        iso, fin, ini, med = (f.get('isolated', 0), f.get('final', 0), f.get('initial', 0),
                              f.get('medial', 0))
        if letter == 0x0621:
            fin = ini = med = iso
        elif letter in RIGHT_JOINING:
            med, ini = fin, iso
        elif letter == 0x0649:
            med, ini = fin, 0
        rows.append((letter, iso, fin, med, ini))
    for lig in LIGATURES:
        final = lig + 1  # the final form follows the isolated one
        rows.append((lig, lig, final, final, lig))
    assert len(rows) == 85, len(rows)
    return rows


def hebrew_pairs():
    """(letter, points, form) of every canonical presentation form and the
    alef-lamed ligature."""
    out = []
    for cp in range(0xFB1D, 0xFB4F):
        d = u.decomposition(chr(cp))
        if not d or d.startswith('<'):
            continue
        seq = [int(x, 16) for x in d.split()]
        # Forms that decompose into another form expand fully.
        while seq[0] >= 0xFB1D:
            seq = [int(x, 16) for x in u.decomposition(chr(seq[0])).split()] + seq[1:]
        out.append((seq[0], tuple(seq[1:]), cp))
    out.append((0x05D0, (0x05DC,), 0xFB4F))
    return out


def main(folder):
    rows = arabic_rows()
    with open(f'{folder}/ArabicForms.def', 'w', encoding='ascii') as f:
        f.write('// Made by tools/textforms/make_tables.py from Unicode\'s character data; not to be edited.\n')
        f.write('//           letter  isolated final   medial  initial\n')
        for r in rows:
            f.write('ARABIC_FORM(' + ', '.join(f'0x{v:04X}' for v in r) + ')\n')
    pairs = hebrew_pairs()
    # Composition: per letter in ascending order; shin's list dot, sin dot,
    # dagesh with either dot, dagesh alone, so that the longer sequence wins.
    order = {0x05C1: 0, 0x05C2: 1}
    def key(p):
        letter, points, _ = p
        if letter == 0x05E9:
            return (letter, {(0x05C1,): 0, (0x05C2,): 1, (0x05BC, 0x05C1): 2, (0x05BC, 0x05C2): 3,
                             (0x05BC,): 4}[points])
        return (letter, -len(points), points)
    pairs.sort(key=key)
    letters = sorted({p[0] for p in pairs})
    assert len(letters) == 23, len(letters)
    with open(f'{folder}/HebrewForms.def', 'w', encoding='ascii') as f:
        f.write('// Made by tools/textforms/make_tables.py from Unicode\'s character data; not to be edited.\n')
        f.write('//            letter  point 1 point 2 form\n')
        for letter, points, form in pairs:
            p1 = points[0]
            p2 = points[1] if len(points) > 1 else 0
            f.write(f'HEBREW_FORM(0x{letter:04X}, 0x{p1:04X}, 0x{p2:04X}, 0x{form:04X})\n')


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'app/ui')
