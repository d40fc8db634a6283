"""The word forms of a Hunspell dictionary (.dic and .aff), for the lists of
the other languages: every stem with the suffixes and prefixes its flags
allow, one level of continuation flags, and both sides together where the
affixes allow cross products. Prefixes that end in an apostrophe (French l',
qu', jusqu') are elisions: they are collected on their own instead of being
glued to every form, since a word typed as l'homme is read as the elision
and the word after it."""

import re

APOSTROPHES = ("'", "\u2019")


class Affix:
    __slots__ = ("kind", "flag", "strip", "add", "flags", "condition", "cross")

    def __init__(self, kind, flag, strip, add, flags, condition, cross):
        self.kind = kind
        self.flag = flag
        self.strip = strip
        self.add = add
        self.flags = flags
        self.condition = condition
        self.cross = cross


def split_flags(text, flag_type):
    if not text:
        return []
    if flag_type == "long":
        return [text[i:i + 2] for i in range(0, len(text) - 1, 2)]
    if flag_type == "num":
        return [part for part in text.split(",") if part]
    return list(text)


def condition_regex(condition, kind):
    if condition in ("", "."):
        return None
    pattern = condition.replace("^", "^") if False else condition
    return re.compile(("^" + pattern) if kind == "PFX" else (pattern + "$"))


def read_affixes(aff_text):
    flag_type = "char"
    specials = {}
    affixes = {}
    headers = {}
    for line in aff_text.splitlines():
        fields = line.split()
        if not fields or fields[0].startswith("#"):
            continue
        key = fields[0]
        if key == "FLAG" and len(fields) > 1:
            flag_type = fields[1]
        elif key in ("NEEDAFFIX", "FORBIDDENWORD", "ONLYINCOMPOUND", "CIRCUMFIX") and len(fields) > 1:
            specials[key] = fields[1]
        elif key in ("PFX", "SFX") and len(fields) >= 4:
            flag = fields[1]
            if flag not in headers and fields[2] in ("Y", "N") and fields[3].isdigit():
                headers[flag] = fields[2] == "Y"
                continue
            if len(fields) < 5:
                continue
            strip = "" if fields[2] == "0" else fields[2]
            add, _, cont = fields[3].partition("/")
            add = "" if add == "0" else add
            condition = fields[4]
            affixes.setdefault(flag, []).append(Affix(
                key, flag, strip, add, split_flags(cont, flag_type),
                condition_regex(condition, key), headers.get(flag, False)))
    return flag_type, specials, affixes


def apply_affix(word, affix):
    if affix.condition is not None and not affix.condition.search(word):
        return None
    if affix.kind == "SFX":
        if affix.strip and not word.endswith(affix.strip):
            return None
        stem = word[:len(word) - len(affix.strip)] if affix.strip else word
        return stem + affix.add
    if affix.strip and not word.startswith(affix.strip):
        return None
    return affix.add + word[len(affix.strip):]


def is_elision(affix):
    return affix.kind == "PFX" and affix.add.endswith(APOSTROPHES)


def word_forms(dic_text, aff_text):
    """Returns (forms, elisions): the set of word forms and the set of
    elided prefixes, apostrophe included."""
    flag_type, specials, affixes = read_affixes(aff_text)
    need_affix = specials.get("NEEDAFFIX")
    forbidden = specials.get("FORBIDDENWORD")
    only_compound = specials.get("ONLYINCOMPOUND")
    forms = set()
    elisions = set()
    for flag_list in affixes.values():
        for affix in flag_list:
            if is_elision(affix):
                elisions.add(affix.add.replace("\u2019", "'").lower())
    lines = dic_text.splitlines()
    for line in lines[1:]:
        entry = line.split("\t")[0].split(" ")[0]
        if not entry:
            continue
        word, _, flag_text = entry.partition("/")
        flags = split_flags(flag_text, flag_type)
        if forbidden in flags or only_compound in flags:
            continue
        if need_affix not in flags:
            forms.add(word)
        expand(word, flags, affixes, forms, need_affix, depth=0)
    return forms, elisions


def expand(word, flags, affixes, forms, need_affix, depth):
    suffixed = []
    for flag in flags:
        for affix in affixes.get(flag, ()):
            if affix.kind != "SFX":
                continue
            form = apply_affix(word, affix)
            if form is None:
                continue
            if need_affix not in affix.flags:
                forms.add(form)
            if affix.cross:
                suffixed.append(form)
            if depth == 0 and affix.flags:
                expand(form, affix.flags, affixes, forms, need_affix, depth + 1)
    for flag in flags:
        for affix in affixes.get(flag, ()):
            if affix.kind != "PFX" or is_elision(affix):
                continue
            for base in [word] + (suffixed if affix.cross else []):
                form = apply_affix(base, affix)
                if form is not None and need_affix not in affix.flags:
                    forms.add(form)
