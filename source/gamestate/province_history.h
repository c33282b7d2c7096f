#pragma once
// A province's history: owner, controller, cores, manpower, leadership,
// revolt risk, points, terrain, strategic resource, goods production,
// buildings and revolts, each a dated entry that changes the province and
// puts back exactly what it replaced.

#include "gamestate/history.h"
#include "maths/fixed_point.h"
#include "persistence/country_tag.h"

#include <string>

class CBuilding;
class CProvince;
class CRebelType;
class CStrategicResource;
class CTerrain;

class CProvinceHistory : public CHistoryContainer
{
public:
    explicit CProvinceHistory(CProvince* province) : m_Province(province) {}
    CProvince* GetProvince() const { return m_Province; }
    bool KeepsEntryDates() const override { return true; }
    void ReadEntry(const COrvDate& date, CReader& reader, int token) override;

private:
    CProvince* m_Province;
};

class CProvinceHistoryEntry : public CHistoryEntry
{
public:
    explicit CProvinceHistoryEntry(CProvince& province) : m_Province(&province) {}
    int GetType() const override;

protected:
    CProvince& Province() const { return *m_Province; }

private:
    CProvince* m_Province;
};

// The tag entries: owner, controller, add and remove core.
class CProvinceTagEntry : public CProvinceHistoryEntry
{
public:
    CProvinceTagEntry(CProvince& province, const CCountryTag& tag) : CProvinceHistoryEntry(province), m_Tag(tag) {}
    void WriteMembers(CWriter& writer) const override;
    const CCountryTag& GetTag() const { return m_Tag; }

private:
    CCountryTag m_Tag;
};

class COwnerChange : public CProvinceTagEntry
{
public:
    using CProvinceTagEntry::CProvinceTagEntry;
    int GetType() const override;
    void Execute(bool forward) override;

private:
    CCountryTag m_OldOwner;
    CCountryTag m_OldController;
};

class CControllerChange : public CProvinceTagEntry
{
public:
    using CProvinceTagEntry::CProvinceTagEntry;
    int GetType() const override;
    void Execute(bool forward) override;

private:
    CCountryTag m_OldController;
};

class CAddCoreChange : public CProvinceTagEntry
{
public:
    using CProvinceTagEntry::CProvinceTagEntry;
    int GetType() const override;
    void Execute(bool forward) override;

private:
    // Whether the apply added the core: only then does the undo remove it.
    bool m_Changed = false;
};

class CRemoveCoreChange : public CProvinceTagEntry
{
public:
    using CProvinceTagEntry::CProvinceTagEntry;
    int GetType() const override;
    void Execute(bool forward) override;

private:
    bool m_Changed = false;
};

// Manpower, leadership, revolt risk and points: one value of the province.
class CProvinceValueChange : public CProvinceHistoryEntry
{
public:
    CProvinceValueChange(CProvince& province, int type, CFixedPoint value)
        : CProvinceHistoryEntry(province), m_Type(type), m_Value(value)
    {
    }
    int GetType() const override { return m_Type; }
    void Execute(bool forward) override;
    void WriteMembers(CWriter& writer) const override;
    CFixedPoint GetValue() const { return m_Value; }

private:
    CFixedPoint Get() const;
    void Set(CFixedPoint value);

    int m_Type;
    CFixedPoint m_Value;
    CFixedPoint m_Old;
};

class CTerrainChange : public CProvinceHistoryEntry
{
public:
    CTerrainChange(CProvince& province, CTerrain& terrain) : CProvinceHistoryEntry(province), m_Terrain(&terrain) {}
    int GetType() const override;
    void Execute(bool forward) override;
    // Written so that a save keeps it.
    void WriteMembers(CWriter& writer) const override;

private:
    CTerrain* m_Terrain;
    CTerrain* m_Old = nullptr;
};

class CStrategicResourceChange : public CProvinceHistoryEntry
{
public:
    CStrategicResourceChange(CProvince& province, CStrategicResource& resource)
        : CProvinceHistoryEntry(province), m_Resource(&resource)
    {
    }
    int GetType() const override;
    void Execute(bool forward) override;
    // A real resource is written, so that a save keeps it.
    bool HasMembers() const override;
    void WriteMembers(CWriter& writer) const override;

private:
    CStrategicResource* m_Resource;
    CStrategicResource* m_Old = nullptr;
};

// The production of one good: maximum and current alike.
class CProvinceDataChange : public CProvinceHistoryEntry
{
public:
    CProvinceDataChange(CProvince& province, int goods, CFixedPoint value)
        : CProvinceHistoryEntry(province), m_Goods(goods), m_Value(value)
    {
    }
    int GetType() const override;
    void Execute(bool forward) override;
    void WriteMembers(CWriter& writer) const override;

private:
    int m_Goods;
    CFixedPoint m_Value;
    CFixedPoint m_OldMaximum;
    CFixedPoint m_OldCurrent;
};

class CBuildingChange : public CProvinceHistoryEntry
{
public:
    CBuildingChange(CProvince& province, CBuilding& building, CFixedPoint level)
        : CProvinceHistoryEntry(province), m_Building(&building), m_Level(level)
    {
    }
    int GetType() const override;
    void Execute(bool forward) override;
    void WriteMembers(CWriter& writer) const override;

private:
    CBuilding* m_Building;
    CFixedPoint m_Level;
    CFixedPoint m_OldSize;
    CFixedPoint m_OldCurrentSize;
};

// A revolt: the rebels a scenario places in the province (rising when the
// game is taken up). Applying remembers the province's rebels and sets the
// entry's type and size; undoing puts the remembered ones back.
class CRevoltChange : public CProvinceHistoryEntry
{
public:
    using CProvinceHistoryEntry::CProvinceHistoryEntry;
    int GetType() const override;
    void Execute(bool forward) override;
    bool HasMembers() const override { return !m_RebelType.empty(); }
    bool ReadMember(CReader& reader, int token) override;
    void WriteMembers(CWriter& writer) const override;

private:
    std::string m_RebelType;
    std::string m_Name;
    std::string m_Leader;
    int m_Size = 0;
    // The type of that name (null when none is read or it names none) and
    // the province's rebels before the entry applied.
    const CRebelType* m_Type = nullptr;
    const CRebelType* m_OldType = nullptr;
    int m_OldSize = 0;
};
