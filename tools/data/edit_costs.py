"""Trains the edit-cost table, a noisy-channel model of writing errors, from
pairs of (misspelling, intended word).

Both words are anchored ("^" + word + "$") and aligned by a plain Levenshtein
alignment. Each run of consecutive edits, widened on either side by up to two
matching characters, is an event "this fragment of the intended word was
written as that fragment". Events are counted once per word family (a list
repeats one error across inflections: siege, sieges, sieged), and the cost of
an event is

    -log10(n / (occurrences of the fragment in the intended words + K))

with n the number of families showing it. K smooths rare fragments; events
seen in few families or on rare fragments are dropped.
"""

import math
from collections import defaultdict

SMOOTHING = 5
MIN_FAMILIES = 3
MIN_FRAGMENT_OCCURRENCES = 80
MAX_WIDENING = 2
MAX_FROM = 3
MAX_TO = 3
LOWEST_COST = 0.30
HIGHEST_COST = 4.50

# Endings stripped to find a word's family; the longest that leaves a stem
# of at least four letters wins.
FAMILY_SUFFIXES = sorted(
    "s es ed d ing ings ly er ers est ion ions ation ations ment ments ness al ally ity ities "
    "ies ied ive ively able ably ism ist ists e".split(),
    key=len,
    reverse=True)
MIN_STEM = 4


def family_of(word):
    for suffix in FAMILY_SUFFIXES:
        if word.endswith(suffix) and len(word) - len(suffix) >= MIN_STEM:
            return word[:-len(suffix)]
    return word


def training_pairs(pairs):
    """Keeps the pairs with exactly one intended word where both words are
    lowercase letters a to z only and differ."""
    kept = []
    for wrong, rights in pairs:
        if len(rights) != 1:
            continue
        right = rights[0]
        if wrong == right or not wrong.isascii() or not right.isascii():
            continue
        if wrong.isalpha() and right.isalpha() and wrong.islower() and right.islower():
            kept.append((wrong, right))
    return sorted(set(kept))


def align(correct, typed):
    """Levenshtein alignment as a list of (correct_char, typed_char) with ""
    for a gap. Ties prefer a match or substitution, then a deletion."""
    n, m = len(correct), len(typed)
    dist = [[0] * (m + 1) for _ in range(n + 1)]
    for i in range(n + 1):
        dist[i][0] = i
    for j in range(m + 1):
        dist[0][j] = j
    for i in range(1, n + 1):
        ci = correct[i - 1]
        row, prev = dist[i], dist[i - 1]
        for j in range(1, m + 1):
            diagonal = prev[j - 1] + (ci != typed[j - 1])
            row[j] = min(diagonal, prev[j] + 1, row[j - 1] + 1)
    steps = []
    i, j = n, m
    while i > 0 or j > 0:
        if i > 0 and j > 0 and dist[i][j] == dist[i - 1][j - 1] + (correct[i - 1] != typed[j - 1]):
            steps.append((correct[i - 1], typed[j - 1]))
            i, j = i - 1, j - 1
        elif i > 0 and dist[i][j] == dist[i - 1][j] + 1:
            steps.append((correct[i - 1], ""))
            i -= 1
        else:
            steps.append(("", typed[j - 1]))
            j -= 1
    steps.reverse()
    return steps


def events(correct, typed):
    """The set of (from, to) events of one pair of plain words."""
    steps = align("^" + correct + "$", "^" + typed + "$")
    found = set()
    k = 0
    while k < len(steps):
        if steps[k][0] == steps[k][1]:
            k += 1
            continue
        end = k
        while end < len(steps) and steps[end][0] != steps[end][1]:
            end += 1
        core_from = "".join(c for c, _ in steps[k:end])
        core_to = "".join(t for _, t in steps[k:end])
        left = right = 0
        while left < MAX_WIDENING and k - left - 1 >= 0 and \
                steps[k - left - 1][0] == steps[k - left - 1][1]:
            left += 1
        while right < MAX_WIDENING and end + right < len(steps) and \
                steps[end + right][0] == steps[end + right][1]:
            right += 1
        for a in range(left + 1):
            before = "".join(c for c, _ in steps[k - a:k])
            for b in range(right + 1):
                after = "".join(c for c, _ in steps[end:end + b])
                frm = before + core_from + after
                to = before + core_to + after
                if 1 <= len(frm) <= MAX_FROM and len(to) <= MAX_TO:
                    found.add((frm, to))
        k = end
    return found


def fragment_counts(words):
    """{fragment: occurrences} over fragments of 1 to MAX_FROM characters,
    taking for each fragment its largest count in any one of the words."""
    best = {}
    for word in words:
        counts = defaultdict(int)
        for length in range(1, MAX_FROM + 1):
            for start in range(len(word) - length + 1):
                counts[word[start:start + length]] += 1
        for fragment, count in counts.items():
            if count > best.get(fragment, 0):
                best[fragment] = count
    return best


def train(pairs, min_families=MIN_FAMILIES, min_occurrences=MIN_FRAGMENT_OCCURRENCES):
    """Returns (rows, report) with rows [(from, to, cost text)] sorted by
    from, then to, in byte order."""
    families = defaultdict(lambda: (set(), set()))  # family -> (events, intended words)
    for wrong, right in pairs:
        evts, intended = families[(family_of(right), family_of(wrong))]
        evts.update(events(right, wrong))
        intended.add(right)
    event_families = defaultdict(int)
    for evts, _ in families.values():
        for event in evts:
            event_families[event] += 1
    occurrences = defaultdict(int)
    for _, intended in families.values():
        for fragment, count in fragment_counts("^" + w + "$" for w in intended).items():
            occurrences[fragment] += count
    rows = []
    clamped = 0
    for (frm, to), n in event_families.items():
        den = occurrences[frm]
        if n < min_families or den < min_occurrences:
            continue
        cost = -math.log10(n / (den + SMOOTHING))
        if cost < LOWEST_COST or cost > HIGHEST_COST:
            clamped += 1
            cost = min(max(cost, LOWEST_COST), HIGHEST_COST)
        rows.append((frm, to, f"{cost:.2f}"))
    rows.sort(key=lambda row: (row[0].encode(), row[1].encode()))
    report = {"pairs": len(pairs), "families": len(families), "clamped": clamped}
    return rows, report


def edit_cost_text(rows):
    return "".join(f"{frm}\t{to}\t{cost}\r\n" for frm, to, cost in rows)

