/*
 * Holds the added provinces in two forms, hash buckets for Contains and a list for the ordered
 * walk, which Add and Clear change together so they agree.
 */
#include "orders/province_set.h"

#include "map/province.h"

#include <algorithm>

// A count of zero or less becomes one bucket, as GetBucket divides by the count.
CProvinceSet::CProvinceSet(int bucketCount) : m_Buckets(static_cast<std::size_t>(std::max(bucketCount, 1)))
{
}

std::size_t CProvinceSet::GetBucket(const CProvince& province) const
{
    return static_cast<unsigned>(province.GetProvinceID()) % m_Buckets.size();
}

void CProvinceSet::Add(CProvince* province)
{
    if (province == nullptr)
        return;
    m_Buckets[GetBucket(*province)].push_back(province);
    m_Provinces.push_back(province);
}

bool CProvinceSet::Contains(const CProvince* province) const
{
    if (province == nullptr)
        return false;
    const std::vector<CProvince*>& bucket = m_Buckets[GetBucket(*province)];
    return std::find(bucket.begin(), bucket.end(), province) != bucket.end();
}

void CProvinceSet::Clear()
{
    for (std::vector<CProvince*>& bucket : m_Buckets)
        bucket.clear();
    m_Provinces.clear();
}
