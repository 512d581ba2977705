#!/usr/bin/env python3
"""Synthesises the start and hit sounds of the fourteen skills into assets/Audio/.

Run from anywhere: python3 tools/gen_skill_audio.py. Uses the building blocks of
gen_audio.py (standard library only, deterministic). Each skill gets a sound of its own
so that a player can tell skills apart by ear.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_audio import (bandpass, fade_edges, gain, highpass, lowpass, mix, noise,  # noqa: E402
                       normalise, tone, write)


def done(samples, peak=0.8):
    return fade_edges(normalise(samples, peak))


def whoosh(seconds, f0, f1, seed, amp=0.7):
    return lowpass(noise(seconds, amp, seed=seed, attack=seconds * 0.4, release=seconds * 0.5),
                   f0, f1)


def boom(seconds, f0, f1, seed):
    body = tone(seconds, f0, f1, "sine", 0.9, release=seconds * 0.9, curve=2.0)
    crack = lowpass(noise(seconds * 0.6, 0.8, seed=seed, release=seconds * 0.5, curve=2.0),
                    3000, 200)
    return mix(body, crack)


SOUNDS = {
    # Fireball: a roaring burst that rises, then a crackling hit.
    "sfx_fireball": lambda: done(mix(whoosh(0.45, 600, 2500, 11),
                                     tone(0.45, 180, 320, "saw", 0.25, release=0.3))),
    "sfx_fire_hit": lambda: done(mix(boom(0.35, 140, 60, 12),
                                     highpass(noise(0.3, 0.4, seed=13, release=0.25), 2000))),
    # Shockwave: a heavy ground slam and a dull thud.
    "sfx_slam": lambda: done(mix(boom(0.6, 90, 35, 21), whoosh(0.5, 300, 120, 22, 0.4),
                                 offsets=[0.0, 0.05])),
    "sfx_thud": lambda: done(boom(0.25, 110, 50, 23)),
    # Boomerang: a spinning whistle; a sharp slash.
    "sfx_whoosh": lambda: done(mix(tone(0.6, 700, 1400, "tri", 0.4, vibrato=0.08),
                                   whoosh(0.6, 1500, 3500, 31, 0.5))),
    "sfx_slash": lambda: done(highpass(noise(0.18, 0.9, seed=32, release=0.15, curve=2.0), 2500)),
    # Rock throw: a grunt of effort and a stony crunch.
    "sfx_heave": lambda: done(mix(bandpass(tone(0.3, 160, 110, "saw", 0.8, release=0.2), 500, 3),
                                  whoosh(0.35, 400, 900, 41, 0.4))),
    "sfx_rock_hit": lambda: done(mix(boom(0.3, 120, 70, 42),
                                     bandpass(noise(0.25, 0.9, seed=43, release=0.2), 900, 2))),
    # Whirlwind: a swelling howl; gusty hits.
    "sfx_tornado": lambda: done(mix(bandpass(noise(1.2, 0.9, seed=51, attack=0.3, release=0.5),
                                             500, 6),
                                    tone(1.2, 220, 330, "sine", 0.2, attack=0.3, release=0.5,
                                         vibrato=0.15))),
    "sfx_wind_hit": lambda: done(whoosh(0.2, 2000, 600, 52, 0.8)),
    # Meteor: a long falling whistle; a big explosion.
    "sfx_meteor_fall": lambda: done(mix(tone(0.9, 1800, 300, "sine", 0.5, attack=0.1,
                                             release=0.2),
                                        whoosh(0.9, 800, 2500, 61, 0.5))),
    "sfx_explosion": lambda: done(mix(boom(0.9, 80, 30, 62),
                                      lowpass(noise(0.9, 0.9, seed=63, release=0.8, curve=2.0),
                                              5000, 300))),
    # Thunder: a rising electric buzz; a sharp thunder crack.
    "sfx_thunder_charge": lambda: done(mix(tone(0.5, 120, 480, "square", 0.3, attack=0.2),
                                           highpass(noise(0.5, 0.3, seed=71, attack=0.3), 3000))),
    "sfx_thunder": lambda: done(mix(highpass(noise(0.15, 1.0, seed=72, release=0.1), 1500),
                                    boom(0.8, 70, 30, 73), offsets=[0.0, 0.02])),
    # Dragon dash: a deep roar; the fire hit is shared with the fireball.
    "sfx_dragon_roar": lambda: done(mix(
        bandpass(tone(0.8, 110, 80, "saw", 0.9, attack=0.05, release=0.4, vibrato=0.05), 700, 2),
        lowpass(noise(0.8, 0.5, seed=81, release=0.4), 1200))),
    # Ice spike: a crackling freeze; a glassy shatter.
    "sfx_ice_crack": lambda: done(mix(*[tone(0.12, 2400 + 300 * i, 1800, "tri", 0.4, release=0.1)
                                        for i in range(4)],
                                      offsets=[0.0, 0.06, 0.12, 0.18])),
    "sfx_ice_hit": lambda: done(mix(highpass(noise(0.3, 0.8, seed=91, release=0.25), 3500),
                                    tone(0.3, 3200, 2600, "sine", 0.3, release=0.25))),
    # Bomb toss: a hissing fuse; the explosion is shared with the meteor.
    "sfx_fuse": lambda: done(highpass(noise(0.6, 0.6, seed=101, attack=0.02, release=0.1), 4000),
                             0.6),
    # Rocket uppercut: a blasting rocket; a solid punch.
    "sfx_rocket": lambda: done(mix(lowpass(noise(0.6, 0.9, seed=111, attack=0.02, release=0.3),
                                           1500, 4000),
                                   tone(0.6, 200, 600, "saw", 0.2, release=0.3))),
    "sfx_punch": lambda: done(mix(boom(0.2, 160, 60, 112),
                                  highpass(noise(0.06, 0.7, seed=113, release=0.05), 1500))),
    # Shuriken storm: quick metallic zips.
    "sfx_shuriken": lambda: done(mix(*[highpass(tone(0.1, 3000, 1500, "saw", 0.5, release=0.08),
                                                800) for _ in range(3)],
                                     offsets=[0.0, 0.07, 0.14])),
    # Black hole: an ominous sucking drone; a warped hit.
    "sfx_void_open": lambda: done(mix(tone(1.0, 300, 60, "sine", 0.7, attack=0.2, release=0.3),
                                      lowpass(noise(1.0, 0.5, seed=121, attack=0.3, release=0.3),
                                              2000, 200))),
    "sfx_void_hit": lambda: done(tone(0.25, 400, 90, "tri", 0.8, release=0.2, vibrato=0.2)),
    # Boxing glove: a springy boing; a huge punch.
    "sfx_spring": lambda: done(tone(0.4, 220, 660, "sine", 0.8, release=0.3, vibrato=0.3)),
    "sfx_punch_big": lambda: done(mix(boom(0.35, 130, 45, 141),
                                      highpass(noise(0.08, 0.9, seed=142, release=0.06), 1200))),
}


def main():
    for name, make in SOUNDS.items():
        write(name, gain(make(), 1.0))


if __name__ == "__main__":
    main()
