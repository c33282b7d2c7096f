#pragma once
// The computer opponent of one country. So far only its shell: the country
// it is made for and whether it runs that country or only serves the local
// player's own country. Its agents, strategy and scripts join it later.

#include "persistence/country_tag.h"

class CCountry;
class CPassOutbox;

class COrvAI
{
public:
    // For the country of the tag and index; it does not run the country
    // until told so.
    COrvAI(const CCountryTag& tag, int index);
    COrvAI(const COrvAI&) = delete;
    COrvAI& operator=(const COrvAI&) = delete;
    ~COrvAI() = default;

    const CCountryTag& GetTag() const { return m_Tag; }
    int GetIndex() const { return m_Index; }
    // Null when the index names no country.
    CCountry* GetCountry() const { return m_Country; }

    // True: the AI runs the country; false: it only serves its player.
    bool IsInControl() const { return m_InControl != 0; }
    void SetInControl(bool inControl) { m_InControl = inControl ? 1 : 0; }

    // The AI's hour, in the parallel AI pass: what it decides goes into its
    // slot of the outbox. So far it answers the country's open diplomatic
    // offers; the agents, strategy and scripts join it with the AI.
    void TickCountryAI(CPassOutbox& outbox, unsigned slot);

private:
    void AnswerOffers(CPassOutbox& outbox, unsigned slot) const;

    CCountryTag m_Tag;
    int m_Index;
    unsigned char m_InControl = 0;
    CCountry* m_Country;
};
