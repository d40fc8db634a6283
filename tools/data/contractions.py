"""The contraction rules of the lexicon: words typed without their apostrophe
(or two words typed as one) and what they become.

All groups are fixed here except the possessives of proper names, which are
chosen from the word list by how often the possessive occurs.
"""

# Typed forms that take "'s" before their final s.
COMMON_POSSESSIVES = (
    "agencys anothers anybodys anyones armys babys bodys childrens childs churchs citys "
    "communitys companys countrys countys daddys elses enemys everybodys everyones everythings "
    "familys heres heros humanitys industrys ladys lifes majestys mens navys nobodys partys "
    "publics shits societys somebodys storys thats theres todays tonights universitys whos wifes "
    "womans womens youngs").split()

NAME_POSSESSIVE_COUNT = 86
POSSESSIVE_RULE_COUNT = 134

# Groups by where the apostrophe goes: the number of letters after it.
APOSTROPHE_BEFORE_LAST = {
    "t": "aint arent couldnt didnt doesnt dont hadnt hasnt havent isnt shouldnt wasnt werent "
         "wouldnt".split(),
    "ve": "couldve mightve mustve shouldve theyve weve whove wouldve youve".split(),
    "d": "hed howd itd thatd thered theyd whered whod whyd youd".split(),
    "ll": "itll thatll therell theyll wholl yall youll".split(),
    "re": "theyre youre".split(),
}

AFTER_FIRST_LETTER = (
    "cmon obrien oclock oconnell oconnor odonnell okeefe oleary omalley oneil oneill oreilly "
    "osullivan yknow").split()

SPELLED_OUT = {
    "alot": "a lot",
    "aswell": "as well",
    "atleast": "at least",
    "eachother": "each other",
    "everytime": "every time",
    "im": "I'm",
    "incase": "in case",
    "infact": "in fact",
    "noone": "no one",
    "thankyou": "thank you",
}

# A typed form that is also a word of the list; every other typed form is
# taken out of the word list so that the rule is what applies.
TYPED_FORMS_KEPT_AS_WORDS = frozenset(["shits"])

MAX_NAME_LENGTH = 11  # typed forms are at most 12 letters


def fixed_rules():
    """Every rule except the name possessives, as {typed: replacement}."""
    rules = {}
    for typed in COMMON_POSSESSIVES:
        rules[typed] = typed[:-1] + "'s"
    for tail, typed_forms in APOSTROPHE_BEFORE_LAST.items():
        for typed in typed_forms:
            rules[typed] = typed[:-len(tail)] + "'" + tail
    for typed in AFTER_FIRST_LETTER:
        rules[typed] = typed[0] + "'" + typed[1:]
    rules.update(SPELLED_OUT)
    return rules


def name_possessive_rules(words, names, possessive_rank, taken):
    """Chooses the name possessives: "x's" listed in words where x is a name
    (listed only capitalised), at most 11 letters, not ending in s (whose
    possessive is often written without the s), and whose typed form "xs" is
    neither a word nor a fixed typed form. possessive_rank gives the sort key
    of a possessive, most frequent first."""
    chosen = []
    for word in words:
        if not word.endswith("'s"):
            continue
        base = word[:-2]
        typed = base + "s"
        if (base in names and 1 <= len(base) <= MAX_NAME_LENGTH and base.isalpha()
                and not base.endswith("s") and typed not in words and typed not in taken):
            chosen.append(word)
    chosen.sort(key=possessive_rank)
    return {w[:-2] + "s": w for w in chosen[:NAME_POSSESSIVE_COUNT]}
