#pragma once
// The colour block of the data files and the type definitions: { r g b } or
// { r g b a }. Each channel above 1 is taken as 0 to 255 and divided by 255,
// alpha too, so that a written colour reads back as it was.

class CColor;
class CReader;
class CWriter;

// The reader stands at the colour's value (key = read, its "{" taken when the
// value is a block). Malformed blocks are reported through the reader and
// keep the channels read so far; the opaque mark is recomputed. False when
// anything was reported.
bool ReadColor(CReader& reader, CColor& color);
// " { r g b } " with integers from 0 to 255, alpha as a fourth number only
// when it is not exactly 1, and a line end.
void WriteColor(CWriter& writer, const CColor& color);
