#!/usr/bin/env python3
"""Synthesises the game's sounds and its two music loops.

Run from anywhere: python3 tools/gen_audio.py. Writes 22050 Hz mono 16-bit WAV files to
assets/Audio/. Only the standard library is used (wave, math, random, struct). The output
is deterministic: every random draw comes from a seeded generator.

The music loops are built so the last sample runs into the first without a click: every
note is rendered into a ring buffer the length of the loop, so a tail that runs past the
end wraps round to the start, exactly as it would when the loop plays again.
"""
import math
import os
import random
import struct
import wave

RATE = 22050
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Audio")
TAU = 2.0 * math.pi


# ---- building blocks --------------------------------------------------------------------
def silence(seconds):
    return [0.0] * int(seconds * RATE)


def envelope(n, attack, release, curve=1.0):
    """Linear attack, then an exponential-ish decay to zero at the end."""
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = []
    for i in range(n):
        g = 1.0
        if i < a:
            g = i / a
        tail = n - i
        if tail < r:
            g *= (tail / r) ** curve
        out.append(g)
    return out


def osc(kind, phase):
    p = phase % 1.0
    if kind == "sine":
        return math.sin(TAU * p)
    if kind == "square":
        return 1.0 if p < 0.5 else -1.0
    if kind == "saw":
        return 2.0 * p - 1.0
    if kind == "tri":
        return 4.0 * abs(p - 0.5) - 1.0
    raise ValueError(kind)


def tone(seconds, f0, f1=None, kind="sine", amp=0.8, attack=0.005, release=0.05, curve=1.0,
         vibrato=0.0):
    """A voice gliding exponentially from f0 to f1."""
    f1 = f0 if f1 is None else f1
    n = int(seconds * RATE)
    env = envelope(n, attack, release, curve)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / max(1, n - 1)
        f = f0 * (f1 / f0) ** t
        if vibrato:
            f *= 1.0 + vibrato * math.sin(TAU * 5.5 * i / RATE)
        phase += f / RATE
        out.append(amp * env[i] * osc(kind, phase))
    return out


def noise(seconds, amp=0.5, seed=1, attack=0.002, release=0.05, curve=1.0):
    rng = random.Random(seed)
    n = int(seconds * RATE)
    env = envelope(n, attack, release, curve)
    return [amp * env[i] * (rng.random() * 2.0 - 1.0) for i in range(n)]


def lowpass(samples, cutoff0, cutoff1=None):
    """One-pole low-pass whose cutoff glides from cutoff0 to cutoff1 (Hz)."""
    cutoff1 = cutoff0 if cutoff1 is None else cutoff1
    out = []
    y = 0.0
    n = len(samples)
    for i, x in enumerate(samples):
        c = cutoff0 + (cutoff1 - cutoff0) * i / max(1, n - 1)
        k = 1.0 - math.exp(-TAU * c / RATE)
        y += k * (x - y)
        out.append(y)
    return out


def highpass(samples, cutoff):
    lp = lowpass(samples, cutoff)
    return [x - l for x, l in zip(samples, lp)]


def bandpass(samples, centre, q):
    """Two-pole resonator (a formant)."""
    w = TAU * centre / RATE
    r = math.exp(-w / (2.0 * q))
    a1, a2 = -2.0 * r * math.cos(w), r * r
    gain = (1.0 - r * r) * 0.5
    y1 = y2 = 0.0
    out = []
    for x in samples:
        y = gain * x - a1 * y1 - a2 * y2
        y2, y1 = y1, y
        out.append(y)
    return out


def mix(*tracks, offsets=None):
    offsets = offsets or [0.0] * len(tracks)
    n = max(int(o * RATE) + len(t) for t, o in zip(tracks, offsets))
    out = [0.0] * n
    for t, o in zip(tracks, offsets):
        s = int(o * RATE)
        for i, v in enumerate(t):
            out[s + i] += v
    return out


def gain(samples, g):
    return [v * g for v in samples]


def normalise(samples, peak=0.85):
    m = max(1e-9, max(abs(v) for v in samples))
    return [v * peak / m for v in samples]


def fade_edges(samples, seconds=0.003):
    """Zero the very first and last samples so a one-shot never starts or stops with a click."""
    n = min(len(samples) // 2, int(seconds * RATE))
    out = list(samples)
    for i in range(n):
        g = i / n
        out[i] *= g
        out[-1 - i] *= g
    return out


def write(name, samples):
    os.makedirs(ROOT, exist_ok=True)
    path = os.path.join(ROOT, name + ".wav")
    frames = bytearray()
    for v in samples:
        frames += struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))
    print("wrote", os.path.relpath(path), f"{len(samples) / RATE:.2f}s")


# ---- effects ------------------------------------------------------------------------------
def sfx_dash():
    whoosh = lowpass(noise(0.28, 0.9, seed=11, attack=0.03, release=0.2, curve=2.0), 600, 4200)
    body = tone(0.22, 180, 420, "tri", 0.25, attack=0.01, release=0.15)
    return normalise(mix(highpass(whoosh, 200), body), 0.8)


def sfx_attack_hit():
    thump = tone(0.16, 160, 45, "sine", 1.0, attack=0.001, release=0.14, curve=2.0)
    crack = lowpass(noise(0.09, 1.0, seed=21, attack=0.0005, release=0.08, curve=3.0), 5000, 900)
    snap = tone(0.05, 900, 300, "square", 0.2, attack=0.0005, release=0.04)
    return fade_edges(normalise(mix(thump, crack, snap), 0.9))


def sfx_attack_clash():
    ring = []
    for f, a in ((1240, 0.5), (1873, 0.35), (2660, 0.25), (3410, 0.15)):
        ring = mix(ring, tone(0.45, f, f * 0.98, "sine", a, attack=0.001, release=0.42, curve=3))
    tick = highpass(noise(0.03, 0.8, seed=31, attack=0.0005, release=0.025), 1500)
    return fade_edges(normalise(mix(ring, tick), 0.75))


def sfx_knocked():
    boom = tone(0.35, 120, 38, "sine", 1.0, attack=0.002, release=0.3, curve=2.0)
    rumble = lowpass(noise(0.35, 0.9, seed=41, attack=0.002, release=0.3, curve=2.0), 1800, 200)
    swish = highpass(noise(0.3, 0.3, seed=42, attack=0.05, release=0.2), 2500)
    return fade_edges(normalise(mix(boom, rumble, swish, offsets=[0, 0, 0.05]), 0.9))


def sfx_blow_to_dead():
    blast = lowpass(noise(0.9, 1.0, seed=51, attack=0.002, release=0.85, curve=2.5), 3000, 150)
    drop = tone(0.8, 200, 30, "saw", 0.45, attack=0.002, release=0.7, curve=2.0)
    sparkle = tone(0.5, 2400, 900, "tri", 0.12, attack=0.01, release=0.4)
    return fade_edges(normalise(mix(blast, lowpass(drop, 900), sparkle), 0.9))


def sfx_dead():
    fall = tone(0.55, 660, 110, "square", 0.35, attack=0.005, release=0.3)
    poof = lowpass(noise(0.5, 0.8, seed=61, attack=0.01, release=0.4, curve=2), 2200, 300)
    return fade_edges(normalise(mix(lowpass(fall, 1800), poof, offsets=[0, 0.1]), 0.8))


def sfx_rebirth():
    notes = [523.25, 659.25, 783.99, 1046.5]
    parts = [tone(0.22, f, f, "tri", 0.5, attack=0.005, release=0.18) for f in notes]
    shimmer = highpass(noise(0.5, 0.08, seed=71, attack=0.1, release=0.3), 4000)
    return fade_edges(normalise(mix(*parts, shimmer, offsets=[0, 0.07, 0.14, 0.21, 0.05]), 0.7))


def sfx_stat_up():
    notes = [659.25, 880.0, 1318.5]
    parts = [tone(0.3, f, f * 1.01, "sine", 0.5, attack=0.003, release=0.27, curve=2) for f in notes]
    return fade_edges(normalise(mix(*parts, offsets=[0, 0.06, 0.12]), 0.7))


def sfx_skill_start():
    rise = tone(0.35, 220, 880, "saw", 0.4, attack=0.02, release=0.1)
    return fade_edges(normalise(mix(lowpass(rise, 400, 3000), tone(0.35, 440, 1760, "sine", 0.3)), 0.7))


def sfx_skill_trigger():
    zap = tone(0.25, 1400, 200, "square", 0.5, attack=0.001, release=0.2, curve=2)
    hiss = highpass(noise(0.25, 0.5, seed=81, attack=0.001, release=0.2), 3000)
    return fade_edges(normalise(mix(lowpass(zap, 2500), hiss), 0.8))


def sfx_button():
    return fade_edges(normalise(tone(0.06, 1200, 900, "tri", 0.6, attack=0.001, release=0.05), 0.6))


def grunt(seed, f0, f1, vowel):
    """A short voiced 'hup'/'hah': a gliding buzz through two formants."""
    formants = {"a": (800, 1200), "u": (350, 800), "e": (500, 1800), "o": (500, 900)}[vowel]
    buzz = tone(0.2, f0, f1, "saw", 0.8, attack=0.01, release=0.12, curve=1.5, vibrato=0.02)
    breath = noise(0.2, 0.15, seed=seed, attack=0.005, release=0.15)
    src = mix(buzz, breath)
    voiced = mix(bandpass(src, formants[0], 5), gain(bandpass(src, formants[1], 7), 0.6))
    return fade_edges(normalise(voiced, 0.75))


# ---- music ----------------------------------------------------------------------------------
def note_hz(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def ring_add(ring, samples, start):
    n = len(ring)
    for i, v in enumerate(samples):
        ring[(start + i) % n] += v


def render_loop(bpm, bars, parts):
    """`parts`: list of (voice function, [(beat, midi, beats, velocity), ...])."""
    beat = 60.0 / bpm
    n = int(round(bars * 4 * beat * RATE))
    ring = [0.0] * n
    for voice, notes in parts:
        for b, midi, length, vel in notes:
            ring_add(ring, voice(midi, length * beat, vel), int(round(b * beat * RATE)))
    return ring


def v_bass(midi, seconds, vel):
    s = tone(seconds, note_hz(midi), None, "saw", 0.5 * vel, attack=0.005, release=seconds * 0.6)
    return lowpass(s, 700)


def v_lead(midi, seconds, vel):
    s = tone(seconds, note_hz(midi), None, "square", 0.18 * vel, attack=0.01,
             release=seconds * 0.5, vibrato=0.004)
    return lowpass(s, 2600)


def v_pad(midi, seconds, vel):
    a = tone(seconds, note_hz(midi), None, "tri", 0.14 * vel, attack=seconds * 0.3,
             release=seconds * 0.5)
    b = tone(seconds, note_hz(midi) * 1.003, None, "tri", 0.14 * vel, attack=seconds * 0.3,
             release=seconds * 0.5)
    return mix(a, b)


def v_pluck(midi, seconds, vel):
    return tone(min(seconds, 0.5), note_hz(midi), None, "tri", 0.3 * vel, attack=0.002,
                release=min(seconds, 0.5) * 0.9, curve=2.5)


def v_kick(_midi, _seconds, vel):
    return tone(0.18, 130, 42, "sine", 0.9 * vel, attack=0.001, release=0.16, curve=2)


def v_snare(_midi, _seconds, vel):
    body = tone(0.12, 220, 160, "tri", 0.3 * vel, attack=0.001, release=0.1)
    rattle = highpass(noise(0.16, 0.5 * vel, seed=99, attack=0.001, release=0.14, curve=2), 1200)
    return mix(body, rattle)


def v_hat(_midi, _seconds, vel):
    return highpass(noise(0.05, 0.2 * vel, seed=98, attack=0.0005, release=0.045, curve=2), 6000)


def chords(progression, beats_per_chord):
    out = []
    for i, chord in enumerate(progression):
        for m in chord:
            out.append((i * beats_per_chord, m, beats_per_chord, 1.0))
    return out


def music_lobby():
    # Calm and bright: C - Am - F - G at 96 bpm, a plucked arpeggio over a soft pad.
    prog = [(48, 60, 64, 67), (45, 57, 60, 64), (41, 53, 57, 60), (43, 55, 59, 62)]
    pad = chords([c[1:] for c in prog], 4)
    bass = [(i * 4 + b, c[0], 1.5, 0.9) for i, c in enumerate(prog) for b in (0, 2)]
    pluck = []
    for i, c in enumerate(prog):
        arp = [c[1] + 12, c[2] + 12, c[3] + 12, c[2] + 12]
        for k in range(8):
            pluck.append((i * 4 + k * 0.5, arp[k % 4], 0.5, 0.8 if k % 2 == 0 else 0.6))
    hats = [(b + 0.5, 0, 0.25, 0.5) for b in range(16)]
    loop = render_loop(96, 4, [(v_pad, pad), (v_bass, bass), (v_pluck, pluck), (v_hat, hats)])
    return normalise(loop, 0.6)


def music_battle():
    # Driving: Am - F - C - G at 140 bpm with a kick on every beat and a square lead.
    prog = [(45, 57, 60, 64), (41, 53, 57, 60), (48, 55, 60, 64), (43, 55, 59, 62)]
    bars = 8
    bass = []
    for bar in range(bars):
        root = prog[bar % 4][0]
        for k in range(8):
            bass.append((bar * 4 + k * 0.5, root + (12 if k % 4 == 3 else 0), 0.45, 1.0))
    kick = [(b, 0, 1, 1.0) for b in range(bars * 4)]
    snare = [(b, 0, 1, 0.9) for b in range(1, bars * 4, 2)]
    hats = [(b * 0.5, 0, 0.5, 0.6 if b % 2 else 0.3) for b in range(bars * 8)]
    melody_a = [69, 72, 76, 74, 72, 69, 67, 69]
    melody_b = [76, 77, 76, 72, 74, 72, 71, 67]
    lead = []
    for bar in range(4, bars):
        line = melody_a if bar % 2 == 0 else melody_b
        for k, m in enumerate(line):
            lead.append((bar * 4 + k * 0.5, m, 0.45, 1.0))
    pad = chords([c[1:] for c in prog + prog], 4)
    loop = render_loop(140, bars, [(v_bass, bass), (v_kick, kick), (v_snare, snare),
                                   (v_hat, hats), (v_lead, lead), (v_pad, pad)])
    return normalise(loop, 0.6)


def main():
    write("sfx_dash", sfx_dash())
    write("sfx_attack_hit", sfx_attack_hit())
    write("sfx_attack_clash", sfx_attack_clash())
    write("sfx_knocked", sfx_knocked())
    write("sfx_blow_to_dead", sfx_blow_to_dead())
    write("sfx_dead", sfx_dead())
    write("sfx_rebirth", sfx_rebirth())
    write("sfx_stat_up", sfx_stat_up())
    write("sfx_skill_start", sfx_skill_start())
    write("sfx_skill_trigger", sfx_skill_trigger())
    write("sfx_button", sfx_button())
    write("grunt_1", grunt(101, 190, 140, "u"))
    write("grunt_2", grunt(102, 230, 160, "a"))
    write("grunt_3", grunt(103, 170, 120, "o"))
    write("grunt_4", grunt(104, 260, 190, "e"))
    write("bgm_lobby", music_lobby())
    write("bgm_battle", music_battle())


if __name__ == "__main__":
    main()
