// The calls of one fuzz run, made from its seed by a fixed law: the same seed and plugin give the
// same calls on every machine and system, whatever the plugin answers and however long it takes.
// Every number is drawn from SeededRandom(seed) in the order written here; below(n) is 0..n-1,
// unit() 0..1 in steps of 2^-24.
//
// The model: two instance slots; slot 0 lives the whole run, slot 1 comes and goes. Each slot
// keeps a clock t (seconds, from 0; a new instance in the slot goes on with it), whether its
// instance had a sample rate, and the events pressed on it.
// A run starts with `instantiate 0 SIZE`. Then, until the run holds `length` calls, each step
// draws a kind from the table below (weights, in this order; a kind that does not apply to the
// plugin has none) with below(the sum of weights), and a slot: slot 1 when it lives and below(3)
// is 0, else slot 0. A step may make more than one call; the run is cut at `length` calls, and
// then every live slot is de-instantiated.
//
//   frame 30         `frame`; then the release of each event pressed on the slot (`set I 0`)
//   set 24           a parameter below(count) of those that are no buffer, and its value (below)
//   time 12          k = below(16): 0-7 t += 1/60; 8 t as it is; 9 t += 1 + below(3600);
//                    10 t -= min(t, 1 + below(600)); 11 t = 0; 12 t += 0.25; each sends t;
//                    13 sends NaN, 14 +inf when below(2) is 0 else -inf, 15 -(1 + below(1000)),
//                    leaving t as it is
//   resize 5         SIZE; FFGL 2 `resize`, FFGL 1.5 `deinstantiate` then `instantiate` (a 1.x
//                    host's resize)
//   tempo 4          FFGL 2: bpm by below(8): 120, 128, 60, 174, 20 + below(281), 300, 1, 999;
//                    phase below(1001) / 1000
//   spectrum 6       plugins with FFT buffers: a buffer below(count); `samplerate 44100` first if
//                    the slot had none; shape by below(16): 0-1 silence, 2-3 full, 4-10 noise with
//                    the seed next() mod 2^32, 11-12 tone at below(bins), 13 nan, 14 negative,
//                    15 huge
//   samplerate 1     plugins with FFT buffers: 44100, 48000, 96000, 22050, 8000, 192000 by
//                    below(6)
//   second 2         slot 1: `instantiate 1 SIZE` when it is not live, else `deinstantiate 1`
//   cycle 2          slot 0 ended and made again: `deinstantiate 0`, `instantiate 0 SIZE`
//
// SIZE, by s = below(24): 1x1, 1x2, 2x1, 2x2, 3x3, 1x720, 1280x1, 7x5, 16x9, 17x33, 64x64,
// 160x120, 320x180, 333x197, 640x360, 641x359, 1280x720, 1920x1080, and for s of 18 and above
// (1 + below(1024)) x (1 + below(1024)).
//
// A value of parameter p (its min and max: 0..1 for FFGL 1.5, its range for FFGL 2): a text
// parameter gets kTexts[below(7)] (fuzz/RunGenerator.cpp). Else k = below(32); an option with
// elements takes, for k below 20, element below(count)'s value; a switch or an event, for k below
// 24, below(2) (an event's 1 is a press, released after the slot's next frame). Otherwise: 0 min,
// 1 max, 2 the default, 3 min + (max - min) * 0.5, 4-23 min + (max - min) * unit() (kept within
// min..max; whole for integers: floor(x + 0.5)), 24 NaN, 25 +inf, 26 -inf, 27 min - (max - min) -
// 1, 28 max + (max - min) + 1, 29 the largest float, 30 its negative, 31 the smallest denormal.
// Float arithmetic is IEEE single precision, rounded to nearest, as every build computes it.
#pragma once

#include <cstdint>
#include <vector>

#include "fuzz/FuzzCall.h"
#include "fuzz/FuzzTarget.h"

namespace ffglhost {

// The run of that seed: `length` calls (at least 1) and the de-instantiations after them.
std::vector<FuzzCall> generateRun(uint64_t seed, const FuzzTarget& target, int length);

}  // namespace ffglhost
