#!/usr/bin/env python3
"""Draws the balance simulator's plots from its report.json (docs/simulator.md).

usage: simulator-plots.py REPORT_JSON OUT_DIR

Writes income.png, ranks.png, purchases.png, gaps.png and bottleneck.png into OUT_DIR. Exits 3,
with one line saying why, when matplotlib is missing; the simulator's page then shows its tables only.
"""
import json
import sys

try:
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
except ImportError:
    print("no plots: matplotlib is not installed (apt-get install python3-matplotlib, "
          "or scripts/install-deps)")
    sys.exit(3)

RUN_COLOURS = ["#1f77b4", "#d62728"]
PLACES = [("desk", "#8c6bb1"), ("nests", "#41ab5d"), ("bus", "#fd8d3c"), ("school", "#4292c6")]
KINDS = ["unlock_stage", "buy_location", "buy_nest", "draw_kind", "upgrade_desk", "upgrade_nests",
         "upgrade_school", "hire_manager", "upgrade_manager"]


REWARD_MARKERS = [("offlineBonus", "^"), ("airship", "o")]


def earned_at(samples, key, hour):
    """Coins earned by the first sample at or after the hour, for a marker on the earned curve."""
    for x in samples:
        if x[key] / 60 >= hour - 1e-9:
            return max(x["earned"], 0.1)
    return max(samples[-1]["earned"], 0.1) if samples else 0.1


def series(samples, key, field, broken):
    """Hours and values of one field; with `broken`, a gap where the device's clock jumped (between
    casual sessions), since a rate is not earned while the phone is away."""
    xs, ys = [], []
    for i, x in enumerate(samples):
        if broken and i > 0 and x[key] - samples[i - 1][key] > 2:
            xs.append(float("nan"))
            ys.append(float("nan"))
        xs.append(x[key] / 60)
        ys.append(max(x[field], 0.1))
    return xs, ys


def games(run):
    return [g for g in run["games"] if isinstance(g.get("record"), dict)]


def time_key(report):
    # A casual player's day runs on the device's clock; an active player's is all play.
    return ("clock", "hours of the device's clock") if report["player"] == "casual" else ("minute", "hours of play")


def save(fig, out, name):
    fig.tight_layout()
    fig.savefig(out + "/" + name, dpi=90)
    plt.close(fig)


def legend_once(ax):
    handles, names = ax.get_legend_handles_labels()
    seen = {}
    for h, n in zip(handles, names):
        seen.setdefault(n, h)
    if seen:
        ax.legend(seen.values(), seen.keys(), fontsize=8, loc="best")


def plot_income(report, out):
    key, xlabel = time_key(report)
    fig, (top, bottom) = plt.subplots(2, 1, figsize=(10, 8), sharex=True)
    for colour, run in zip(RUN_COLOURS, report["runs"]):
        for g in games(run):
            s = g["record"]["samples"]
            top.plot(*series(s, key, "earned", False), color=colour, alpha=0.7, lw=1, label=run["label"])
            bottom.plot(*series(s, key, "income", True), color=colour, alpha=0.7, lw=1, label=run["label"])
            # A bought location is the moment income should jump.
            for p in g["record"]["purchases"]:
                if p["kind"] == "buy_location":
                    bottom.axvline(p[key] / 60, color=colour, ls=":", lw=0.8)
            # The rewards that pay coins, where the player took them.
            for placement, marker in REWARD_MARKERS:
                times = [r[key] / 60 for r in g["record"].get("rewardedVideos", []) if r["placement"] == placement]
                if times:
                    top.scatter(times, [earned_at(s, key, t) for t in times], marker=marker, s=28, color=colour,
                                edgecolors="black", linewidths=0.5, zorder=3, label=placement.replace("Bonus", " bonus"))
    top.set_yscale("log")
    bottom.set_yscale("log")
    top.set_ylabel("coins earned so far")
    bottom.set_ylabel("coins earned per minute")
    bottom.set_xlabel(xlabel + " (dotted: a location bought; markers: rewards taken)")
    top.set_title("Coins earned and income per minute, one line a seed")
    for ax in (top, bottom):
        ax.grid(True, which="major", alpha=0.3)
        legend_once(ax)
    save(fig, out, "income.png")


def plot_ranks(report, out):
    key, xlabel = time_key(report)
    locations = sorted({x["location"] for run in report["runs"] for g in games(run)
                        for x in g["record"]["samples"]} or {0})
    fig, axes = plt.subplots(1, len(locations), figsize=(4 + 3.5 * len(locations), 4.5), squeeze=False)
    for ax, loc in zip(axes[0], locations):
        for colour, run in zip(RUN_COLOURS, report["runs"]):
            for g in games(run):
                ups = [r for r in g["record"]["rankUps"] if r["location"] == loc]
                if not ups:
                    continue
                xs = [ups[0][key] / 60] + [r[key] / 60 for r in ups]
                ys = [ups[0]["rank"] - 1] + [r["rank"] for r in ups]
                ax.step(xs, ys, where="post", color=colour, alpha=0.7, lw=1, label=run["label"])
        ax.set_title("Location %d" % (loc + 1))
        ax.set_xlabel(xlabel)
        ax.set_ylabel("rank")
        ax.grid(True, alpha=0.3)
        legend_once(ax)
    fig.suptitle("Rank per location, one line a seed")
    save(fig, out, "ranks.png")


def plot_purchases(report, out):
    key, xlabel = time_key(report)
    fig, ax = plt.subplots(figsize=(11, 5))
    runs = report["runs"]
    for r, (colour, run) in enumerate(zip(RUN_COLOURS, runs)):
        for si, g in enumerate(games(run)):
            xs, ys = [], []
            for p in g["record"]["purchases"]:
                if p["kind"] not in KINDS:
                    continue
                xs.append(p[key] / 60)
                # Each seed a thin row inside its kind's band, the second balance below the first.
                ys.append(KINDS.index(p["kind"]) + (r - 0.5 * (len(runs) - 1)) * 0.35
                          + (si - 0.5 * (len(games(run)) - 1)) * 0.05)
            ax.scatter(xs, ys, s=6, color=colour, alpha=0.6, label=run["label"], marker="|")
    ax.set_yticks(range(len(KINDS)))
    ax.set_yticklabels([k.replace("_", " ") for k in KINDS])
    ax.set_xlabel(xlabel)
    ax.set_title("Every purchase on a timeline")
    ax.grid(True, axis="x", alpha=0.3)
    legend_once(ax)
    save(fig, out, "purchases.png")


def plot_gaps(report, out):
    key, xlabel = time_key(report)
    rows = [(run["label"], colour, g) for colour, run in zip(RUN_COLOURS, report["runs"]) for g in games(run)]
    fig, ax = plt.subplots(figsize=(11, 1.5 + 0.4 * len(rows)))
    labels = []
    end = 0.0
    for i, (label, colour, g) in enumerate(rows):
        times = [0.0] + [p[key] for p in g["record"]["purchases"]] + [g["record"].get("clockMinutes" if key == "clock" else "minutes", 0)]
        spans = [(a / 60, (b - a) / 60) for a, b in zip(times, times[1:]) if b - a >= 2]
        end = max(end, times[-1] / 60)
        ax.broken_barh(spans, (i - 0.35, 0.7), color=colour, alpha=0.75)
        for start, length in spans:
            if length * 60 >= 10:
                ax.text(start + length / 2, i, "%.0f" % (length * 60), ha="center", va="center", fontsize=7,
                        color="white")
        labels.append("%s seed %s" % (label, g["seed"]))
    ax.set_yticks(range(len(rows)))
    ax.set_yticklabels(labels, fontsize=8)
    ax.set_xlim(0, max(end, 0.1))
    ax.set_xlabel(xlabel)
    ax.set_title("Stretches of 2 minutes or more without a purchase (numbers: minutes)")
    ax.grid(True, axis="x", alpha=0.3)
    save(fig, out, "gaps.png")


def plot_bottleneck(report, out):
    key, xlabel = time_key(report)
    runs = report["runs"]
    fig, axes = plt.subplots(1, len(runs), figsize=(6 * len(runs) + 2, 4.5), squeeze=False)
    for ax, run in zip(axes[0], runs):
        # The seeds' samples minute by minute, each place's share of the birds in the location.
        by_minute = {}
        for g in games(run):
            for s in g["record"]["samples"]:
                slot = by_minute.setdefault(round(s[key]), {p: 0.0 for p, _ in PLACES})
                for p, _ in PLACES:
                    slot[p] += s["places"][p]
        # A minute with no bird in the location (a fresh one, nothing open) has no shares.
        minutes = sorted(m for m in by_minute if sum(by_minute[m].values()) > 0)
        if minutes:
            shares = []
            for p, _ in PLACES:
                shares.append([by_minute[m][p] / sum(by_minute[m].values()) for m in minutes])
            # Smoothed over 15 minutes: the sample of one minute is a snapshot.
            width = 15
            smooth = [[sum(row[max(0, i - width + 1):i + 1]) / len(row[max(0, i - width + 1):i + 1])
                       for i in range(len(row))] for row in shares]
            ax.stackplot([m / 60 for m in minutes], smooth, colors=[c for _, c in PLACES],
                         labels=[p for p, _ in PLACES], alpha=0.85)
        ax.set_ylim(0, 1)
        ax.set_xlabel(xlabel)
        ax.set_ylabel("share of the birds")
        ax.set_title("Where the birds are: %s" % run["label"])
        ax.legend(loc="upper right", fontsize=8)
    save(fig, out, "bottleneck.png")


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[2])
        return 2
    with open(sys.argv[1], encoding="utf-8") as f:
        report = json.load(f)
    out = sys.argv[2]
    for plot in (plot_income, plot_ranks, plot_purchases, plot_gaps, plot_bottleneck):
        plot(report, out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
