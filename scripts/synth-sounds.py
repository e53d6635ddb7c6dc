#!/usr/bin/env python3
"""Synthesises the game's music loop and sound effects into assets/sounds/*.wav.

Standard library only. Every random choice comes from generators with fixed seeds, so running it
again writes the same bytes. 22050 Hz, mono, 16-bit.
"""

import math
import os
import random
import struct
import wave

RATE = 22050
TAU = 2 * math.pi
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds")


def hz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix(buf, sound, at, gain=1.0, wrap=False):
    """Adds sound into buf from second `at`; with wrap, tails run on from the start (a loop)."""
    start = int(round(at * RATE))
    n = len(buf)
    for i, v in enumerate(sound):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buf[j] += v * gain


def env_decay(i, rate, attack=0.004):
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    return a * math.exp(-rate * t)


def tone(freq, seconds, partials=((1, 1.0, 3.0),), attack=0.004, vibrato=0.0, detune=0.0):
    """Sum of decaying sine partials: (multiple of freq, amplitude, decay per second)."""
    n = int(seconds * RATE)
    out = []
    phases = [0.0] * len(partials)
    for i in range(n):
        t = i / RATE
        f = freq * (1 + detune) * (1 + vibrato * math.sin(TAU * 5.5 * t))
        a = min(1.0, t / attack) if attack > 0 else 1.0
        v = 0.0
        for k, (mult, amp, decay) in enumerate(partials):
            phases[k] += TAU * f * mult / RATE
            v += amp * math.exp(-decay * t) * math.sin(phases[k])
        out.append(a * v)
    return fade_out(out, 0.03)


def sweep(f0, f1, seconds, shape="sine", curve=1.0, decay=0.0, attack=0.005):
    """A tone gliding from f0 to f1 (exponentially when curve is 1)."""
    n = int(seconds * RATE)
    out, phase = [], 0.0
    for i in range(n):
        x = i / max(1, n - 1)
        f = f0 * (f1 / f0) ** (x**curve)
        phase += TAU * f / RATE
        if shape == "sine":
            v = math.sin(phase)
        elif shape == "soft_square":  # a few odd harmonics: round, not harsh
            v = math.sin(phase) + math.sin(3 * phase) / 3 * 0.6 + math.sin(5 * phase) / 5 * 0.3
        else:  # triangle-ish
            v = math.sin(phase) - math.sin(3 * phase) / 9
        t = i / RATE
        out.append(v * min(1.0, t / attack) * math.exp(-decay * t))
    return fade_out(out, 0.015)


def noise(seconds, rng, low=None, high=None):
    """White noise through one-pole filters: `low` keeps what is above it, `high` what is below."""
    n = int(seconds * RATE)
    out = []
    lp = hp_state = 0.0
    a_hi = 1 - math.exp(-TAU * high / RATE) if high else None
    a_lo = 1 - math.exp(-TAU * low / RATE) if low else None
    for _ in range(n):
        x = rng.uniform(-1, 1)
        if a_hi:
            lp += a_hi * (x - lp)
            x = lp
        if a_lo:
            hp_state += a_lo * (x - hp_state)
            x = x - hp_state
        out.append(x)
    return out


def shaped(sound, fn):
    return [v * fn(i) for i, v in enumerate(sound)]


def fade_out(sound, seconds):
    n = min(len(sound), int(seconds * RATE))
    for k in range(n):
        sound[len(sound) - 1 - k] *= k / n
    return sound


def normalise(sound, peak):
    top = max(1e-9, max(abs(v) for v in sound))
    return [v * peak / top for v in sound]


def write(name, sound):
    os.makedirs(OUT, exist_ok=True)
    frames = struct.pack(f"<{len(sound)}h", *(max(-32767, min(32767, int(round(v * 32767)))) for v in sound))
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def bell(midi_or_freq, seconds=0.6, decay=5.0, bright=0.3):
    f = midi_or_freq if midi_or_freq > 200 else hz(midi_or_freq)
    return tone(
        f, seconds, ((1, 1.0, decay), (2.0, 0.25 * bright / 0.3, decay * 2), (3.01, bright, decay * 4))
    )


# --- music -----------------------------------------------------------------------------------

BPM = 100
BEAT = 60 / BPM
BARS = 8
LOOP = BARS * 4 * BEAT  # 19.2 seconds

CHORDS = [  # (bass root, triad) per bar
    (48, (60, 64, 67)),
    (45, (57, 60, 64)),
    (41, (57, 60, 65)),
    (43, (55, 59, 62)),
    (48, (60, 64, 67)),
    (45, (57, 60, 64)),
    (50, (57, 62, 65)),
    (43, (55, 59, 62)),
]
MELODY = [  # per bar: (eighth slot, midi note, length in eighths)
    [(0, 76, 1), (1, 79, 1), (2, 81, 2), (4, 79, 1), (5, 76, 1), (6, 74, 2)],
    [(0, 72, 2), (2, 76, 1), (3, 69, 1), (4, 72, 3), (7, 74, 1)],
    [(0, 81, 2), (2, 79, 1), (3, 81, 1), (4, 84, 2), (6, 81, 2)],
    [(0, 79, 2), (2, 74, 1), (3, 76, 1), (4, 74, 2), (6, 71, 2)],
    [(0, 76, 1), (1, 79, 1), (2, 84, 2), (4, 81, 1), (5, 79, 1), (6, 76, 2)],
    [(0, 81, 2), (2, 79, 1), (3, 76, 1), (4, 72, 2), (6, 76, 2)],
    [(0, 77, 2), (2, 76, 1), (3, 74, 1), (4, 69, 2), (6, 74, 2)],
    [(0, 74, 1), (1, 76, 1), (2, 79, 3), (6, 71, 1), (7, 74, 1)],
]


def pad_note(midi, seconds, detune):
    n = int((seconds + 0.5) * RATE)
    f = hz(midi) * (1 + detune)
    out = []
    for i in range(n):
        t = i / RATE
        a = min(1.0, t / 0.35) * (1.0 if t < seconds else math.exp(-(t - seconds) * 6))
        p = TAU * f * t
        out.append(a * (math.sin(p) + 0.22 * math.sin(2 * p) + 0.08 * math.sin(3 * p)))
    return out


def music():
    buf = silence(LOOP)
    bar = 4 * BEAT
    eighth = BEAT / 2
    rng = random.Random(1907)
    for b, (root, triad) in enumerate(CHORDS):
        t0 = b * bar
        for k, note in enumerate(triad):
            for det in (-0.0015, 0.0015):
                mix(buf, pad_note(note, bar, det), t0, 0.05, wrap=True)
        for beat in (0, 2):
            bass = tone(hz(root), 1.3, ((1, 1.0, 1.6), (2, 0.35, 3.0), (3, 0.12, 5.0)), attack=0.01)
            mix(buf, bass, t0 + beat * BEAT, 0.32, wrap=True)
        for slot, note, length in MELODY[b]:
            m = tone(hz(note), 0.35 + length * eighth, ((1, 1.0, 2.6), (2, 0.18, 6.0), (4.0, 0.22, 14.0)))
            mix(buf, m, t0 + slot * eighth, 0.22, wrap=True)
            # A soft echo a dotted eighth later.
            mix(buf, m, t0 + slot * eighth + 3 * eighth / 2, 0.07, wrap=True)
        for beat in range(4):  # shaker on the off-beats, a soft thump on one and three
            sh = shaped(noise(0.09, rng, low=5000), lambda i: env_decay(i, 45, 0.002))
            mix(buf, sh, t0 + beat * BEAT + eighth, 0.05 if beat % 2 else 0.035, wrap=True)
            if beat % 2 == 0:
                mix(buf, sweep(120, 50, 0.16, decay=18, attack=0.002), t0 + beat * BEAT, 0.2, wrap=True)
    return normalise(buf, 0.42)


# --- effects ---------------------------------------------------------------------------------


def fx_button(rng):
    pop = sweep(950, 520, 0.07, decay=40, attack=0.001)
    click = shaped(noise(0.01, rng, low=2000), lambda i: env_decay(i, 400, 0.0005))
    s = silence(0.09)
    mix(s, pop, 0)
    mix(s, click, 0, 0.3)
    return normalise(s, 0.42)


def fx_purchase_button(rng):
    s = silence(0.5)
    mix(s, bell(1319, 0.3, 12, 0.4), 0.0, 0.8)
    mix(s, bell(1976, 0.42, 8, 0.4), 0.07)
    mix(s, shaped(noise(0.2, rng, low=6000), lambda i: env_decay(i, 25)), 0.07, 0.12)
    return normalise(s, 0.5)


def fx_egg_tap(rng):
    s = silence(0.13)
    mix(s, tone(720, 0.12, ((1, 1.0, 35), (2.7, 0.4, 60)), attack=0.001), 0)
    mix(s, shaped(noise(0.012, rng, low=1500), lambda i: env_decay(i, 300, 0.0005)), 0, 0.4)
    return normalise(s, 0.45)


def fx_egg_crack(rng):
    s = silence(0.4)
    for at, amp in ((0.0, 1.0), (0.045, 0.7), (0.08, 0.55), (0.13, 0.3)):
        snap = shaped(noise(0.05, rng, low=1200, high=7000), lambda i: env_decay(i, 90, 0.0005))
        mix(s, snap, at, amp)
    mix(s, tone(300, 0.2, ((1, 1.0, 25),), attack=0.001), 0.0, 0.5)
    return normalise(s, 0.55)


def fx_speed_up(rng):
    s = silence(0.4)
    mix(
        s,
        shaped(
            sweep(380, 1250, 0.34, "triangle", curve=0.8), lambda i: 0.5 + 0.5 * math.sin(i / RATE * TAU * 3)
        ),
        0,
    )
    whoosh = shaped(noise(0.34, rng, low=900, high=6000), lambda i: math.sin(math.pi * i / (0.34 * RATE)))
    mix(s, whoosh, 0, 0.35)
    return normalise(s, 0.5)


def fx_airship(rng):
    s = silence(0.75)
    for f in (330, 440):
        horn = shaped(
            sweep(f * 0.98, f, 0.28, "soft_square", attack=0.03),
            lambda i: 1.0 if i < 0.2 * RATE else math.exp(-(i / RATE - 0.2) * 30),
        )
        mix(s, horn, 0, 0.35)
    flutter = shaped(
        noise(0.6, rng, high=1500),
        lambda i: (0.5 + 0.5 * math.sin(TAU * 24 * i / RATE)) * math.exp(-4 * i / RATE),
    )
    mix(s, flutter, 0.12, 0.6)
    return normalise(s, 0.5)


def fx_booster_activation(rng):
    s = silence(0.8)
    for k, note in enumerate((72, 76, 79, 84)):
        mix(s, bell(note, 0.45, 6, 0.35), k * 0.06, 0.7)
    mix(s, sweep(600, 2400, 0.5, "sine", decay=3), 0.0, 0.12)
    mix(s, shaped(noise(0.5, rng, low=5000), lambda i: env_decay(i, 6, 0.05)), 0.1, 0.1)
    return normalise(s, 0.55)


def fx_coins_reward(rng):
    s = silence(0.95)
    notes = (84, 86, 88, 91, 93, 96)
    for k in range(9):
        at = k * 0.065 + rng.uniform(0, 0.02)
        mix(s, bell(rng.choice(notes), 0.3, 12, 0.45), at, 0.6 - k * 0.04)
    return normalise(s, 0.5)


def fx_insufficient_coins(rng):
    s = silence(0.38)
    mix(s, sweep(233, 220, 0.13, "soft_square", decay=6, attack=0.008), 0.0, 0.6)
    mix(s, sweep(196, 175, 0.18, "soft_square", decay=6, attack=0.008), 0.15, 0.6)
    return normalise(s, 0.34)


def chirp(f0, f1, seconds):
    return shaped(
        sweep(f0, f1, seconds, "sine", curve=0.6, attack=0.003),
        lambda i: math.sin(math.pi * i / (seconds * RATE)),
    )


def fx_bird_claim(rng):
    s = silence(0.95)
    mix(s, chirp(2000, 3200, 0.07), 0.0, 0.4)
    mix(s, chirp(2200, 3400, 0.07), 0.1, 0.4)
    for note in (72, 76, 79):
        mix(s, bell(note, 0.7, 3.5, 0.3), 0.22, 0.45)
    mix(s, bell(84, 0.6, 4, 0.3), 0.32, 0.35)
    return normalise(s, 0.55)


def fx_top_bird_tap(rng):
    s = silence(0.5)
    mix(s, chirp(1800, 3200, 0.06), 0.0, 0.5)
    mix(s, chirp(2000, 3500, 0.06), 0.08, 0.5)
    flutter = shaped(
        noise(0.36, rng, low=400, high=3000),
        lambda i: (0.5 + 0.5 * math.sin(TAU * 17 * i / RATE)) * math.exp(-7 * i / RATE),
    )
    mix(s, flutter, 0.12, 0.5)
    return normalise(s, 0.5)


def fx_map_open(rng):
    s = silence(0.65)
    n = int(0.3 * RATE)
    whoosh = shaped(noise(0.3, rng, low=600, high=5000), lambda i: math.sin(math.pi * i / n) ** 2)
    mix(s, whoosh, 0, 0.5)
    mix(s, bell(79, 0.4, 6, 0.3), 0.18, 0.5)
    mix(s, bell(86, 0.4, 6, 0.3), 0.26, 0.4)
    return normalise(s, 0.5)


def fx_chest(rng):
    s = silence(1.0)
    creak = shaped(
        sweep(130, 90, 0.26, "soft_square", attack=0.02),
        lambda i: (0.6 + 0.4 * math.sin(TAU * 31 * i / RATE)) * min(1.0, (0.26 * RATE - i) / (0.05 * RATE)),
    )
    mix(s, creak, 0.0, 0.4)
    mix(s, shaped(noise(0.05, rng, low=300, high=2500), lambda i: env_decay(i, 60)), 0.25, 0.5)
    for k, note in enumerate((91, 88, 96, 93)):
        mix(s, bell(note, 0.5, 6, 0.45), 0.28 + k * 0.07, 0.45)
    return normalise(s, 0.55)


EFFECTS = {  # the names the audio module's effects carry
    "button": fx_button,
    "purchaseButton": fx_purchase_button,
    "eggTap": fx_egg_tap,
    "eggCrack": fx_egg_crack,
    "speedUp": fx_speed_up,
    "airship": fx_airship,
    "boosterActivation": fx_booster_activation,
    "coinsReward": fx_coins_reward,
    "insufficientCoins": fx_insufficient_coins,
    "birdClaim": fx_bird_claim,
    "topBirdTap": fx_top_bird_tap,
    "mapOpen": fx_map_open,
    "chest": fx_chest,
}


def main():
    write("music", music())
    for k, (name, make) in enumerate(EFFECTS.items()):
        write(name, make(random.Random(100 + k)))
    total = sum(os.path.getsize(os.path.join(OUT, f)) for f in os.listdir(OUT) if f.endswith(".wav"))
    print(f"synth-sounds: wrote {len(EFFECTS) + 1} files, {total / 1e6:.2f} MB")


if __name__ == "__main__":
    main()
