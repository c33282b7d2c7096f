// The distribution settings' common part.

#include "country/distribution_setting.h"

#include "country/country.h"
#include "maths/wide_clamp.h"
#include "text/localised_text.h"

#include <algorithm>
#include <limits>

namespace
{
constexpr int FRACTION_BITS = 15;
// 0.0075 IC, the colour rule's tolerance.
constexpr std::int64_t COLOUR_TOLERANCE_RAW = 246;

// Hundredths of a 64-bit fixed-point amount, as the colour rule compares them.
std::int64_t Hundredths(CFixedPoint64 x)
{
    return distribution::ToThousandths(x) * 1000 / 10000;
}
} // namespace

namespace distribution
{
CFixedPoint64 Multiply(CFixedPoint64 a, CFixedPoint64 b)
{
    return CFixedPoint64::FromRaw(ClampToInt64((Int128{a.GetRaw()} * b.GetRaw()) >> FRACTION_BITS));
}

CFixedPoint64 Divide(CFixedPoint64 a, CFixedPoint64 b)
{
    if (b.GetRaw() == 0)
        return CFixedPoint64();
    return CFixedPoint64::FromRaw(ClampToInt64((Int128{a.GetRaw()} << FRACTION_BITS) / b.GetRaw()));
}

bool CheckedMultiply(CFixedPoint64 a, CFixedPoint64 b, CFixedPoint64& product)
{
    const Int128 exact = (Int128{a.GetRaw()} * b.GetRaw()) >> FRACTION_BITS;
    if (exact != Int128{ClampToInt64(exact)})
        return false;
    product = CFixedPoint64::FromRaw(static_cast<std::int64_t>(exact));
    return true;
}

std::int64_t ToThousandths(CFixedPoint64 x)
{
    return ClampToInt64((Int128{x.GetRaw()} * 32768000) >> 30);
}

CFixedPoint64 FromThousandths(std::int64_t thousandths)
{
    return CFixedPoint64::FromRaw(ClampToInt64((Int128{thousandths} << 30) / 32768000));
}

CFixedPoint64 FromWhole(std::int64_t whole)
{
    return CFixedPoint64::FromRaw(ClampToInt64(Int128{whole} << FRACTION_BITS));
}

std::string ToText(CFixedPoint64 x)
{
    return Fixed64ToString(2, x.GetRaw());
}

// The 128-bit product is taken only when the 64-bit one overflows: the
// sliders' daily walks run these for every sub-unit and upgrade entry.
std::int64_t ThousandthsProduct(std::int64_t a, std::int64_t b)
{
    std::int64_t product = 0;
    if (!__builtin_mul_overflow(a, b, &product))
        return product / 1000;
    return ClampToInt64(Int128{a} * b / 1000);
}

std::int64_t ThousandthsQuotient(std::int64_t a, std::int64_t b)
{
    if (b == 0)
        return -1;
    std::int64_t scaled = 0;
    if (!__builtin_mul_overflow(a, std::int64_t{1000}, &scaled) && !(scaled == INT64_MIN && b == -1))
        return scaled / b;
    return ClampToInt64(Int128{a} * 1000 / b);
}
} // namespace distribution

CDistributionSetting::CDistributionSetting(CCountry* country)
    : m_Share(1), m_Factor(1), m_Country(country)
{
}

CDistributionSetting::~CDistributionSetting() = default;

void CDistributionSetting::SetShare(CFixedPoint64 share)
{
    if (share == m_Share)
        return;
    m_Share = share;
    OnShareChanged();
}

void CDistributionSetting::OnShareChanged()
{
}

std::string CDistributionSetting::GetNeedText() const
{
    return GetLocalisedText("SLIDER_NEED") + distribution::ToText(GetNeeded());
}

std::string CDistributionSetting::GetColorCode(CFixedPoint64) const
{
    return distribution::WHITE;
}

CFixedPoint64 CDistributionSetting::GetNeeded() const
{
    return CFixedPoint64();
}

std::string CDistributionSetting::GetTooltip(CFixedPoint64) const
{
    return std::string();
}

CFixedPoint64 CDistributionSetting::GetPartOf(CFixedPoint64 budget) const
{
    return distribution::Multiply(distribution::Multiply(budget, m_Share), m_Factor);
}

std::string CDistributionSetting::GetColorByNeed(CFixedPoint64 share) const
{
    const int ic = m_Country != nullptr ? m_Country->GetTotalIC() : 0;
    const CFixedPoint64 assigned = distribution::Multiply(distribution::FromWhole(ic), share) +
                                   CFixedPoint64::FromRaw(COLOUR_TOLERANCE_RAW);
    return Hundredths(GetNeeded()) > Hundredths(assigned) ? distribution::RED : distribution::WHITE;
}
