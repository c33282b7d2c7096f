#pragma once
// Opening one file of a data kind's folder (rules/directory_settings.h) for
// the loaders of named definitions.

#include <memory>
#include <string>
#include <string_view>

class CColor;
class CReader;

// The path of a file of the kind's folder as the directory settings of the
// program resolve it: "common" and "/static_modifiers.txt" give
// "common/static_modifiers.txt" unless a mod replaces or extends the folder.
std::string GetDataFilePath(int kind, const std::string& fileName);

// A text lexer and a reader named UNNAMED_SESSION over that path; null, with
// a log line, when the file cannot be opened.
std::unique_ptr<CReader> OpenDataFileReader(int kind, const std::string& fileName);

// Moves to the next member at the top level of a file of named definitions
// (name = { ... }) and gives its name; the reader then holds the block, for
// the new definition to read. Members whose value is no block, blocks without
// a name and stray closing braces are logged with the file and the line and
// passed over. False at the end of the input.
bool ReadNextNamedBlock(CReader& reader, std::string& name);

// The keyword of a definition's key: a key that an earlier load made a
// keyword keeps its id silently, so that loading the same data again gives the
// same ids; a key that is a keyword of the language is logged as a clash.
int RegisterDataKeyword(std::string_view name);

// A colour block { r g b } of 0 to 255 values (decimals allowed, clamped),
// as the definitions of countries and ideologies give it; alpha stays. A
// value that is no block is reported as malformed.
void ReadColorBlock255(CReader& reader, CColor& color);
// A colour block { r g b [a] } in the engine's form: a value above 1 is a 0
// to 255 value and is divided by 255, others are taken as they are; every
// channel ends between 0 and 1. A value that is no block is reported as
// malformed.
void ReadColorBlock(CReader& reader, CColor& color);
