#pragma once
// Three-dimensional gradient noise (the classic lattice noise with a 256-entry
// permutation and random gradients), used to vary the map's textures. The
// tables come from a generator of their own with a fixed seed, so the noise
// is the same in every run and every process whatever else drew numbers.

struct SVector3;

float GradientNoise3(const SVector3& point);
