#!/usr/bin/python3
"""Plots of a balance study: balance_plots.py PLOTS_DIR STUDY_DIR [STUDY_DIR_B].

Reads STUDY_DIR/players/*.jsonl (and summary.json) and writes money over time, team level over time,
milestone distributions and ads per hour as PNG files, each with the 10th-90th percentile band over the
players and the median line. With a second study the two are overlaid (A against B).
"""
import glob
import json
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

MILESTONES = ["teamLevel2", "teamLevel3", "teamLevel5", "teamLevel10", "secondRunner", "thirdRunner",
              "firstSkill", "firstChampionship"]
COLOURS = ["#1f77b4", "#d62728"]


def timelines(study):
    runs = []
    for path in sorted(glob.glob(os.path.join(study, "players", "*.jsonl"))):
        with open(path) as f:
            runs.append([json.loads(line) for line in f if line.strip()])
    if not runs:
        sys.exit(f"balance_plots: no timelines under {study}/players")
    return runs


def percentile(values, p):
    v = sorted(values)
    at = p * (len(v) - 1)
    lo = int(at)
    hi = min(lo + 1, len(v) - 1)
    return v[lo] + (v[hi] - v[lo]) * (at - lo)


def band(runs, field):
    """Minute by minute: (minutes, p10, median, p90) over the players still playing."""
    longest = max(len(r) for r in runs)
    xs, lo, mid, hi = [], [], [], []
    for i in range(longest):
        values = [r[i][field] for r in runs if i < len(r)]
        xs.append(i)  # one line a game minute
        lo.append(percentile(values, 0.1))
        mid.append(percentile(values, 0.5))
        hi.append(percentile(values, 0.9))
    return xs, lo, mid, hi


def time_axis(studies):
    """A long study reads better in hours: (divisor, label)."""
    longest = max(len(r) for _, runs in studies for r in runs)
    return (60, "game hours") if longest > 180 else (1, "game minutes")


def over_time(studies, field, title, ylabel, out, log=False):
    fig, ax = plt.subplots(figsize=(8, 4.5))
    per, xlabel = time_axis(studies)
    for k, (name, runs) in enumerate(studies):
        xs, lo, mid, hi = band(runs, field)
        xs = [x / per for x in xs]
        ax.fill_between(xs, lo, hi, color=COLOURS[k], alpha=0.25, label=f"{name} 10th-90th percentile")
        ax.plot(xs, mid, color=COLOURS[k], label=f"{name} median")
    ax.set_title(title)
    ax.set_xlabel(xlabel)
    ax.set_ylabel(ylabel)
    if log:
        # Linear below 10, so an empty purse sits on the axis instead of squeezing the decades together.
        ax.set_yscale("symlog", linthresh=10)
        ax.set_ylim(bottom=min(0, ax.get_ylim()[0]))
    ax.grid(alpha=0.3)
    ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(out, dpi=110)
    plt.close(fig)


def first_minute(run, name, field, at_least):
    """The moment the bot saw the milestone (its line's "reached"), else the first line showing it."""
    for line in run:
        if line.get(field, 0) >= at_least:
            return line.get("reached", {}).get(name, line["t"]) / 60
    return None


def milestones(studies, out):
    fields = {"teamLevel2": ("teamLevel", 2), "teamLevel3": ("teamLevel", 3), "teamLevel5": ("teamLevel", 5),
              "teamLevel10": ("teamLevel", 10), "secondRunner": ("runnersOwned", 2),
              "thirdRunner": ("runnersOwned", 3), "firstSkill": ("skillsOwned", 1),
              "firstChampionship": ("championshipsFinished", 1)}
    fig, ax = plt.subplots(figsize=(9, 4.8))
    width = 0.8 / len(studies)
    for k, (name, runs) in enumerate(studies):
        data, positions, labels = [], [], []
        for i, m in enumerate(MILESTONES):
            values = [v for v in (first_minute(r, m, *fields[m]) for r in runs) if v is not None]
            reached = len(values)
            positions.append(i + (k - (len(studies) - 1) / 2) * width)
            data.append(values if values else [float("nan")])
            labels.append(f"{m}\n{reached}/{len(runs)}")
        parts = ax.boxplot(data, positions=positions, widths=width * 0.9, whis=(10, 90), showfliers=False,
                           patch_artist=True, manage_ticks=False)
        for box in parts["boxes"]:
            box.set_facecolor(COLOURS[k])
            box.set_alpha(0.45)
        ax.plot([], [], color=COLOURS[k], linewidth=8, alpha=0.45, label=name)
    ax.set_xticks(range(len(MILESTONES)))
    ax.set_xticklabels(labels if len(studies) == 1 else MILESTONES, fontsize=7)
    ax.set_ylabel("game minutes to reach (whiskers: 10th-90th percentile)")
    ax.set_title("Milestones")
    ax.grid(alpha=0.3, axis="y")
    ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(out, dpi=110)
    plt.close(fig)


def ads_per_hour(studies, out):
    fig, ax = plt.subplots(figsize=(8, 4.5))
    per, xlabel = time_axis(studies)
    for k, (name, runs) in enumerate(studies):
        for kind, style in (("rewardedAds", "-"), ("interstitialAds", "--")):
            longest = max(len(r) for r in runs)
            xs, lo, mid, hi = [], [], [], []
            for i in range(1, longest):
                rates = [r[i][kind] / (r[i]["t"] / 3600) for r in runs if i < len(r) and r[i]["t"] > 0]
                if not rates:
                    continue
                xs.append(i / per)
                lo.append(percentile(rates, 0.1))
                mid.append(percentile(rates, 0.5))
                hi.append(percentile(rates, 0.9))
            ax.fill_between(xs, lo, hi, color=COLOURS[k], alpha=0.15)
            ax.plot(xs, mid, style, color=COLOURS[k], label=f"{name} {kind} (median)")
    ax.set_title("Ads per game hour so far (band: 10th-90th percentile)")
    ax.set_xlabel(xlabel)
    ax.set_ylabel("ads per hour")
    ax.grid(alpha=0.3)
    ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(out, dpi=110)
    plt.close(fig)


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    names = ["A", "B"] if len(sys.argv) == 4 else ["players"]
    studies = [(n, timelines(d)) for n, d in zip(names, sys.argv[2:])]
    over_time(studies, "money", "Money over time", "money (symlog)", os.path.join(out, "money.png"), log=True)
    over_time(studies, "teamLevel", "Team level over time", "team level", os.path.join(out, "team_level.png"))
    milestones(studies, os.path.join(out, "milestones.png"))
    ads_per_hour(studies, os.path.join(out, "ads_per_hour.png"))


if __name__ == "__main__":
    main()
