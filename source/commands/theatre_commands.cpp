// The theatre commands.

#include "commands/theatre_commands.h"

#include "ai/ai_strategy.h"
#include "commands/command_members.h"
#include "country/country.h"
#include "persistence/binary_lexer.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "units/theatre.h"
#include "units/unit_owners.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

#include <utility>

namespace
{
// The theatre's lists taken from what was read; nothing registered or
// stamped. The areas are rebuilt when the command runs.
void TheatreCommandSettle(CTheatre& theatre)
{
    // Runs after ReadBlock in both TheatreCommandCopy and CCarriedTheatre::Read, so a copied
    // theatre and a received one end up in the same state.
    theatre.TakeReadLists();
}

// A copy made by writing the theatre and reading it back.
std::unique_ptr<CTheatre> TheatreCommandCopy(const CTheatre& source)
{
    CByteBuffer buffer;
    {
        // The writer lives in its own scope, so it is closed and destroyed before the buffer is
        // read.
        CWriter writer(new CMemoryStream(&buffer, CStream::TYPE_BINARY, false, true), true);
        writer.WriteObjectMember(TOKEN_theatre, source);
        writer.Close();
    }
    // The bytes are copied into a second buffer, so the reader does not work on the local one.
    auto* stream = new CMemoryStream(new CByteBuffer(buffer), CStream::TYPE_BINARY, true);
    CReader reader("theatre copy", new CBinaryLexer(stream, true));
    auto copy = std::make_unique<CTheatre>(source.GetCountry());
    // NextMember steps onto the theatre key that wraps the block. Without one, the copy keeps only
    // the country it was made with.
    if (reader.NextMember())
        reader.ReadBlock(*copy);
    TheatreCommandSettle(*copy);
    return copy;
}

// The tag a command acts for: a real country, not the rebels, that the
// sender controls.
bool TheatreCommandMayEdit(const CCommand& command, const CCountryTag& country)
{
    // The null test on the country is what lets FindTarget and FindInList dereference it without
    // testing again.
    return country.IsValid() && !country.IsRebel() && country.GetCountry() != nullptr &&
           SenderControls(command, country);
}
} // namespace

CCarriedTheatre::CCarriedTheatre() = default;

CCarriedTheatre::CCarriedTheatre(std::unique_ptr<CTheatre> theatre) : m_Theatre(std::move(theatre))
{
}

// A deep copy: each holder owns its own theatre, and an empty holder copies to an empty one.
CCarriedTheatre::CCarriedTheatre(const CCarriedTheatre& other)
    : m_Theatre(other.m_Theatre != nullptr ? TheatreCommandCopy(*other.m_Theatre) : nullptr)
{
}

// Defined here because the header only forward-declares CTheatre, and unique_ptr needs the full
// type to delete it.
CCarriedTheatre::~CCarriedTheatre() = default;

void CCarriedTheatre::Write(CWriter& writer) const
{
    // An empty holder writes no theatre key at all, so a command read from that text has no
    // theatre and fails its IsValid.
    if (m_Theatre != nullptr)
        writer.WriteObjectMember(TOKEN_theatre, *m_Theatre);
}

std::unique_ptr<CTheatre> CCarriedTheatre::Release()
{
    // Leaves the holder null, so a second run of the add command finds no theatre and returns
    // early.
    return std::move(m_Theatre);
}

void CCarriedTheatre::Read(CReader& reader)
{
    // Starts with an empty tag and replaces a theatre read earlier. CAddTheatreCommand::IsValid
    // later demands that the theatre's country equals the command's.
    m_Theatre = std::make_unique<CTheatre>(CCountryTag());
    reader.ReadBlock(*m_Theatre);
    TheatreCommandSettle(*m_Theatre);
}

CAlterTheatreCommand::CAlterTheatreCommand(const CID& id, const CTheatre& theatre)
    : m_Id(id), m_Theatre(TheatreCommandCopy(theatre))
{
}

void CAlterTheatreCommand::WriteMembers(CWriter& writer) const
{
    writer.WriteMemberName(TOKEN_id);
    writer.WriteId(m_Id);
    writer.WriteNewline();
    m_Theatre.Write(writer);
    CCommand::WriteMembers(writer);
}

bool CAlterTheatreCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_id: reader.ReadId(m_Id); return true;
    case TOKEN_theatre: m_Theatre.Read(reader); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

CTheatre* CAlterTheatreCommand::FindTarget() const
{
    if (m_Id.IsNull())
        return nullptr;
    // The command carries no country of its own, so the right to edit is judged by the country of
    // the theatre that was found.
    CTheatre* theatre = FindTheatreById(m_Id);
    if (theatre == nullptr || !TheatreCommandMayEdit(*this, theatre->GetCountry()))
        return nullptr;
    // Only a theatre that its country still lists.
    return theatre->GetCountry().GetCountry()->GetAIStrategy().FindTheatre(m_Id) == theatre ? theatre : nullptr;
}

bool CAlterTheatreCommand::IsValid() const
{
    return m_Theatre.Get() != nullptr && FindTarget() != nullptr;
}

void CAlterTheatreCommand::Execute()
{
    // Looked up again instead of being remembered, since the theatre may have gone or changed
    // hands after IsValid ran.
    CTheatre* target = FindTarget();
    if (target == nullptr || m_Theatre.Get() == nullptr)
        return;
    // The areas must be rebuilt before CopyFrom, because a carried theatre has not had them built;
    // the other way round the target would take over areas that are not ready.
    m_Theatre.Get()->RebuildAreas();
    target->CopyFrom(*m_Theatre.Get());
    GetUnitOwners().RefreshTheatres(*target->GetCountry().GetCountry());
}

// The identity is drawn once, here, and written with the command, so whoever runs it installs the
// theatre under the same one.
CAddTheatreCommand::CAddTheatreCommand(const CCountryTag& country, std::unique_ptr<CTheatre> theatre)
    : m_Country(country), m_Id(ReserveIds(1)), m_Theatre(std::move(theatre))
{
}

void CAddTheatreCommand::WriteMembers(CWriter& writer) const
{
    WriteCountryMember(writer, TOKEN_country, m_Country);
    writer.WriteMemberName(TOKEN_id);
    writer.WriteId(m_Id);
    writer.WriteNewline();
    m_Theatre.Write(writer);
    CCommand::WriteMembers(writer);
}

bool CAddTheatreCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_country: ReadCountryMember(reader, m_Country); return true;
    case TOKEN_id: reader.ReadId(m_Id); return true;
    case TOKEN_theatre: m_Theatre.Read(reader); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CAddTheatreCommand::IsValid() const
{
    const CTheatre* theatre = m_Theatre.Get();
    // The block size of 1 matches the ReserveIds(1) of the constructor. A null identity is refused
    // by a test of its own.
    return theatre != nullptr && theatre->GetCountry() == m_Country && TheatreCommandMayEdit(*this, m_Country) &&
           AreReservedIdsValid(m_Id, 1) && !m_Id.IsNull();
}

void CAddTheatreCommand::Execute()
{
    CCountry* country = m_Country.GetCountry();
    if (country == nullptr || m_Theatre.Get() == nullptr)
        return;
    std::unique_ptr<CTheatre> theatre = m_Theatre.Release();
    theatre->Install(m_Country, m_Id);
    theatre->RebuildAreas();
    // Tag, identity and areas are set before the list takes ownership. After the move the local
    // pointer is null, so later steps go through the country.
    country->GetAIStrategy().AddTheatre(std::move(theatre));
    GetUnitOwners().RefreshTheatres(*country);
}

CRemoveTheatreCommand::CRemoveTheatreCommand(const CCountryTag& country, const CID& id) : m_Country(country), m_Id(id)
{
}

void CRemoveTheatreCommand::WriteMembers(CWriter& writer) const
{
    writer.WriteMemberName(TOKEN_id);
    writer.WriteId(m_Id);
    writer.WriteNewline();
    WriteCountryMember(writer, TOKEN_country, m_Country);
    CCommand::WriteMembers(writer);
}

bool CRemoveTheatreCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_id: reader.ReadId(m_Id); return true;
    case TOKEN_country: ReadCountryMember(reader, m_Country); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

CTheatre* CRemoveTheatreCommand::FindInList() const
{
    // Here the country comes from the command, and only that country's list is searched, so the id
    // of another country's theatre is not found.
    if (m_Id.IsNull() || !TheatreCommandMayEdit(*this, m_Country))
        return nullptr;
    return m_Country.GetCountry()->GetAIStrategy().FindTheatre(m_Id);
}

bool CRemoveTheatreCommand::IsValid() const
{
    return FindInList() != nullptr;
}

void CRemoveTheatreCommand::Execute()
{
    if (const CTheatre* theatre = FindInList())
    {
        // The theatre pointer is not used after this call; the refresh goes through m_Country.
        m_Country.GetCountry()->GetAIStrategy().RemoveTheatre(*theatre);
        GetUnitOwners().RefreshTheatres(*m_Country.GetCountry());
    }
}
