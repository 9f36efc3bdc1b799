#!/usr/bin/env python3
"""Builds the directories' category vocabularies from the WordNet 3.0 noun
hierarchy (Debian package wordnet-base) and writes them as C++ tables.

    make_categories.py [--wordnet DIR] [--out DIR] [--check]

--check regenerates into memory and fails when a committed file differs.

* 555-1212 business categories: the words of the synsets below goods, trades,
  shops and services, goods in upper case and the rest capitalised, in
  alphabetical order whatever the case.
* MallPark: "(GROUP) Subcategory", a shopping group and a word below it.
* Yahoo: category paths "Top/Level/Leaf", words joined by underscores. Every
  noun synset falls under the top category of its nearest listed ancestor
  (or of its lexicographer file), the path runs from that ancestor down.
  Each button's sub-list holds paths of its own top category and paths of
  other top categories, as many as the table below asks for; no path appears
  twice in all ten.
"""
import argparse
import os
import re
import sys

WORDNET = "/usr/share/wordnet"

# Yahoo sub-lists: (name, top category, entries, entries kept, bound).
YAHOO_LISTS = [
    ("Entertainment", "Entertainment", 2335, 1647, 2341),
    ("Art", "Arts", 1593, 1071, 1599),
    ("Recreation", "Recreation", 9671, 2236, 9677),
    ("News", "News_and_Media", 9664, 228, 9668),
    ("Health", "Health", 9626, 979, 9632),
    ("Government", "Government", 9577, 447, 9683),
    ("Education", "Education", 9494, 185, 9500),
    ("Computer", "Computers_and_Internet", 9477, 1487, 9483),
    ("Business", "Business_and_Economy", 9470, 7757, 9476),
    ("Reference", "Reference", 9683, 103, 9689),
]

# The synsets (lemma, sense number) whose hyponyms make each top category.
YAHOO_ROOTS = {
    "Arts": [("art", 1), ("artist", 1), ("architecture", 1), ("literary_composition", 1), ("painting", 1),
             ("sculpture", 1), ("architect", 1), ("writer", 1), ("dramatic_composition", 1), ("genre", 3),
             ("design", 4), ("photography", 1), ("poem", 1), ("novel", 1), ("craftsman", 3)],
    "Business_and_Economy": [("commodity", 1), ("business", 1), ("company", 1), ("occupation", 1),
                             ("financial_institution", 1), ("industry", 1), ("mercantile_establishment", 1),
                             ("merchant", 1), ("businessman", 1), ("worker", 1), ("financial_gain", 1),
                             ("tool", 1), ("device", 1), ("equipment", 1), ("container", 1), ("material", 1),
                             ("fabric", 1), ("money", 1), ("transaction", 1), ("food", 2), ("beverage", 1),
                             ("structure", 1), ("machine", 1), ("commercial_enterprise", 2), ("service", 2),
                             ("economic_process", 1), ("possession", 2), ("implement", 1)],
    "Computers_and_Internet": [("computer", 1), ("software", 1), ("computer_network", 1),
                               ("programming_language", 1), ("computer_science", 1), ("data_structure", 1),
                               ("electronic_equipment", 1), ("computer_scientist", 1), ("database", 1),
                               ("algorithm", 1), ("electronic_device", 1), ("circuit", 1), ("memory_device", 1),
                               ("computer_memory_unit", 1), ("code", 3), ("telecommunication", 1),
                               ("electrical_device", 1), ("signal", 1), ("electronics", 1)],
    "Education": [("education", 1), ("educational_institution", 1), ("educator", 1), ("course", 1),
                  ("student", 1), ("academic_degree", 1), ("school", 1), ("teaching", 1)],
    "Entertainment": [("entertainment", 1), ("show", 3), ("music", 1), ("musical_instrument", 1),
                      ("performer", 1), ("dance", 1), ("movie", 1), ("musician", 1), ("musical_composition", 1),
                      ("theater", 1), ("song", 1), ("film", 3), ("drama", 1), ("circus", 1),
                      ("party", 2), ("celebration", 1), ("toy", 1), ("clown", 1)],
    "Government": [("government", 1), ("legislature", 1), ("law", 1), ("political_party", 1),
                   ("government_department", 1), ("administrative_unit", 1), ("politician", 2),
                   ("official", 1), ("armed_forces", 1), ("military_unit", 1), ("court", 2), ("tax", 1),
                   ("election", 1), ("political_system", 1), ("legal_document", 1)],
    "Health": [("medicine", 2), ("disease", 1), ("drug", 1), ("health_professional", 1), ("medical_care", 1),
               ("symptom", 1), ("medical_instrument", 1), ("medical_building", 1), ("injury", 1), ("disorder", 1),
               ("illness", 1), ("medical_procedure", 1), ("diagnostic_procedure", 1), ("medication", 1),
               ("pathology", 1), ("health", 1), ("treatment", 1), ("nutriment", 1), ("body_part", 1)],
    "News_and_Media": [("news", 1), ("journalist", 1), ("print_media", 1), ("broadcasting", 2),
                       ("periodical", 1), ("newspaper", 1), ("broadcast", 1), ("publication", 1),
                       ("television", 1), ("radio", 3), ("press", 2)],
    "Recreation": [("sport", 1), ("athlete", 1), ("recreation", 1), ("game", 1), ("vehicle", 1), ("hobby", 1),
                   ("travel", 1), ("outdoor_game", 1), ("sports_equipment", 1), ("contest", 1), ("sport", 2),
                   ("boat", 1), ("animal", 1), ("plant", 2), ("hobbyist", 1), ("playing_field", 1),
                   ("ball", 1), ("camp", 2), ("fishing", 1), ("hunt", 8), ("outdoors", 1),
                   ("amusement_park", 1), ("pet", 1), ("dog", 1), ("horse", 1), ("cat", 1), ("bird", 1)],
    "Reference": [("reference_book", 1), ("dictionary", 1), ("encyclopedia", 1), ("library", 1), ("map", 1),
                  ("calendar", 1), ("unit_of_measurement", 1), ("standard", 1), ("acronym", 1), ("phone_book", 1)],
}

# Synsets that fall under no listed ancestor go to a top category of their
# lexicographer file; no button keeps these.
OTHER_TOPS = {
    "noun.animal": "Science", "noun.plant": "Science", "noun.body": "Science", "noun.substance": "Science",
    "noun.phenomenon": "Science", "noun.process": "Science", "noun.quantity": "Science",
    "noun.shape": "Science", "noun.object": "Science", "noun.location": "Regional",
    "noun.person": "Society_and_Culture", "noun.group": "Society_and_Culture",
    "noun.communication": "Society_and_Culture", "noun.act": "Social_Science", "noun.attribute": "Social_Science",
    "noun.cognition": "Social_Science", "noun.feeling": "Social_Science", "noun.motive": "Social_Science",
    "noun.relation": "Social_Science", "noun.state": "Social_Science", "noun.time": "Social_Science",
    "noun.event": "Social_Science", "noun.possession": "Social_Science", "noun.artifact": "Science",
    "noun.food": "Science", "noun.Tops": "Science",
}

# 555-1212: goods and services whose words name a business heading.
PHONE_ROOTS = [("commodity", 1), ("merchandise", 1), ("service", 2), ("mercantile_establishment", 1),
               ("occupation", 1), ("business", 1), ("professional", 1), ("equipment", 1), ("device", 1),
               ("clothing", 1), ("food", 2), ("beverage", 1), ("vehicle", 1), ("building", 1), ("tool", 1),
               ("furniture", 1), ("material", 1), ("container", 1), ("worker", 1), ("medical_care", 1),
               ("repair", 1), ("facility", 1), ("fabric", 1), ("drug", 1), ("establishment", 4)]
PHONE_COUNT = 8394

# MallPark groups: the shopping groups and the words below them.
MALL_ROOTS = [("clothing", 1), ("footwear", 2), ("jewelry", 1), ("toy", 1), ("furniture", 1), ("beverage", 1),
              ("cosmetic", 1), ("sports_equipment", 1), ("musical_instrument", 1), ("home_appliance", 1),
              ("hand_tool", 1), ("car", 1), ("bicycle", 1), ("camera", 1), ("book", 2), ("game", 2),
              ("headdress", 1), ("bag", 1), ("bedclothes", 1), ("tableware", 1), ("kitchen_utensil", 1),
              ("bread", 1), ("cheese", 1), ("wine", 1), ("flower", 1), ("lamp", 1), ("watch", 1),
              ("candy", 1), ("pastry", 1)]
MALL_COUNT = 1125

MAX_PATH = 128
# The noun lexicographer files by number, from 3 on.
NOUN_FILES = ["noun." + name for name in (
    "Tops act animal artifact attribute body cognition communication event feeling food group location motive "
    "object person phenomenon plant possession process quantity relation shape state substance time").split()]
WORD = re.compile(r"^[A-Za-z0-9][A-Za-z0-9_-]*$")


class WordNet:
    def __init__(self, folder):
        self.lemmas = {}      # offset -> [lemma]
        self.parent = {}      # offset -> first hypernym offset
        self.children = {}    # offset -> [hyponym offsets]
        self.lexfile = {}     # offset -> lexicographer file name
        with open(os.path.join(folder, "data.noun"), encoding="latin-1") as f:
            for line in f:
                if line.startswith(" "):
                    continue
                fields = line.split(" | ")[0].split()
                offset, lexnum = fields[0], int(fields[1])
                count = int(fields[3], 16)
                words = [fields[4 + 2 * i] for i in range(count)]
                at = 4 + 2 * count
                pointers = int(fields[at])
                at += 1
                for _ in range(pointers):
                    symbol, target, pos = fields[at], fields[at + 1], fields[at + 2]
                    at += 4
                    if pos != "n":
                        continue
                    if symbol in ("@", "@i") and offset not in self.parent:
                        self.parent[offset] = target
                    elif symbol in ("~", "~i"):
                        self.children.setdefault(offset, []).append(target)
                self.lemmas[offset] = [re.sub(r"\(.*\)$", "", w) for w in words]
                self.lexfile[offset] = NOUN_FILES[lexnum - 3]
        self.senses = {}
        with open(os.path.join(folder, "index.noun"), encoding="latin-1") as f:
            for line in f:
                if line.startswith(" "):
                    continue
                fields = line.split()
                pointers = int(fields[3])
                self.senses[fields[0]] = fields[6 + pointers:]

    def synset(self, lemma, sense):
        return self.senses[lemma][sense - 1]

    def descendants(self, root):
        seen, stack, order = {root}, [root], []
        while stack:
            offset = stack.pop()
            order.append(offset)
            for child in self.children.get(offset, []):
                if child not in seen:
                    seen.add(child)
                    stack.append(child)
        return order


def component(word):
    return word[:1].upper() + word[1:]


def yahoo_paths(wn):
    roots = {}
    for top, synsets in YAHOO_ROOTS.items():
        for lemma, sense in synsets:
            roots.setdefault(wn.synset(lemma, sense), top)
    pools = {}
    for offset in wn.lemmas:
        chain, node = [offset], offset
        while node not in roots and node in wn.parent:
            node = wn.parent[node]
            chain.append(node)
        if node in roots:
            top = roots[node]
        else:
            top = OTHER_TOPS[wn.lexfile[offset]]
            chain = chain[:3]
        chain.reverse()
        if len(chain) > 3:
            chain = [chain[0]] + chain[-2:]
        above = [component(wn.lemmas[o][0]) for o in chain[:-1]]
        for lemma in wn.lemmas[offset]:
            parts = [top] + above + [component(lemma)]
            if not all(WORD.match(p) for p in parts):
                continue
            path = "/".join(parts)
            if len(path) < MAX_PATH:
                pools.setdefault(top, set()).add(path)
    return {top: sorted(paths) for top, paths in pools.items()}


def spread(items, count):
    """`count` items chosen evenly along `items`, first and last included."""
    if count > len(items):
        raise SystemExit("only %d entries where %d are needed" % (len(items), count))
    if count == 1:
        return [items[0]]
    return [items[i * (len(items) - 1) // (count - 1)] for i in range(count)]


def yahoo_lists(wn):
    pools = yahoo_paths(wn)
    kept = {}
    for name, top, _, keep, _ in YAHOO_LISTS:
        kept[name] = spread(pools[top], keep)
    used = set(p for paths in kept.values() for p in paths)
    leftover = sorted(p for paths in pools.values() for p in paths if p not in used)
    foreign = {name: [] for name, *_ in YAHOO_LISTS}
    wanted = {name: entries - keep for name, _, entries, keep, _ in YAHOO_LISTS}
    prefix = {name: name[:4] if name != "Art" else "Art" for name, *_ in YAHOO_LISTS}
    turn = 0
    for path in leftover:
        for step in range(len(YAHOO_LISTS)):
            name = YAHOO_LISTS[(turn + step) % len(YAHOO_LISTS)][0]
            if len(foreign[name]) < wanted[name] and not path.startswith(prefix[name]):
                foreign[name].append(path)
                turn = (turn + step + 1) % len(YAHOO_LISTS)
                break
    for name in foreign:
        if len(foreign[name]) != wanted[name]:
            raise SystemExit("not enough paths for the %s list" % name)
    return [(name, bound, sorted(kept[name] + foreign[name])) for name, _, _, _, bound in YAHOO_LISTS]


def phone_categories(wn):
    chosen = {}
    for lemma, sense in PHONE_ROOTS:
        for offset in wn.descendants(wn.synset(lemma, sense)):
            for word in wn.lemmas[offset]:
                if not re.match(r"^[a-z][a-z_-]*$", word):
                    continue  # proper names and odd spellings
                text = word.replace("_", " ")
                text = text.upper() if wn.lexfile[offset] == "noun.artifact" else \
                    " ".join(component(w) for w in text.split(" "))
                chosen.setdefault(text.lower(), text)
    ordered = [chosen[key] for key in sorted(chosen)]
    return spread(ordered, PHONE_COUNT)


def mallpark_categories(wn):
    entries = set()
    for lemma, sense in MALL_ROOTS:
        root = wn.synset(lemma, sense)
        group = lemma.replace("_", " ").upper()
        for offset in wn.descendants(root)[1:]:
            word = wn.lemmas[offset][0]
            if re.match(r"^[a-z][a-z_-]*$", word):
                entries.add((group, " ".join(component(w) for w in word.split("_"))))
    ordered = ["(%s) %s" % entry for entry in sorted(entries)]
    return spread(ordered, MALL_COUNT)


LICENCE = """\
// Generated by program/data/make_categories.py from the WordNet 3.0 noun
// hierarchy; do not edit. Regenerate with that script.
//
// WordNet 3.0 Copyright 2006 by Princeton University. All rights reserved.
// Permission to use, copy, modify and distribute this software and database
// and its documentation for any purpose and without fee or royalty is hereby
// granted, provided that you agree to comply with the following copyright
// notice and statements, including the disclaimer, and that the same appear
// on ALL copies of the software, database and documentation, including
// modifications that you make for internal use or for distribution.
// THIS SOFTWARE AND DATABASE IS PROVIDED "AS IS" AND PRINCETON UNIVERSITY
// MAKES NO REPRESENTATIONS OR WARRANTIES, EXPRESS OR IMPLIED. BY WAY OF
// EXAMPLE, BUT NOT LIMITATION, PRINCETON UNIVERSITY MAKES NO REPRESENTATIONS
// OR WARRANTIES OF MERCHANTABILITY OR FITNESS FOR ANY PARTICULAR PURPOSE OR
// THAT THE USE OF THE LICENSED SOFTWARE, DATABASE OR DOCUMENTATION WILL NOT
// INFRINGE ANY THIRD PARTY PATENTS, COPYRIGHTS, TRADEMARKS OR OTHER RIGHTS.
// The name of Princeton University or Princeton may not be used in
// advertising or publicity pertaining to distribution of the software and/or
// database. Title to copyright in this software, database and any associated
// documentation shall at all times remain with Princeton University.
"""


def literal(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def table(name, size, entries, bounded=False):
    lines = ["const char *const %s[%s] = {" % (name, size)]
    lines += ["    %s," % literal(e) for e in entries]
    if bounded:
        lines.append("    nullptr,  // the rest of the bound is null too")
    lines.append("};")
    return "\n".join(lines) + "\n"


def source(body):
    # The tables keep the generator's layout, one entry a line.
    return (LICENCE + '// clang-format off\n#include "category_tables.h"\n\nnamespace vorlix {\n\n' + body +
            "\n}  // namespace vorlix\n")


def outputs(wn):
    files = {}
    files["phone_categories.cpp"] = source(table("kCategories555", "kCategory555Count", phone_categories(wn)))
    files["mallpark_categories.cpp"] = source(
        table("kMallparkCategories", "kMallparkCategoryCount", mallpark_categories(wn)))
    body = "namespace {\n\n"
    refs = []
    for name, bound, entries in yahoo_lists(wn):
        body += table("kYahoo%s" % name, bound, entries, bounded=True) + "\n"
        refs.append("{kYahoo%s, %d}" % (name, bound))
    body += "}  // namespace\n\nconst YahooSubList kYahooSubLists[kYahooSubListCount] = {\n"
    body += "".join("    %s,\n" % r for r in refs) + "};\n"
    files["yahoo_categories.cpp"] = source(body)
    return files


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wordnet", default=WORDNET)
    parser.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src"))
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    files = outputs(WordNet(args.wordnet))
    stale = []
    for name, text in files.items():
        path = os.path.join(args.out, name)
        if args.check:
            with open(path, encoding="utf-8") as f:
                if f.read() != text:
                    stale.append(name)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if stale:
        print("out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
