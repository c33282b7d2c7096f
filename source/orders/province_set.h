#pragma once
// A set of provinces with a fast membership test and a stable walk: the
// provinces hashed by id into buckets, and the same provinces in the order
// they were added. Adding does not test for duplicates; a province added
// twice is walked twice. The air missions watch their areas with one.

#include <cstddef>
#include <vector>

class CProvince;

class CProvinceSet
{
public:
    explicit CProvinceSet(int bucketCount);

    // Appends the province (null is ignored).
    void Add(CProvince* province);
    bool Contains(const CProvince* province) const;
    void Clear();

    int GetCount() const { return static_cast<int>(m_Provinces.size()); }
    // In the order added.
    const std::vector<CProvince*>& GetProvinces() const { return m_Provinces; }

private:
    std::size_t GetBucket(const CProvince& province) const;

    std::vector<std::vector<CProvince*>> m_Buckets;
    std::vector<CProvince*> m_Provinces;
};
