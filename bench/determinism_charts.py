#!/usr/bin/env python3
"""Writes the charts of the determinism benchmark as .plx files, to time
`pellox <chart> -check` on them (the same cells as bench_determinism.cpp).

  determinism_charts.py DIR

One Light Esterel state with k outgoing transitions whose random and/or/not
conditions use s inputs (random priorities, several seeds per cell), 32 states
of 64 transitions over 24 inputs (five seeds), two transitions conditioned by
the or-chain of s inputs, and one self-loop over 60,000 inputs.
"""
import os
import random
import sys


def formula(rng, names, leaves):
    if leaves == 1:
        text = rng.choice(names)
        return "not " + text if rng.random() < 0.3 else text
    left = rng.randint(1, leaves - 1)
    op = rng.choice([" and ", " or "])
    text = "(" + formula(rng, names, left) + op + formula(rng, names, leaves - left) + ")"
    return "not " + text if rng.random() < 0.15 else text


def chart(inputs, conditions):
    out = ["Name: bench : light_esterel_model:;", "", "Type:", "bool", ";", "", "Input:"]
    out.append(",\n".join(n + ": bool" for n in inputs))
    out += [";", ""]
    for part in ["Sensor", "Output", "Local", "Variable", "Run", "Function", "Constant", "Pre",
                 "Action"]:
        out += [part + ":", ";", ""]
    out += ["Star:", 'NS: "S" 3 3 : -1 :  ', ";", "", "Transition:"]
    arcs = ['From: -1 To: 0 Type: 1 By: : 1 2 0 "" / ']
    for i, (text, priority) in enumerate(conditions):
        arcs.append('From: 0 To: 0 Type: 1 By: : 3 %d %d "%s" / ' % (i, priority, text))
    out.append(",\n".join(arcs))
    out += [";", ""]
    return "\n".join(out)


def dense_cell(states, k, s, seed):
    """States of k outgoing transitions each, conditions of 2 to 6 occurrences."""
    rng = random.Random(seed * 7919 + states * 1009 + k * 101 + s)
    names = ["s%d" % i for i in range(s)]
    text = chart(names, [])
    stars = ",\n".join('NS: "S%d" %d 3 : -1 :  ' % (j, 3 + 4 * j) for j in range(states))
    text = text.replace('NS: "S" 3 3 : -1 :  ', stars)
    arcs = []
    for j in range(states):
        for i in range(k):
            condition = formula(rng, names, rng.randint(2, 6))
            arcs.append('From: %d To: %d Type: 1 By: : 3 %d %d "%s" / '
                        % (j, rng.randrange(states), i, rng.choice([-1, 0, 1, 2, 3]), condition))
    return text.replace('From: -1 To: 0 Type: 1 By: : 1 2 0 "" / ',
                        ",\n".join(['From: -1 To: 0 Type: 1 By: : 1 2 0 "" / '] + arcs))


def random_cell(k, s, seed):
    rng = random.Random(seed * 1000003 + k * 101 + s)
    names = ["s%d" % i for i in range(s)]
    conditions = []
    for _ in range(k):
        leaves = rng.randint(2, max(3, s // 4))
        conditions.append((formula(rng, names, leaves), rng.choice([-1, 0, 1, 2, 3])))
    return chart(names, conditions)


def main():
    target = sys.argv[1]
    os.makedirs(target, exist_ok=True)
    for k in (4, 16, 64):
        for s in (8, 12, 16, 20, 24, 32):
            for seed in range(5):
                with open(os.path.join(target, "random_k%d_s%d_%d.plx" % (k, s, seed)), "w") as f:
                    f.write(random_cell(k, s, seed))
    for s in (12, 16, 20, 24):
        names = ["s%d" % i for i in range(s)]
        chain = " or ".join(names)
        with open(os.path.join(target, "orchain_s%d.plx" % s), "w") as f:
            f.write(chart(names, [(chain, 0), (chain, 0)]))
    for seed in range(5):
        with open(os.path.join(target, "dense_32x64_s24_%d.plx" % seed), "w") as f:
            f.write(dense_cell(32, 64, 24, seed))
    names = ["s%d" % i for i in range(60000)]
    with open(os.path.join(target, "wide_60000.plx"), "w") as f:
        f.write(chart(names, [(" or ".join(reversed(names)), 0)]))


main()
