#pragma once
// Member forms that many game commands share.

#include "persistence/country_tag.h"
#include "persistence/ref.h"

#include <cstdint>

class CCommand;
class CReader;
class CUnit;
class CWriter;

// key = "TAG": the three letters as a quoted text.
void WriteCountryMember(CWriter& writer, int key, const CCountryTag& country);
// The tag of the text through the country database; the null tag (index 0)
// when the text names no country.
void ReadCountryMember(CReader& reader, CCountryTag& country);

// unit = id: the unit's reference as its id.
void WriteUnitMember(CWriter& writer, const CRef<CUnit>& unit);
// The unit of the id read; the reference stays as it was when no id is read.
void ReadUnitMember(CReader& reader, CRef<CUnit>& unit);

// Whether the command's sender may act for the country: the machine of a
// human player who holds it, or the host for a country that no human holds.
bool SenderControls(const CCommand& command, const CCountryTag& country);
// Whether the sender may command the unit: whoever may act for its owner.
// The rules' own moves are posted by that machine too (CUnit::IsCommandedHere).
bool SenderControls(const CCommand& command, const CUnit& unit);

// The current value as a plain decimal number, saturated to 32 bits; a text
// that is no number reads as 0, with no error. The value is taken.
std::int32_t ReadDecimalMember(CReader& reader);
