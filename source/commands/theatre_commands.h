#pragma once
// The commands that edit a country's theatres: add a new one, give an
// existing one the areas and settings of another, remove one. Unlike most
// commands they write their own members before the base members.

#include "net/command.h"
#include "persistence/country_tag.h"
#include "persistence/id.h"
#include "persistence/keywords.h"

#include <memory>

class CTheatre;

// The theatre carried by a command: read and its lists taken, yet
// unregistered and stamping no province; a copy is written and read back.
class CCarriedTheatre
{
public:
    CCarriedTheatre();
    // Takes over a theatre made in memory.
    explicit CCarriedTheatre(std::unique_ptr<CTheatre> theatre);
    CCarriedTheatre(const CCarriedTheatre& other);
    CCarriedTheatre& operator=(const CCarriedTheatre&) = delete;
    ~CCarriedTheatre();

    void Write(CWriter& writer) const;
    // Reads a new theatre from the current block.
    void Read(CReader& reader);

    CTheatre* Get() const { return m_Theatre.get(); }
    std::unique_ptr<CTheatre> Release();

private:
    std::unique_ptr<CTheatre> m_Theatre;
};

class CAlterTheatreCommand : public TCommand<CAlterTheatreCommand, TOKEN_alter_theatre_command, false>
{
public:
    CAlterTheatreCommand() = default;
    // Carries a copy of the theatre's areas and settings.
    CAlterTheatreCommand(const CID& id, const CTheatre& theatre);

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // A theatre of a real country that the sender acts for.
    bool IsValid() const override;
    // The theatre takes over the carried one's areas and settings.
    void Execute() override;

    const CID& GetTheatreId() const { return m_Id; }
    const CTheatre* GetTheatre() const { return m_Theatre.Get(); }

private:
    CTheatre* FindTarget() const;

    CID m_Id;
    CCarriedTheatre m_Theatre;
};

class CAddTheatreCommand : public TCommand<CAddTheatreCommand, TOKEN_add_theatre_command, false>
{
public:
    CAddTheatreCommand() = default;
    // Reserves the one identity the theatre takes when it is added.
    CAddTheatreCommand(const CCountryTag& country, std::unique_ptr<CTheatre> theatre);

    // `country`, `id` (the reserved identity), `theatre`, then the base.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // A theatre naming the command's real country, which the sender acts for;
    // the identity his and free.
    bool IsValid() const override;
    // The theatre, under the reserved identity, joins the country's list.
    void Execute() override;

    const CCountryTag& GetCountry() const { return m_Country; }
    const CID& GetTheatreId() const { return m_Id; }
    const CTheatre* GetTheatre() const { return m_Theatre.Get(); }

private:
    CCountryTag m_Country;
    CID m_Id;
    CCarriedTheatre m_Theatre;
};

class CRemoveTheatreCommand : public TCommand<CRemoveTheatreCommand, TOKEN_remove_theatre_command, false>
{
public:
    CRemoveTheatreCommand() = default;
    CRemoveTheatreCommand(const CCountryTag& country, const CID& id);

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // A theatre in the list of the command's real country, which the sender
    // acts for.
    bool IsValid() const override;
    void Execute() override;

    const CCountryTag& GetCountry() const { return m_Country; }
    const CID& GetTheatreId() const { return m_Id; }

private:
    CTheatre* FindInList() const;

    CCountryTag m_Country;
    CID m_Id;
};
