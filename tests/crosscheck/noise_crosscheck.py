#!/usr/bin/python3
"""Cross-checks this project's control valve noise (IEC 60534-8-3 for gases,
IEC 60534-8-4 for liquids) against the python3-fluids package, which
implements the same standards independently.

Usage: noise_crosscheck.py TABLE_PROGRAM [--sweep N]
Prints a table (case, ours, fluids, difference) and exits 1 when any case
differs by more than TOLERANCE_DB, 77 when fluids is not installed. With
--sweep N, N further cases drawn at random (fixed seed) across the regimes
are compared as well and summarised."""
import json
import math
import random
import subprocess
import sys

try:
    import fluids
    from fluids.control_valve import control_valve_noise_g_2011, control_valve_noise_l_2015
except ImportError:
    print("python3-fluids is not installed: cross-check skipped")
    sys.exit(77)

TOLERANCE_DB = 0.5
R = 8314.462618  # J / (kmol K)
AIR_DENSITY = 1.293  # kg/m³, the liquid method's air around the pipe

# Steel pipes, inside diameter and wall thickness (m), schedule 40 unless noted.
SCH40 = {
    "1": (0.02664, 0.00338), "2": (0.05250, 0.00391), "3": (0.07793, 0.00549),
    "4": (0.10226, 0.00602), "6": (0.15405, 0.00711), "8": (0.20272, 0.00818),
    "12": (0.30323, 0.01031),
}
AIR = dict(T1=293.15, gamma=1.40, MW=28.97, Z=1.0)
NATURAL_GAS = dict(T1=288.15, gamma=1.30, MW=17.4, Z=0.95)
NITROGEN = dict(T1=300.0, gamma=1.40, MW=28.01, Z=1.0)
STEAM = dict(T1=523.15, gamma=1.30, MW=18.02, Z=0.95)
HYDROGEN = dict(T1=320.0, gamma=1.41, MW=2.016, Z=1.0)
WATER = dict(rho=998.0, Psat=2.34e3, c=1480.0)
HOT_WATER = dict(rho=958.0, Psat=101.3e3, c=1540.0)
OIL = dict(rho=850.0, Psat=5e3, c=1300.0)


def pipe(size, **kw):
    Di, t = SCH40[size]
    return dict(Di=Di, t_pipe=t, **kw)


def gas(name, **kw):
    return name, "gas", kw


def liquid(name, **kw):
    return name, "liquid", kw


CASES = [
    # The worked examples quoted in fluids' documentation (Kv 77.85 and
    # 77.848 m³/h, FLP / FP = 0.792 / 0.98 for the gas).
    gas("standard example, gas, regime I", m=2.22, P1=1e6, P2=7.2e5, T1=450.0, rho=5.3,
        gamma=1.22, MW=19.8, Cv=77.85 * fluids.Kv_to_Cv(1.0), FL=0.792 / 0.98, Fd=0.296,
        d=0.1, Di=0.2031, t_pipe=0.008, rho_pipe=8000.0, c_pipe=5000.0, An=-3.8),
    liquid("standard example, water, cavitating", m=40.0, P1=1e6, P2=6.5e5, Psat=2.32e3,
           rho=997.0, c=1400.0, Cv=77.848 * fluids.Kv_to_Cv(1.0), FL=0.92, Fd=0.42, d=0.1,
           Di=0.1071, t_pipe=0.0036, An=-4.6),
    gas("air, 2 in ball, small drop: I", **AIR, m=0.35, P1=5e5, P2=4.6e5, Cv=45.0,
        FL=0.65, Fd=0.9, d=0.05, **pipe("2")),
    gas("natural gas, 12 in ball, small drop: I", **NATURAL_GAS, m=12.0, P1=40e5, P2=37e5,
        Cv=900.0, FL=0.6, Fd=0.98, d=0.3, **pipe("12")),
    gas("natural gas, 6 in ball: II", **NATURAL_GAS, m=6.0, P1=20e5, P2=12.5e5, Cv=250.0,
        FL=0.6, Fd=0.98, d=0.15, **pipe("6")),
    gas("steam, 4 in V-ball: III", **STEAM, m=2.0, P1=10e5, P2=5.0e5, Cv=110.0,
        FL=0.7, Fd=0.7, d=0.1, **pipe("4")),
    gas("nitrogen, 3 in ball: IV", **NITROGEN, m=1.5, P1=20e5, P2=4e5, Cv=25.0,
        FL=0.65, Fd=0.9, d=0.075, **pipe("3")),
    gas("hydrogen, 1 in ball: III", **HYDROGEN, m=0.02, P1=30e5, P2=14e5, Cv=3.0,
        FL=0.75, Fd=0.6, d=0.025, **pipe("1")),
    gas("air, 8 in ball to atmosphere: V", **AIR, m=2.5, P1=40e5, P2=1.0e5, Cv=40.0,
        FL=0.55, Fd=1.0, d=0.2, **pipe("8")),
    gas("air, 2 in ball, pipe Mach above 0.3: IV", **AIR, m=1.2, P1=12e5, P2=3e5, Cv=40.0,
        FL=0.6, Fd=0.9, d=0.05, **pipe("2")),
    liquid("water, 2 in ball, turbulent", **WATER, m=4.0, P1=4e5, P2=3.5e5, Cv=60.0,
           FL=0.6, Fd=0.98, d=0.05, **pipe("2")),
    liquid("water, 6 in ball, cavitating", **WATER, m=60.0, P1=8e5, P2=4.5e5, Cv=320.0,
           FL=0.6, Fd=0.98, d=0.15, **pipe("6")),
    liquid("water, 4 in V-ball, choked", **WATER, m=20.0, P1=10e5, P2=2e5, Cv=70.0,
           FL=0.65, Fd=0.7, d=0.1, **pipe("4")),
    liquid("hot water, 3 in ball, cavitating", **HOT_WATER, m=8.0, P1=6e5, P2=2.6e5, Cv=50.0,
           FL=0.6, Fd=0.98, d=0.075, **pipe("3")),
    liquid("oil, 12 in ball, turbulent, volume flow", **OIL, Q=0.25, P1=12e5, P2=11.5e5,
           Cv=2500.0, FL=0.55, Fd=1.0, d=0.3, **pipe("12")),
    liquid("water, 1 in ball, given xFz", **WATER, m=0.8, P1=25e5, P2=19e5, Cv=6.0,
           FL=0.7, Fd=0.6, d=0.025, xFz=0.35, **pipe("1")),
]


def fluids_gas(kw):
    rho = kw.get("rho") or kw["P1"] * kw["MW"] / (kw.get("Z", 1.0) * R * kw["T1"])
    return control_valve_noise_g_2011(
        m=kw["m"], P1=kw["P1"], P2=kw["P2"], T1=kw["T1"], rho=rho, gamma=kw["gamma"],
        MW=kw["MW"], Kv=fluids.Cv_to_Kv(kw["Cv"]), d=kw["d"], Di=kw["Di"],
        t_pipe=kw["t_pipe"], Fd=kw["Fd"], FL=kw["FL"], rho_pipe=kw.get("rho_pipe", 7800.0),
        c_pipe=kw.get("c_pipe", 5000.0), An=kw.get("An", -3.8))


def fluids_liquid(kw):
    m = kw["m"] if "m" in kw else kw["Q"] * kw["rho"]
    return control_valve_noise_l_2015(
        m=m, P1=kw["P1"], P2=kw["P2"], Psat=kw["Psat"], rho=kw["rho"], c=kw.get("c", 1400.0),
        Kv=fluids.Cv_to_Kv(kw["Cv"]), d=kw["d"], Di=kw["Di"], FL=kw["FL"], Fd=kw["Fd"],
        t_pipe=kw["t_pipe"], rho_pipe=kw.get("rho_pipe", 7800.0),
        c_pipe=kw.get("c_pipe", 5000.0), rho_air=AIR_DENSITY, c_air=343.0,
        xFz=kw.get("xFz"), An=kw.get("An", -4.6))


def sweep(n):
    """Random cases across the regimes, the turbulent and cavitating ranges,
    valve sizes 1 in to 24 in and pipe walls of other materials."""
    rnd = random.Random(60534)
    cases = []
    while len(cases) < n:
        d = 10 ** rnd.uniform(math.log10(0.02), math.log10(0.6))
        Di = d * rnd.uniform(1.0, 2.0)
        common = dict(d=d, Di=Di, t_pipe=Di * rnd.uniform(0.02, 0.08), FL=rnd.uniform(0.5, 0.95),
                      Fd=rnd.uniform(0.2, 1.0), Cv=10 ** rnd.uniform(0, 0.5) * 30000 * d * d,
                      rho_pipe=rnd.choice([7800.0, 2700.0, 8900.0]),
                      c_pipe=rnd.choice([5000.0, 5100.0, 3800.0]))
        P1 = 10 ** rnd.uniform(5.2, 7.0)
        if rnd.random() < 0.5:
            gas_ = dict(T1=rnd.uniform(250, 700), gamma=rnd.uniform(1.1, 1.67),
                        MW=rnd.uniform(2, 60), Z=rnd.uniform(0.85, 1.0))
            P2 = P1 * 10 ** rnd.uniform(-1.7, -0.01)
            rho = P1 * gas_["MW"] / (gas_["Z"] * R * gas_["T1"])
            c2 = math.sqrt(gas_["gamma"] * R * gas_["T1"] / gas_["MW"])
            # pipe Mach number from 0.01 to 0.5
            m = rnd.uniform(0.01, 0.5) * math.pi / 4 * Di * Di * rho * P2 / P1 * c2
            cases.append((f"sweep gas {len(cases)}", "gas",
                          dict(common, **gas_, m=m, P1=P1, P2=P2, An=rnd.uniform(-4.4, -3.6))))
        else:
            Psat = P1 * 10 ** rnd.uniform(-3, -0.5)
            P2 = Psat + (P1 - Psat) * rnd.uniform(0.05, 0.97)
            liq = dict(rho=rnd.uniform(600, 1200), Psat=Psat, c=rnd.uniform(1000, 1600))
            m = rnd.uniform(0.5, 5) * math.pi / 4 * Di * Di * liq["rho"]
            kw = dict(common, **liq, m=m, P1=P1, P2=P2, An=rnd.uniform(-4.8, -4.2))
            if rnd.random() < 0.3:
                kw["xFz"] = rnd.uniform(0.15, 0.6)
            cases.append((f"sweep liquid {len(cases)}", "liquid", kw))
    return cases


def compare(program, cases):
    lines = "".join(json.dumps(dict(kind=kind, **kw)) + "\n" for _, kind, kw in cases)
    out = subprocess.run([program], input=lines, capture_output=True, text=True, check=True)
    ours = [json.loads(line) for line in out.stdout.splitlines()]
    if len(ours) != len(cases):
        raise SystemExit(f"the table program answered {len(ours)} of {len(cases)} cases")
    rows = []
    for (name, kind, kw), mine in zip(cases, ours):
        theirs = (fluids_gas if kind == "gas" else fluids_liquid)(kw)
        if "LpAe1m" not in mine:
            rows.append((name, None, theirs, None, mine.get("problem")))
            continue
        note = (f"regime {'I II III IV V'.split()[mine['regime'] - 1]}"
                + (", outlet noise" if mine["outletNoise"] else "")
                if kind == "gas" else ("cavitating" if mine["cavitating"] else "turbulent"))
        rows.append((name, mine["LpAe1m"], theirs, mine["LpAe1m"] - theirs, note))
    return rows


def main():
    program = sys.argv[1]
    extra = int(sys.argv[sys.argv.index("--sweep") + 1]) if "--sweep" in sys.argv else 0
    failed = 0
    print(f"{'case':44} {'ours dB(A)':>11} {'fluids':>9} {'diff dB':>9}  ")
    for name, ours, theirs, diff, note in compare(program, CASES):
        if ours is None:
            print(f"{name:44} {'refused':>11} {theirs:9.3f} {'':>9}  {note}")
            failed += 1
            continue
        bad = abs(diff) > TOLERANCE_DB
        failed += bad
        print(f"{name:44} {ours:11.3f} {theirs:9.3f} {diff:9.2e}  {note}"
              f"{'  <-- differs' if bad else ''}")
    if extra:
        rows = compare(program, sweep(extra))
        refused = [r for r in rows if r[1] is None]
        worst = max((r for r in rows if r[1] is not None), key=lambda r: abs(r[3]))
        failed += len(refused) + sum(abs(r[3]) > TOLERANCE_DB for r in rows if r[1] is not None)
        print(f"sweep of {extra}: {len(refused)} refused, largest difference "
              f"{worst[3]:.2e} dB ({worst[0]}, {worst[4]})")
        for r in refused:
            print(f"  refused {r[0]}: {r[4]}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
