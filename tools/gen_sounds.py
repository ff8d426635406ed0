#!/usr/bin/env python3
"""Synthesises the game's sounds into assets/sounds/*.wav (mono, 22050 Hz, 16-bit).

    python3 tools/gen_sounds.py            # writes every sound, prints duration/peak/RMS
    python3 tools/gen_sounds.py tick win   # only the named ones
    python3 tools/gen_sounds.py --out DIR  # somewhere else

Standard library only. Each sound draws from its own random generator seeded with its
name, so a run is reproducible and changing one sound leaves the others as they were.
Loops (crowd, clock_fast, music_loop) are rendered onto a circle: whatever rings past the
end is folded back onto the start, so the seam is silent. See docs/sounds.md.
"""

import math
import os
import random
import struct
import sys
import wave

SR = 22050
TWO_PI = 2.0 * math.pi


# ---------------------------------------------------------------------------- basics

def n_of(sec):
    return int(round(sec * SR))


def silence(sec):
    return [0.0] * n_of(sec)


def mix_into(dst, src, at=0.0, gain=1.0, wrap=False):
    """Adds src into dst starting at `at` seconds; with wrap, overflow folds to the start."""
    start = n_of(at)
    n = len(dst)
    for i, v in enumerate(src):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        dst[j] += v * gain


def scale(x, g):
    return [v * g for v in x]


def normalize(x, peak):
    m = max((abs(v) for v in x), default=0.0)
    return x if m == 0 else [v * (peak / m) for v in x]


def fade(x, fade_in=0.003, fade_out=0.01):
    x = list(x)
    a, b = n_of(fade_in), n_of(fade_out)
    for i in range(min(a, len(x))):
        x[i] *= i / a
    for i in range(min(b, len(x))):
        x[len(x) - 1 - i] *= i / b
    return x


def midi(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


def noise(rng, sec):
    return [rng.uniform(-1.0, 1.0) for _ in range(n_of(sec))]


def env_decay(sec, tau, attack=0.001):
    """Exponential decay with a short linear attack."""
    n, a = n_of(sec), max(1, n_of(attack))
    return [(i / a if i < a else 1.0) * math.exp(-(i / SR) / tau) for i in range(n)]


def env_ad(sec, attack, release, sustain_level=1.0):
    """Linear rise over `attack`, hold, linear fall over the last `release` seconds."""
    n, a, r = n_of(sec), max(1, n_of(attack)), max(1, n_of(release))
    out = []
    for i in range(n):
        v = sustain_level
        if i < a:
            v *= i / a
        if i > n - r:
            v *= max(0.0, (n - i) / r)
        out.append(v)
    return out


def mul(x, e):
    return [a * b for a, b in zip(x, e)]


def sine(freq, sec, phase=0.0):
    """Sine of a constant or time-varying frequency (callable of seconds)."""
    n = n_of(sec)
    out = [0.0] * n
    ph = phase
    dyn = callable(freq)
    for i in range(n):
        out[i] = math.sin(ph)
        f = freq(i / SR) if dyn else freq
        ph += TWO_PI * f / SR
    return out


def ping(freq, sec, tau, amp=1.0):
    return [amp * v for v in mul(sine(freq, sec), env_decay(sec, tau, 0.0005))]


# ---------------------------------------------------------------------------- filters

def _coeffs(kind, f, q):
    f = min(max(f, 10.0), SR * 0.49)
    w = TWO_PI * f / SR
    cw, sw = math.cos(w), math.sin(w)
    alpha = sw / (2.0 * q)
    if kind == "lp":
        b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
    elif kind == "hp":
        b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
    else:  # band pass, 0 dB peak
        b0, b1, b2 = alpha, 0.0, -alpha
    a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    return b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0


def biquad(x, kind, freq, q=0.707, block=64):
    """RBJ biquad; `freq` may be a callable of seconds, re-evaluated every block."""
    y = [0.0] * len(x)
    x1 = x2 = y1 = y2 = 0.0
    dyn = callable(freq)
    c = None if dyn else _coeffs(kind, freq, q)
    for start in range(0, len(x), block):
        if dyn:
            c = _coeffs(kind, freq(start / SR), q)
        b0, b1, b2, a1, a2 = c
        for i in range(start, min(start + block, len(x))):
            xi = x[i]
            yi = b0 * xi + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1, y2, y1 = x1, xi, y1, yi
            y[i] = yi
    return y


def onepole_lp(x, f):
    a = math.exp(-TWO_PI * f / SR)
    y, s = [0.0] * len(x), 0.0
    for i, v in enumerate(x):
        s = (1 - a) * v + a * s
        y[i] = s
    return y


# ---------------------------------------------------------------------------- tones

def table(harmonics, size=4096):
    """One cycle of a waveform from harmonic amplitudes [a1, a2, ...]."""
    t = [0.0] * size
    for k, a in enumerate(harmonics, start=1):
        if a:
            for i in range(size):
                t[i] += a * math.sin(TWO_PI * k * i / size)
    m = max(abs(v) for v in t)
    return [v / m for v in t]


SAW = table([1.0 / k for k in range(1, 16)])
SOFT_SAW = table([1.0 / (k * k ** 0.5) for k in range(1, 10)])
TRIANGLE = table([(1.0 / (k * k)) * (1 if (k // 2) % 2 == 0 else -1) if k % 2 else 0.0
                  for k in range(1, 12)])
GLOTTAL = table([1.0 / k ** 1.4 for k in range(1, 28)])


def osc(tab, freq, sec, phase=0.0):
    """Wavetable oscillator; `freq` constant or a callable of seconds."""
    n, size = n_of(sec), len(tab)
    out = [0.0] * n
    ph = phase * size
    dyn = callable(freq)
    for i in range(n):
        out[i] = tab[int(ph) % size]
        f = freq(i / SR) if dyn else freq
        ph += f * size / SR
    return out


# Formants (Hz, bandwidth Hz, relative level) of a few sung vowels.
VOWELS = {
    "a": [(800, 90, 1.0), (1200, 100, 0.55), (2800, 140, 0.25), (3600, 180, 0.12)],
    "e": [(500, 70, 1.0), (1800, 100, 0.4), (2600, 140, 0.25), (3400, 180, 0.1)],
    "i": [(300, 60, 1.0), (2250, 110, 0.35), (3000, 150, 0.3), (3700, 180, 0.1)],
    "o": [(480, 70, 1.0), (820, 90, 0.45), (2700, 140, 0.12), (3400, 180, 0.06)],
    "u": [(330, 60, 1.0), (760, 80, 0.2), (2500, 160, 0.05), (3300, 180, 0.03)],
    "l": [(360, 70, 1.0), (1100, 100, 0.2), (2700, 160, 0.08), (3400, 180, 0.04)],
}


def _lerp_formants(fa, fb, t):
    return [(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)
            for a, b in zip(fa, fb)]


def voice(f0_of, vowel_of, amp_of, sec, rng, formant_scale=1.0, breath=0.03, top=4800):
    """Additive singing voice: harmonics of f0 weighted by a formant envelope.

    f0_of(t) -> Hz; vowel_of(t) -> list of formants; amp_of(t) -> 0..1. The envelope is
    evaluated every 32 samples; sin(k*phase) comes from the Chebyshev recurrence.
    """
    n = n_of(sec)
    out = [0.0] * n
    ph = 0.0
    block = 32
    amps = []
    for start in range(0, n, block):
        t = start / SR
        f0 = f0_of(t)
        forms = [(f * formant_scale, bw * formant_scale, lv) for f, bw, lv in vowel_of(t)]
        kmax = max(1, int(top / f0))
        amps = []
        for k in range(1, kmax + 1):
            h = k * f0
            g = 0.0
            for f, bw, lv in forms:
                d = (h - f) / (bw * 0.5)
                g += lv / (1.0 + d * d)
            amps.append((g + 0.01) / k ** 0.6)
        a_env = amp_of(t)
        for i in range(start, min(start + block, n)):
            s1, c1 = math.sin(ph), math.cos(ph)
            sk_1, sk_2 = s1, 0.0
            acc = amps[0] * s1
            twoc = 2.0 * c1
            for k in range(1, len(amps)):
                sk = twoc * sk_1 - sk_2
                acc += amps[k] * sk
                sk_2, sk_1 = sk_1, sk
            out[i] = acc * a_env
            ph += TWO_PI * f0_of(i / SR) / SR
            if ph > TWO_PI * 64:
                ph -= TWO_PI * 64
    m = max((abs(v) for v in out), default=1.0) or 1.0
    out = [v / m for v in out]
    if breath > 0:
        air = biquad(noise(rng, sec), "bp", 2600 * formant_scale, 0.9)
        air = [a * amp_of(i / SR) for i, a in enumerate(air)]
        air = normalize(air, breath)
        out = [a + b for a, b in zip(out, air)]
    return out


# ---------------------------------------------------------------------------- sounds

def s_click(rng):
    d = 0.07
    body = ping(1900, d, 0.006, 1.0)
    low = ping(950, d, 0.01, 0.5)
    tr = mul(biquad(noise(rng, d), "hp", 3000), env_decay(d, 0.0015, 0.0002))
    x = [a + b + 0.6 * c for a, b, c in zip(body, low, tr)]
    return fade(x, 0.0005, 0.01)


def s_tap(rng):
    d = 0.06
    knock = ping(720, d, 0.012, 1.0)
    knock2 = ping(1340, d, 0.006, 0.45)
    tr = mul(biquad(noise(rng, d), "bp", 2500, 1.2), env_decay(d, 0.002, 0.0002))
    return fade([a + b + 0.7 * c for a, b, c in zip(knock, knock2, tr)], 0.0005, 0.008)


def _tick(rng, freq, d=0.1):
    crack = mul(biquad(noise(rng, d), "hp", 2500), env_decay(d, 0.0012, 0.0001))
    ring = ping(freq, d, 0.012, 0.8)
    body = ping(freq * 0.43, d, 0.02, 0.35)
    return [a + b + c for a, b, c in zip(crack, ring, body)]


def s_tick(rng):
    return fade(_tick(rng, 3100, 0.12), 0.0003, 0.02)


def s_clock_fast(rng):
    # Eight ticks a second, tick and tock alternating; 2 s so the loop seam lands on a beat.
    loop = 2.0
    out = silence(loop)
    for k in range(16):
        freq = 3300 if k % 2 == 0 else 2500
        mix_into(out, _tick(rng, freq, 0.1), k * 0.125, 1.0 if k % 2 == 0 else 0.8, wrap=True)
    # A faint urgent hum under the ticks.
    # Rendered over two loops and the second kept, so the filter has settled at the seam.
    hum = mul(osc(SOFT_SAW, 220, 2 * loop), [0.5 + 0.5 * math.sin(TWO_PI * 4 * i / SR)
                                             for i in range(n_of(2 * loop))])
    mix_into(out, biquad(hum, "lp", 900)[n_of(loop):], 0, 0.08)
    return out


def s_gunshot(rng):
    d = 1.1
    crack = mul(biquad(noise(rng, d), "hp", 1200), env_decay(d, 0.018, 0.0003))
    blast = mul(biquad(noise(rng, d), "lp", 2500), env_decay(d, 0.06, 0.0005))
    thump = mul(sine(lambda t: 45 + 90 * math.exp(-t / 0.03), d), env_decay(d, 0.12, 0.001))
    tail = mul(biquad(noise(rng, d), "lp", 700), env_decay(d, 0.32, 0.01))
    x = [0.9 * a + 0.7 * b + 1.0 * c + 0.25 * e for a, b, c, e in zip(crack, blast, thump, tail)]
    return fade(x, 0.0002, 0.2)


def s_glass_break(rng):
    d = 1.7
    out = silence(d)
    crack = mul(biquad(noise(rng, 0.25), "hp", 3500), env_decay(0.25, 0.025, 0.0003))
    mix_into(out, crack, 0, 1.0)
    snap = mul(biquad(noise(rng, 0.15), "bp", 1800, 1.5), env_decay(0.15, 0.02, 0.0003))
    mix_into(out, snap, 0.004, 0.7)
    # Ringing inharmonic partials of the pane.
    for f, tau, a in [(2130, 0.45, 0.35), (3410, 0.35, 0.3), (4790, 0.28, 0.25),
                      (5960, 0.22, 0.2), (7330, 0.18, 0.15), (8870, 0.12, 0.1)]:
        mix_into(out, ping(f * rng.uniform(0.98, 1.02), d, tau, a), 0.002)
    # Shards landing: tinkles thinning out over a second.
    t = 0.05
    while t < 1.35:
        f = rng.uniform(3000, 9500)
        mix_into(out, ping(f, 0.12, rng.uniform(0.012, 0.04), rng.uniform(0.1, 0.35)), t)
        t += rng.expovariate(1.0 / (0.02 + 0.09 * t))
    return fade(out, 0.0002, 0.15)


def s_cookie_break(rng):
    d = 0.45
    out = silence(d)
    mix_into(out, mul(biquad(noise(rng, 0.1), "bp", 900, 1.0), env_decay(0.1, 0.015)), 0, 0.8)
    t = 0.0
    for _ in range(11):
        burst = mul(biquad(noise(rng, 0.05), "bp", rng.uniform(1500, 5000), 1.4),
                    env_decay(0.05, rng.uniform(0.003, 0.009), 0.0002))
        mix_into(out, burst, t, rng.uniform(0.4, 1.0))
        t += rng.uniform(0.01, 0.035)
    return fade(out, 0.0003, 0.05)


def _whoosh(rng, d, f_from, f_to, peak_at):
    sweep = lambda t: f_from * (f_to / f_from) ** min(1.0, t / d)
    x = biquad(noise(rng, d), "bp", sweep, 1.6)
    e = []
    for i in range(n_of(d)):
        t = i / SR
        p = t / peak_at if t < peak_at else 1 - (t - peak_at) / (d - peak_at)
        e.append(math.sin(0.5 * math.pi * max(0.0, p)) ** 2)
    return mul(x, e)


def _thud(rng, d=0.35):
    body = mul(sine(lambda t: 42 + 60 * math.exp(-t / 0.04), d), env_decay(d, 0.09, 0.001))
    dirt = mul(biquad(noise(rng, d), "lp", 400), env_decay(d, 0.05, 0.001))
    return fade([a + 0.6 * b for a, b in zip(body, dirt)], 0.0005, 0.05)


def s_jump(rng):
    return fade(_whoosh(rng, 0.42, 500, 2600, 0.2), 0.005, 0.03)


def s_land(rng):
    return _thud(rng, 0.35)


def s_fall_down(rng):
    d = 1.5
    out = silence(d)
    mix_into(out, _whoosh(rng, 0.95, 2400, 350, 0.5), 0, 0.9)
    mix_into(out, _thud(rng, 0.5), 0.92, 1.3)
    return fade(out, 0.005, 0.05)


def _motor(rng, d, speed_of, clunk_at):
    f0 = lambda t: 55 + 95 * speed_of(t)
    buzz = osc(SAW, f0, d)
    gear = [0.55 + 0.45 * math.sin(TWO_PI * (6 + 30 * speed_of(i / SR)) * i / SR)
            for i in range(n_of(d))]
    x = biquad(mul(buzz, gear), "bp", lambda t: 500 + 900 * speed_of(t), 1.2)
    grind = biquad(noise(rng, d), "bp", lambda t: 1500 + 1500 * speed_of(t), 2.0)
    level = [min(1.0, speed_of(i / SR) * 2.5) for i in range(n_of(d))]
    out = mul([a + 0.25 * b for a, b in zip(x, grind)], level)
    out = normalize(out, 0.7)
    clunk = [a + b for a, b in zip(ping(180, 0.2, 0.03, 1.0), _thud(rng, 0.2))]
    mix_into(out, clunk, clunk_at, 0.55)
    return out


def s_head_turn_on(rng):
    # Spins up as the head swings round to face the field, then locks with a clunk.
    d = 1.05
    speed = lambda t: math.sin(math.pi * min(1.0, t / 0.85)) ** 0.7 if t < 0.85 else 0.0
    return fade(_motor(rng, d, speed, 0.83), 0.01, 0.05)


def s_head_turn_off(rng):
    # The same motor, lower and winding down: the head turns away.
    d = 1.05
    speed = lambda t: (0.8 * (1 - t / 0.85) ** 0.6 if t < 0.85 else 0.0) * min(1.0, t / 0.06)
    return fade(_motor(rng, d, speed, 0.86), 0.005, 0.05)


def s_laser(rng):
    d = 0.9
    zap_f = lambda t: 320 + 2400 * math.exp(-t / 0.09)
    zap = mul(osc(SAW, zap_f, d), env_decay(d, 0.18, 0.001))
    ring = [math.sin(TWO_PI * 57 * i / SR) for i in range(n_of(d))]
    zap = biquad([a * (0.6 + 0.4 * r) for a, r in zip(zap, ring)], "lp", 5000)
    hum = mul(osc(SOFT_SAW, lambda t: 110 + 3 * math.sin(TWO_PI * 7 * t), d),
              env_ad(d, 0.05, 0.4, 0.35))
    return fade([a + b for a, b in zip(zap, hum)], 0.0005, 0.1)


def _brass(freq, d, bright=1.0):
    x = osc(SAW, lambda t: freq * (1 + 0.004 * math.sin(TWO_PI * 5.5 * t)), d)
    x = biquad(x, "lp", lambda t: freq * (2.0 + 4.0 * bright * math.exp(-t / 0.25)), 0.8)
    return mul(x, env_ad(d, 0.025, min(0.25, d * 0.4)))


def s_win(rng):
    d = 2.1
    out = silence(d)
    notes = [(72, 0.0), (76, 0.13), (79, 0.26), (84, 0.39)]
    for m, at in notes:
        mix_into(out, _brass(midi(m), 0.22), at, 0.7)
    for m in (72, 76, 79, 84):
        mix_into(out, _brass(midi(m), 1.5, 0.7), 0.55, 0.45)
    mix_into(out, ping(midi(96), 1.2, 0.35, 0.15), 0.55)
    return fade(out, 0.002, 0.2)


def s_game_over(rng):
    d = 2.4
    out = silence(d)
    for i, m in enumerate((67, 66, 65)):
        mix_into(out, _brass(midi(m), 0.42, 0.5), i * 0.45, 0.8)
    last = osc(SAW, lambda t: midi(64) * (1 + 0.012 * math.sin(TWO_PI * 5 * t) * min(1, t / 0.3))
               * (1 - 0.03 * min(1.0, t / 1.0)), 1.05)
    last = mul(biquad(last, "lp", lambda t: 900 - 300 * min(1.0, t), 0.9), env_ad(1.05, 0.03, 0.5))
    mix_into(out, last, 1.35, 0.8)
    return fade(out, 0.002, 0.1)


def _bell(freq, d, amp=1.0, soft=False):
    """Struck bell: inharmonic partials; `soft` drops the top one and rounds the strike."""
    out = [0.0] * n_of(d)
    partials = [(1.0, 0.6, 1.0), (2.0, 0.35, 0.35), (2.76, 0.25, 0.3)]
    if not soft:
        partials.append((5.4, 0.12, 0.15))
    for ratio, tau, a in partials:
        if freq * ratio < SR * 0.45:
            tone = mul(sine(freq * ratio, d), env_decay(d, tau, 0.004 if soft else 0.0005))
            mix_into(out, tone, 0, a * amp)
    return out


def s_dialog(rng):
    d = 1.3
    out = silence(d)
    mix_into(out, _bell(midi(88), 1.0, 0.8), 0)
    mix_into(out, _bell(midi(83), 1.1, 0.7), 0.12)
    return fade(out, 0.001, 0.15)


def _babble(rng, d, n_voices, excite=0.0, loop=False):
    """A crowd: glottal buzzes at scattered pitches through moving vowel formants."""
    out = silence(d)
    vowels = list("aeiou")
    for _ in range(n_voices):
        base = rng.uniform(95, 230) * (1 + excite * 0.5)
        seq, t = [], 0.0
        while t < d + 0.4:
            seq.append((t, VOWELS[rng.choice(vowels)], rng.uniform(0.3, 1.0)))
            t += rng.uniform(0.12, 0.28)
        def at(time, seq=seq):
            lo, hi = 0, len(seq) - 1
            while lo < hi:
                mid = (lo + hi + 1) // 2
                if seq[mid][0] <= time:
                    lo = mid
                else:
                    hi = mid - 1
            return lo
        glide = lambda t, b=base: b * (1 + 0.06 * math.sin(TWO_PI * 0.7 * t + b) + excite * 0.25
                                     * min(1.0, t / 0.5))
        src = osc(GLOTTAL, glide, d, rng.random())
        syl, k = [], 0
        for i in range(n_of(d)):
            time = i / SR
            while k + 1 < len(seq) and seq[k + 1][0] <= time:
                k += 1
            t0, t1 = seq[k][0], seq[k + 1][0]
            p = (time - t0) / (t1 - t0)
            syl.append(seq[k][2] * math.sin(math.pi * p) ** 0.8)
        src = mul(src, syl)
        f1 = lambda t: seq[at(t)][1][0][0]
        f2 = lambda t: seq[at(t)][1][1][0]
        v = [a + 0.6 * b for a, b in zip(biquad(src, "bp", f1, 3.0), biquad(src, "bp", f2, 4.0))]
        mix_into(out, v, 0, rng.uniform(0.5, 1.0))
    return out


def loop_crossfade(x, loop_sec):
    """Folds a render longer than the loop: the overhang fades out over the loop's start
    while the start fades in, so the last sample runs on into the first."""
    n = n_of(loop_sec)
    over = len(x) - n
    out = x[:n]
    for i in range(over):
        g = i / over
        out[i] = x[i] * math.sqrt(g) + x[n + i] * math.sqrt(1 - g)
    return out


def s_saw_whine(rng):
    # The cutter's spinning saw: a whirring whine with a grinding edge; 1 s, loops.
    d = 1.0
    n = n_of(d)
    # Whole cycles per loop for every partial, so the seam is silent.
    whine = sine(lambda t: 880.0, d)
    over = sine(lambda t: 1760.0, d)
    hum = sine(lambda t: 220.0, d)
    grit = loop_crossfade(biquad(noise(rng, d + 0.2), "bp", 3200, 2.0), d)
    wobble = [0.8 + 0.2 * math.sin(TWO_PI * 8 * i / n) for i in range(n)]
    x = [0.5 * a + 0.2 * b + 0.3 * c + 0.45 * g for a, b, c, g in zip(whine, over, hum, grit)]
    return mul(x, wobble)


def s_crowd(rng):
    # A murmuring crowd with slow swells; 4 s, loops without a seam.
    d, over = 4.0, 0.5
    talk = normalize(_babble(rng, d + over, 10), 1.0)
    hiss = normalize(biquad(noise(rng, d + over), "bp", 700, 0.6), 1.0)
    looped = loop_crossfade([a + 0.15 * b for a, b in zip(talk, hiss)], d)
    n = n_of(d)
    swell = [0.75 + 0.25 * math.sin(TWO_PI * i / n) + 0.1 * math.sin(TWO_PI * 3 * i / n)
             for i in range(n)]
    return mul(looped, swell)


def _applause(rng, d, density):
    out = silence(d)
    t = 0.0
    while t < d:
        clap = mul(biquad(noise(rng, 0.03), "bp", rng.uniform(900, 2600), 1.0),
                   env_decay(0.03, 0.005, 0.0003))
        mix_into(out, clap, t, rng.uniform(0.3, 1.0))
        t += rng.expovariate(density)
    return out


def s_crowd_cheer(rng):
    d = 2.8
    shout = normalize(_babble(rng, d, 12, excite=1.0), 1.0)
    claps = normalize(_applause(rng, d, 180), 1.0)
    e = [min(1.0, (i / SR) / 0.25) * (1.0 if i / SR < 1.8 else max(0.0, 1 - (i / SR - 1.8) / 1.0))
         for i in range(n_of(d))]
    return fade(mul([0.8 * a + 0.55 * b for a, b in zip(shout, claps)], e), 0.01, 0.05)


def s_new_record(rng):
    d = 2.6
    out = silence(d)
    for i, m in enumerate((79, 84, 88, 91)):
        mix_into(out, _bell(midi(m), 1.4, 0.6), i * 0.1)
    cheer = normalize(_babble(rng, 2.2, 8, excite=1.2), 1.0)
    e = env_ad(2.2, 0.3, 0.9)
    mix_into(out, mul(cheer, e), 0.3, 0.45)
    mix_into(out, normalize(_applause(rng, 2.2, 120), 0.5), 0.35, 0.6)
    return fade(out, 0.002, 0.1)


def s_doll_song(rng):
    # Our own little sing-song: seven syllables, "la li la lo la le loo", 6.0 s at pitch 1,
    # so a walk phase of W seconds plays it at pitch 6/W and the song ends with the phase.
    beat = 0.75
    notes = [(67, 1, "a"), (71, 1, "i"), (74, 1, "a"), (72, 1, "o"), (71, 1, "a"), (69, 1, "e"),
             (67, 2, "u")]
    starts, t = [], 0.0
    for m, beats, v in notes:
        starts.append((t, t + beats * beat, midi(m), v))
        t += beats * beat
    total = 6.0

    def which(time):
        for i, (a, b, _, _) in enumerate(starts):
            if time < b:
                return i
        return len(starts) - 1

    def f0(time):
        i = which(time)
        a, _, f, _ = starts[i]
        prev = starts[i - 1][2] if i > 0 else f
        g = min(1.0, (time - a) / 0.06)  # a quick glide from the last note
        base = prev * (f / prev) ** g
        vib = 0.006 * math.sin(TWO_PI * 5.2 * time) * min(1.0, max(0.0, (time - a - 0.2) / 0.3))
        return base * (1 + vib)

    def vowel(time):
        i = which(time)
        a, _, _, v = starts[i]
        return _lerp_formants(VOWELS["l"], VOWELS[v], min(1.0, (time - a) / 0.07))

    def amp(time):
        i = which(time)
        a, b, _, _ = starts[i]
        rise = min(1.0, (time - a) / 0.04)
        dip = 0.55 + 0.45 * min(1.0, (time - a) / 0.08)  # the "l" is quieter than the vowel
        end = min(1.0, max(0.0, (b - 0.03 - time) / 0.09)) if i < len(starts) - 1 else \
            min(1.0, max(0.0, (total - 0.02 - time) / 0.6))
        return rise * dip * end * (0.9 if i % 2 else 1.0)

    return fade(voice(f0, vowel, amp, total, rng, formant_scale=1.18, breath=0.035), 0.002, 0.02)


def s_sad(rng):
    # A sighing "oh", falling away.
    d = 1.6
    f0 = lambda t: 320 * (0.58 ** min(1.0, t / 1.4)) * (1 + 0.01 * math.sin(TWO_PI * 4.5 * t))
    vowel = lambda t: _lerp_formants(VOWELS["o"], VOWELS["u"], min(1.0, t / 1.4))
    amp = lambda t: min(1.0, t / 0.12) * max(0.0, 1.0 - max(0.0, t - 0.5) / 1.05)
    return fade(voice(f0, vowel, amp, d, rng, formant_scale=1.05, breath=0.12), 0.003, 0.05)


def s_cry(rng):
    # A falling scream: a strained "aah" that breaks upward, then drops away with
    # distance as the member falls into the gap.
    d = 1.4
    f0 = lambda t: (470 + 160 * min(1.0, t / 0.18)) * (0.55 ** max(0.0, (t - 0.25) / 1.1)) \
        * (1 + 0.025 * math.sin(TWO_PI * 7 * t))
    vowel = lambda t: _lerp_formants(VOWELS["a"], VOWELS["o"], min(1.0, max(0.0, t - 0.3) / 1.0))
    amp = lambda t: min(1.0, t / 0.05) * max(0.0, 1.0 - max(0.0, t - 0.35) / 1.05) ** 1.5
    x = voice(f0, vowel, amp, d, rng, formant_scale=1.1, breath=0.1)
    # Farther away, duller: the top of the voice goes first.
    x = biquad(x, "lp", lambda t: 5200 * (0.3 ** max(0.0, (t - 0.3) / 1.1)), 0.7)
    return fade(x, 0.003, 0.05)


def s_rope_creak(rng):
    # Stick-slip friction: an uneven train of impulses through the rope's resonances.
    d = 0.9
    x = silence(d)
    t = 0.03
    while t < d - 0.1:
        x[n_of(t)] = rng.uniform(0.6, 1.0)
        rate = 45 + 40 * math.sin(math.pi * t / d) + rng.uniform(-8, 8)
        t += 1.0 / rate
    y = [a + 0.7 * b + 0.4 * c for a, b, c in zip(biquad(x, "bp", 650, 6.0),
                                                   biquad(x, "bp", 1450, 7.0),
                                                   biquad(x, "bp", 2900, 5.0))]
    e = [math.sin(math.pi * min(1.0, (i / SR) / d)) for i in range(n_of(d))]
    return fade(mul(y, e), 0.005, 0.05)


def s_music_loop(rng):
    # A calm, tense loop: A minor, one chord a bar at 60 bpm, a soft heartbeat and a music-box
    # figure. Everything is rendered onto the 16 s circle, so tails wrap to the start.
    loop, bar = 16.0, 4.0
    out = silence(loop)
    chords = [(57, [57, 60, 64, 69]), (53, [53, 57, 60, 65]), (50, [50, 57, 62, 65]),
              (52, [52, 56, 59, 64])]
    for b, (root, tones) in enumerate(chords):
        at = b * bar
        for m in tones:
            for det in (-0.35, 0.35):
                f = midi(m + 12) * 2 ** (det / 1200 * 10)
                pad = mul(osc(TRIANGLE, f, bar + 1.2, rng.random()), env_ad(bar + 1.2, 1.1, 1.6))
                mix_into(out, pad, at, 0.09, wrap=True)
        # Heartbeat: lub-dub on beats 1 and 3.
        for beat in (0, 2):
            for off, g in ((0.0, 1.0), (0.22, 0.6)):
                thump = mul(sine(lambda t, r=root: midi(r - 12) * (1 + 0.5 * math.exp(-t / 0.03)),
                                 0.5), env_decay(0.5, 0.12, 0.004))
                mix_into(out, thump, at + beat + off, 0.5 * g, wrap=True)
        # Music box: eighths over the chord.
        pattern = [0, 2, 3, 2, 1, 2, 3, 2]
        for k, idx in enumerate(pattern):
            m = tones[idx] + 24
            mix_into(out, _bell(midi(m), 1.2, 0.22 if k % 2 == 0 else 0.15, soft=True),
                     at + k * 0.5, wrap=True)
        # A low string swell into the next bar keeps the tension up.
        swell = mul(biquad(osc(SAW, midi(root), bar, rng.random()), "lp", 500),
                    [math.sin(math.pi * i / n_of(bar)) ** 2 for i in range(n_of(bar))])
        mix_into(out, swell, at, 0.06, wrap=True)
    # Brushed ticks on the off-beats.
    for k in range(16):
        tick = mul(biquad(noise(rng, 0.08), "hp", 6000), env_decay(0.08, 0.01, 0.001))
        mix_into(out, tick, k + 0.5, 0.05, wrap=True)
    return out


SOUNDS = {
    "click": (s_click, 0.85),
    "tap": (s_tap, 0.85),
    "tick": (s_tick, 0.85),
    "clock_fast": (s_clock_fast, 0.8),
    "gunshot": (s_gunshot, 0.95),
    "glass_break": (s_glass_break, 0.9),
    "cookie_break": (s_cookie_break, 0.85),
    "jump": (s_jump, 0.8),
    "land": (s_land, 0.9),
    "fall_down": (s_fall_down, 0.9),
    "head_turn_on": (s_head_turn_on, 0.8),
    "head_turn_off": (s_head_turn_off, 0.8),
    "laser": (s_laser, 0.8),
    "win": (s_win, 0.85),
    "game_over": (s_game_over, 0.85),
    "dialog": (s_dialog, 0.8),
    "crowd": (s_crowd, 0.8),
    "crowd_cheer": (s_crowd_cheer, 0.85),
    "new_record": (s_new_record, 0.85),
    "doll_song": (s_doll_song, 0.85),
    "sad": (s_sad, 0.85),
    "cry": (s_cry, 0.85),
    "rope_creak": (s_rope_creak, 0.8),
    "music_loop": (s_music_loop, 0.8),
    "saw_whine": (s_saw_whine, 0.7),
}


def write_wav(path, x):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767)))))
                               for v in x))


def db(v):
    return 20 * math.log10(v) if v > 0 else -math.inf


def main(argv):
    out_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds")
    names = []
    i = 0
    while i < len(argv):
        if argv[i] == "--out":
            out_dir = argv[i + 1]
            i += 2
            continue
        names.append(argv[i])
        i += 1
    unknown = [n for n in names if n not in SOUNDS]
    if unknown:
        sys.exit("unknown sound(s): " + ", ".join(unknown) + "; known: " + ", ".join(SOUNDS))
    os.makedirs(out_dir, exist_ok=True)
    for name in names or list(SOUNDS):
        fn, peak = SOUNDS[name]
        x = normalize(fn(random.Random("fourtrials-" + name)), peak)
        write_wav(os.path.join(out_dir, name + ".wav"), x)
        rms = math.sqrt(sum(v * v for v in x) / len(x))
        print(f"{name:14s} {len(x) / SR:6.2f} s  peak {db(max(abs(v) for v in x)):6.1f} dBFS"
              f"  rms {db(rms):6.1f} dBFS")


if __name__ == "__main__":
    main(sys.argv[1:])
