#!/usr/bin/env python3
"""Reference features for the lip-sync front end's tests, written from the recipe alone.

Reads raw signed 16-bit little-endian mono samples at 8000 Hz and prints one line per 10 ms
frame: c1..c8, the normalised log energy, their 9 regression deltas and 9 accelerations.
Everything is computed in double precision with numpy.
"""
import sys

import numpy as np

RATE_PERIOD = 1250            # 100-ns units per sample at 8000 Hz
FRAME, SHIFT = 200, 80        # 25 ms and 10 ms at 8000 Hz
CHANNELS, CEPSTRA = 30, 8
PRE_EMPHASIS = 0.9375


def fft_size(length):
    n = 2
    while n < length:
        n *= 2
    return n


def filter_bank(n):
    resolution = 1e7 / (RATE_PERIOD * n * 700.0)
    mel = 1127.0 * np.log(1.0 + np.arange(n // 2) * resolution)
    top = 1127.0 * np.log(1.0 + (n // 2) * resolution)
    centres = np.arange(CHANNELS + 2) / (CHANNELS + 1) * top  # centres[0] is the lower edge, 0
    lower = np.searchsorted(centres[1:CHANNELS + 2], mel, side="left")  # channels strictly below
    upper_centre = centres[lower + 1]
    lower_centre = centres[lower]
    weight = (upper_centre - mel) / (upper_centre - lower_centre)
    return lower, weight


def frame_features(frame, lower, weight, n, window, dct):
    energy = float(np.sum(frame * frame))
    log_energy = np.log(energy) if energy >= 2.45e-308 else 3.0
    emphasised = np.empty_like(frame)
    emphasised[1:] = frame[1:] - PRE_EMPHASIS * frame[:-1]
    emphasised[0] = (1.0 - PRE_EMPHASIS) * frame[0]
    spectrum = np.abs(np.fft.rfft(emphasised * window, n))[1:n // 2]
    lo, wt = lower[1:], weight[1:]
    bank = np.zeros(CHANNELS + 2)  # slots 0 and CHANNELS + 1 collect the shares that fall outside
    np.add.at(bank, lo, wt * spectrum)
    np.add.at(bank, lo + 1, (1.0 - wt) * spectrum)
    logs = np.log(np.maximum(bank[1:CHANNELS + 1], 1.0))
    return np.append(dct @ logs, log_energy)


def regression(x):
    frames = len(x)
    out = np.zeros_like(x)
    for t in range(frames):
        if frames >= 4 and t < 2:
            out[t] = x[t + 1] - x[t]
        elif frames >= 4 and t >= frames - 2:
            out[t] = x[t] - x[t - 1]
        else:
            at = lambda i: x[min(max(i, 0), frames - 1)]
            out[t] = ((at(t + 1) - at(t - 1)) + 2.0 * (at(t + 2) - at(t - 2))) / 10.0
    return out


def features(samples):
    frames = (len(samples) - FRAME) // SHIFT + 1 if len(samples) >= FRAME else 0
    n = fft_size(FRAME)
    lower, weight = filter_bank(n)
    window = 0.54 - 0.46 * np.cos(2.0 * np.pi * np.arange(FRAME) / (FRAME - 1))
    j = np.arange(1, CEPSTRA + 1)[:, None]
    k = np.arange(1, CHANNELS + 1)[None, :]
    dct = np.sqrt(2.0 / CHANNELS) * np.cos(np.pi * j * (k - 0.5) / CHANNELS)
    statics = np.array([frame_features(samples[t * SHIFT:t * SHIFT + FRAME], lower, weight, n, window, dct)
                        for t in range(frames)]).reshape(frames, CEPSTRA + 1)
    if frames:
        statics[:, -1] += 1.0 - statics[:, -1].max()
    deltas = regression(statics)
    return np.hstack([statics, deltas, regression(deltas)])


def main():
    samples = np.fromfile(sys.argv[1], dtype="<i2").astype(np.float64)
    np.savetxt(sys.stdout, features(samples), fmt="%.10g")


if __name__ == "__main__":
    main()
