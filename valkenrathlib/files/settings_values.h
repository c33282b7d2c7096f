#pragma once
// Helpers for values of the settings file, which the user may edit by hand:
// numbers are written as "%f" and every value read is brought into its range.

class CWriter;

// key=value with the value formatted "%f" (100.0 is written 100.000000).
void WriteFloatMember(CWriter& writer, int key, float value);

// The value limited to [low, high]; a value that is no number (NaN) or
// infinite gives the fallback.
float ClampSetting(float value, float low, float high, float fallback);
int ClampSetting(int value, int low, int high);
