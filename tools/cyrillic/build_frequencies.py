#!/usr/bin/env python3
"""Counts the letter pairs of the Russian, Ukrainian and Belarusian prose in
corpus/ and writes the table the Cyrillic code-page guess scores text with.
Run by hand after changing the corpus:
    tools/cyrillic/build_frequencies.py > data/cyrillic-letters.txt
"""
import pathlib
import sys

# Symbol 0 is anything that is not a letter; the Cyrillic letters follow in
# this order, lower case; Latin letters share the last symbol.
LETTERS = "абвгґдеєёжзиіїйклмнопрстуўфхцчшщъыьэюя"
LATIN = len(LETTERS) + 1
SYMBOLS = LATIN + 1


def symbol(ch):
    low = ch.lower()
    index = LETTERS.find(low)
    if index >= 0:
        return index + 1
    if low.isascii() and low.isalpha():
        return LATIN
    return 0


def main():
    corpus = pathlib.Path(__file__).resolve().parent / "corpus"
    counts = [[0] * SYMBOLS for _ in range(SYMBOLS)]
    for path in sorted(corpus.glob("*.txt")):
        for line in path.read_text(encoding="utf-8").splitlines():
            prev = 0
            for ch in line + "\n":
                cur = symbol(ch)
                # Runs of non-letters count once: spacing is not language.
                if not (prev == 0 and cur == 0):
                    counts[prev][cur] += 1
                prev = cur
    out = sys.stdout
    out.write("# Letter pairs of Russian, Ukrainian and Belarusian prose, counted by\n")
    out.write("# tools/cyrillic/build_frequencies.py from tools/cyrillic/corpus.\n")
    out.write("# Row: the first symbol, column: the next. Symbol 0 is any non-letter,\n")
    out.write("# then the letters below (lower case), then any Latin letter.\n")
    out.write("letters " + LETTERS + "\n")
    for row in counts:
        out.write(" ".join(str(n) for n in row) + "\n")


if __name__ == "__main__":
    main()
