#!/usr/bin/python3
"""Cross-checks this project's IEC 60534-2-1 equations against the python3-fluids
package, which implements the same standard independently.

Usage: iec_crosscheck.py TABLE_PROGRAM
Prints a table (case, ours, fluids, difference) and exits 1 when any case
differs by more than its tolerance, 77 when fluids is not installed."""
import json
import subprocess
import sys

try:
    from fluids.control_valve import size_control_valve_g, size_control_valve_l
except ImportError:
    print("python3-fluids is not installed: cross-check skipped")
    sys.exit(77)

WATER = dict(rho=965.4, Psat=70.1e3, Pc=22120e3, mu=3.1472e-4)  # at 363 K
OIL = dict(rho=870.0, Psat=1e3, Pc=2000e3)
CO2 = dict(T=433.0, MW=44.01, mu=1.4665e-4, gamma=1.30, Z=0.988)
AIR = dict(T=300.0, MW=28.97, mu=1.85e-5, gamma=1.40, Z=1.0)
ARGON = dict(T=320.0, MW=39.95, mu=5.625e-5, gamma=1.67, Z=1.0)

# Tolerances, percent of Kv. Without fittings the equations and constants are
# the standard's own on both sides. With reducers this project evaluates Fp,
# FLP and xTP at the answer itself (the exact solution of the equations);
# fluids follows its own iteration, whose answer is near but not at it.
EXACT = 0.01
FITTINGS = 3.0
# In non-turbulent flow fluids follows the standard's stepwise procedure: it
# raises an assumed Ci in steps of 30 % from the turbulent C until C / FR(Ci)
# is no more than Ci, and answers that Ci. The exact solution of C FR(C) =
# Cturbulent, which this project answers, must then lie in (Ci / 1.3, Ci].
STEPWISE = "stepwise"
# The standard's small-flow-trim gas example: a reduced trim in non-turbulent
# flow. fluids has no reduced-trim input and answers a stepwise Ci again; its
# own documentation puts it 3 % from the standard's published result.
REDUCED_TRIM_GAS = 3.0


def liquid(name, tol, **kw):
    return name, tol, "liquid", kw


def gas(name, tol, **kw):
    return name, tol, "gas", kw


CASES = [
    liquid("standard example 1: globe, water, not choked", EXACT, **WATER,
           P1=680e3, P2=220e3, Q=0.1, D1=0.15, D2=0.15, d=0.15, FL=0.9, Fd=0.46),
    liquid("standard example 2: segmented ball, water, choked", EXACT, **WATER,
           P1=680e3, P2=220e3, Q=0.1, D1=0.1, D2=0.1, d=0.1, FL=0.6, Fd=0.98),
    liquid("water, small drop, 2 in ball", EXACT, **WATER,
           P1=500e3, P2=450e3, Q=0.005, D1=0.05, D2=0.05, d=0.05, FL=0.55, Fd=1.0),
    liquid("water, flashing (p2 < pv)", EXACT, **WATER,
           P1=400e3, P2=50e3, Q=0.02, D1=0.08, D2=0.08, d=0.08, FL=0.6, Fd=1.0),
    liquid("oil 100 cP, 4 in, just transitional", STEPWISE, **OIL, mu=0.1,
           P1=800e3, P2=500e3, Q=0.02, D1=0.1, D2=0.1, d=0.1, FL=0.7, Fd=1.0),
    liquid("oil 2000 cP, transitional", STEPWISE, **OIL, mu=2.0,
           P1=800e3, P2=500e3, Q=0.002, D1=0.05, D2=0.05, d=0.05, FL=0.7, Fd=1.0),
    liquid("oil 20000 cP, laminar", STEPWISE, **OIL, mu=20.0,
           P1=800e3, P2=500e3, Q=0.0005, D1=0.05, D2=0.05, d=0.05, FL=0.7, Fd=1.0),
    liquid("water, 4 in valve in 6 in pipes", FITTINGS, **WATER,
           P1=680e3, P2=520e3, Q=0.05, D1=0.15, D2=0.15, d=0.1, FL=0.6, Fd=0.98),
    liquid("water, choked, 4 in valve, 6 in and 8 in pipes", FITTINGS, **WATER,
           P1=680e3, P2=220e3, Q=0.05, D1=0.15, D2=0.2, d=0.1, FL=0.6, Fd=0.98),
    gas("standard example 3: CO2, eccentric plug, with reducers", FITTINGS, **CO2,
        P1=680e3, P2=310e3, Q=38 / 36.0, D1=0.08, D2=0.1, d=0.05, FL=0.85, Fd=0.42, xT=0.60),
    gas("CO2, same valve without reducers", EXACT, **CO2,
        P1=680e3, P2=310e3, Q=38 / 36.0, D1=0.08, D2=0.08, d=0.08, FL=0.85, Fd=0.42, xT=0.60),
    gas("air, small drop, xT 0.15", EXACT, **AIR,
        P1=800e3, P2=780e3, Q=0.5, D1=0.1, D2=0.1, d=0.1, FL=0.6, Fd=1.0, xT=0.15),
    gas("air, choked, xT 0.15", EXACT, **AIR,
        P1=800e3, P2=300e3, Q=1.0, D1=0.1, D2=0.1, d=0.1, FL=0.6, Fd=1.0, xT=0.15),
    gas("air, 3 in valve in 4 in pipes", FITTINGS, **AIR,
        P1=800e3, P2=700e3, Q=1.0, D1=0.1, D2=0.1, d=0.075, FL=0.6, Fd=1.0, xT=0.15),
    gas("standard example 4: argon, small flow trim", REDUCED_TRIM_GAS, **ARGON,
        P1=2.8e5, P2=1.3e5, Q=0.46 / 3600.0, D1=0.015, D2=0.015, d=0.015, FL=0.98, Fd=0.07, xT=0.8),
]


def main():
    program = sys.argv[1]
    lines = "".join(
        json.dumps(dict(kind=kind, reducedTrim=tol == REDUCED_TRIM_GAS, **kw)) + "\n"
        for _, tol, kind, kw in CASES)
    out = subprocess.run([program], input=lines, capture_output=True, text=True, check=True)
    ours = [json.loads(line) for line in out.stdout.splitlines()]
    failed = 0
    print(f"{'case':58} {'ours Kv':>12} {'fluids Kv':>12} {'diff %':>8} {'within':>6}")
    for (name, tol, kind, kw), mine in zip(CASES, ours):
        theirs = (size_control_valve_l if kind == "liquid" else size_control_valve_g)(**kw)
        if "Kv" not in mine:
            print(f"{name:58} {'refused':>12} {theirs:12.6g}  {mine.get('problem')}")
            failed += 1
            continue
        diff = (mine["Kv"] / theirs - 1) * 100
        if tol == STEPWISE:
            bad = not theirs / 1.3 * (1 - 1e-9) < mine["Kv"] <= theirs * (1 + 1e-9)
            shown = "(Ci/1.3,Ci]"
        else:
            bad = abs(diff) > tol
            shown = f"{tol:g}"
        failed += bad
        print(f"{name:58} {mine['Kv']:12.6g} {theirs:12.6g} {diff:8.4f} {shown:>6}{'  <-- differs' if bad else ''}")
    if len(ours) != len(CASES):
        print("the table program answered", len(ours), "of", len(CASES), "cases")
        failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
