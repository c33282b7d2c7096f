// The strategy record's theatres.

#include "ai/ai_strategy.h"

#include "country/country.h"
#include "map/area_border.h"
#include "map/province.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "rules/value_records.h"
#include "units/theatre.h"

#include <algorithm>

// Owns a country's theatres through m_Theatres and drops those that are removed or turned down
// after reading. A theatre enters from a saved block or through AddTheatre, and lookups hand out
// raw pointers that last until the theatre is removed. Provinces refer back by identity, so the
// teardown at a game's end clears those marks before it frees the theatres and asks for a refresh.
CAIStrategy::~CAIStrategy() = default;

bool CAIStrategy::ControlsProvince() const
{
    const CCountry* country = m_Country.GetCountry();
    return country != nullptr && country->GetNumberOfControlledProvinces() > 0;
}

bool CAIStrategy::ReadTheatre(CReader& reader)
{
    // The value must be consumed even when no theatre is wanted, or the reader would go on in the
    // middle of it.
    if (!ControlsProvince() || !reader.IsValueBlock())
    {
        reader.SkipValue();
        return true;
    }
    auto theatre = std::make_unique<CTheatre>(m_Country);
    reader.ReadBlock(*theatre);
    if (theatre->FinishRead(m_Country))
        AddTheatre(std::move(theatre));
    else
        LOG(LOG_CATEGORY_ERROR) << "A theatre of " << m_Country.ToString() << " is skipped in " << reader.GetPath()
                                << " # " << reader.GetLine() << std::endl;
    return true;
}

CTheatre& CAIStrategy::AddTheatre(std::unique_ptr<CTheatre> theatre)
{
    // The vector may move its pointers as it grows, but the theatre stays put on the heap, so the
    // returned reference outlasts later additions.
    m_Theatres.push_back(std::move(theatre));
    return *m_Theatres.back();
}

void CAIStrategy::RemoveTheatre(const CTheatre& theatre)
{
    // Matched by address, not identity; the caller's reference dangles afterwards.
    std::erase_if(m_Theatres, [&theatre](const std::unique_ptr<CTheatre>& held) { return held.get() == &theatre; });
}

CTheatre* CAIStrategy::FindTheatreOfUnit(const CID& unit) const
{
    // A null identity would otherwise match a theatre that has no unit.
    if (unit.IsNull())
        return nullptr;
    for (const std::unique_ptr<CTheatre>& theatre : m_Theatres)
        if (theatre->GetUnitId() == unit)
            return theatre.get();
    return nullptr;
}

CTheatre* CAIStrategy::FindTheatre(const CID& id) const
{
    if (id.IsNull())
        return nullptr;
    for (const std::unique_ptr<CTheatre>& theatre : m_Theatres)
        if (theatre->GetId() == id)
            return theatre.get();
    return nullptr;
}

void CAIStrategy::RemoveOwnerAreaFromTheatres(const COwnerArea& area)
{
    for (const std::unique_ptr<CTheatre>& theatre : m_Theatres)
        theatre->ForgetArea(area);
}

void CAIStrategy::DeleteTheatres()
{
    // The provinces forget the theatres, so that a theatre of the next game
    // with the same identity does not inherit them.
    for (const std::unique_ptr<CTheatre>& theatre : m_Theatres)
    {
        for (CProvince* province : theatre->GetAllProvinces())
            if (province->GetTheatre() == theatre->GetId())
                province->SetTheatre(CID());
        for (const std::unique_ptr<CAreaBorder>& front : theatre->GetFronts())
            for (CProvince* province : front->GetProvinces())
                if (province->GetTheatre() == theatre->GetId())
                    province->SetTheatre(CID());
    }
    m_Theatres.clear();
    m_TheatreRefresh = true;
}
