// The lend-lease setting.

#include "country/distribute_lend_lease.h"

#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/player_screen.h"
#include "text/localised_text.h"

#include <algorithm>
#include <limits>

using namespace distribution;

namespace
{
using Int128 = __int128;
} // namespace

CFixedPoint64 CDistributeLendLease::ApplyDaily(CFixedPoint64 budget, bool)
{
    CCountry& giver = *GetCountry();
    // All deliveries are parts of this one amount; a recipient that is skipped leaves its part
    // unused rather than to the others.
    const std::int64_t available = ToThousandths(GetPartOf(budget));
    const int giverIndex = giver.GetTag().GetIndex();
    // A copy, so that the walk holds whatever a delivery touches.
    const std::vector<SLendLeaseGiven> recipients = giver.GetLendLeaseGiven();
    for (const SLendLeaseGiven& entry : recipients)
    {
        const int recipientIndex = entry.m_Target.GetIndex();
        const std::int64_t part = giver.GetLendLeaseShare(recipientIndex).GetRaw();
        // An available 20000 with a part of 500 and an effectiveness of 800 gives 10000, then 8000
        // delivered. The clamp keeps the result between 0 and the 32-bit maximum.
        const std::int64_t delivered = static_cast<std::int64_t>(std::clamp<Int128>(
            Int128{available} * part / 1000 * entry.m_Effectiveness.GetRaw() / 1000, 0,
            std::numeric_limits<std::int32_t>::max()));
        // Read afresh for each recipient, so materials used for earlier deliveries count against
        // later ones. It is all or nothing: a delivery is never cut down to fit.
        if (giver.GetMaxSupportableIC().GetRaw() < delivered)
            continue;
        giver.ConsumeResourcesForIC(SaturatedRaw(delivered));
        if (CCountry* recipient = CCountryDataBase::GetInstance().GetCountryByIndex(recipientIndex))
            recipient->AddLendLeaseReceived(SaturatedRaw(delivered), giverIndex);
    }
    return CFixedPoint64();
}

std::string CDistributeLendLease::GetNeedText() const
{
    return GetLocalisedText("DISTRIBUTE");
}

std::string CDistributeLendLease::GetName() const
{
    return GetLocalisedText("DISTRIBUTE_LENDLEASE");
}

void CDistributeLendLease::RunNeedAction()
{
    CPlayerScreen::GetCurrent().OpenLendLeaseWindow();
}

float CDistributeLendLease::GetLimit() const
{
    const CCountry& country = *GetCountry();
    if (country.GetLendLeaseGiven().empty())
        return 0.0f;
    // Multiplies in 64 bits before dividing: 120 IC at a fraction of 250 thousandths gives 30000,
    // returned as 30.0.
    const std::int64_t most =
        std::int64_t{country.GetTotalIC()} * 1000 * country.GetMaxLendLeaseFraction().GetRaw() / 1000;
    return static_cast<float>(most) / 1000.0f;
}
