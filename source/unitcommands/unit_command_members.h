#pragma once
// Member forms of the commands that reorganise units: references of any
// class written as identity blocks, lists of unit references, and names
// from peers made safe to show and store.

#include "persistence/id.h"
#include "persistence/reader.h"
#include "persistence/ref.h"

#include <string>
#include <vector>

class CCommand;
class CUnit;
class CWriter;

// key = { id type }, then the newline of the text form.
void WriteIdMember(CWriter& writer, int key, const CID& id);
// key = { id type } without the newline.
void WriteIdMemberInline(CWriter& writer, int key, const CID& id);

// Points the reference at the identity read; unchanged when none is read.
template <class T>
void ReadRefMember(CReader& reader, CRef<T>& ref)
{
    CID id;
    if (reader.ReadId(id))
        ref.SetId(id);
}

// key = { { id type } ... }; nothing for an empty list.
void WriteIdListMember(CWriter& writer, int key, const std::vector<CID>& ids);
// Identity blocks up to the closing brace, each appended; anything else in
// the block is reported and passed over.
void ReadIdListMember(CReader& reader, std::vector<CID>& ids);

// A unit reference read and appended to the list.
void AppendUnitMember(CReader& reader, std::vector<CRef<CUnit>>& units);

// Every reference finds a unit, all of one owner that the sender controls,
// none listed twice; the units found, in list order. False for an empty list.
bool ResolveOwnUnits(const CCommand& command, std::vector<CRef<CUnit>>& refs, std::vector<CUnit*>& units);

// A name from a peer: the colour, icon and word-mark bytes and control
// characters dropped, at most 255 bytes kept.
std::string MakeSafeUnitName(const std::string& name);
