#pragma once
// A border section of an owner area: a run of its frontier provinces on land,
// or of its ports on one stretch of sea. Theatres keep land sections as their
// fronts and save them.

#include "persistence/country_tag.h"
#include "persistence/persistent.h"

#include <vector>

class COwnerArea;
class CProvince;

class CAreaBorder : public CPersistent
{
public:
    // `provinces` as ids, `local_enemy` only when set, then `front` and `sea`.
    void WriteMembers(CWriter& writer) const override;
    // The same keys in any order; other keys are passed over silently. An id
    // that names no province of the map, and a local enemy the game does not
    // have, are logged and dropped.
    bool ReadMember(CReader& reader, int token) override;

    std::vector<CProvince*>& GetProvinces() { return m_Provinces; }
    const std::vector<CProvince*>& GetProvinces() const { return m_Provinces; }
    bool Contains(const CProvince& province) const;
    bool IsSea() const { return m_Sea; }
    void SetSea(bool sea) { m_Sea = sea; }
    const CCountryTag& GetLocalEnemy() const { return m_LocalEnemy; }
    void SetLocalEnemy(const CCountryTag& tag) { m_LocalEnemy = tag; }
    // Not saved: the area the front faces, null until set.
    const COwnerArea* GetFacedArea() const { return m_FacedArea; }
    void SetFacedArea(const COwnerArea* area) { m_FacedArea = area; }
    bool IsFront() const { return m_Front; }
    void SetFront(bool front) { m_Front = front; }

private:
    std::vector<CProvince*> m_Provinces;
    bool m_Sea = false;
    CCountryTag m_LocalEnemy;
    const COwnerArea* m_FacedArea = nullptr;
    bool m_Front = false;
};
