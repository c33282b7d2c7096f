#pragma once
// A theatre: the region in which a country fights a war, kept by the
// country's computer-opponent strategy. It holds the provinces behind its
// fronts, the fronts themselves (land border sections facing other
// controllers, owned), its key provinces, the owner areas it covers, its
// naval bases and the identity of the headquarters unit that commands it.
// Every province of the theatre carries the theatre's identity.

#include "maths/fixed_point.h"
#include "persistence/country_tag.h"
#include "persistence/id.h"
#include "persistence/reference_object.h"

#include <memory>
#include <vector>

class CAreaBorder;
class CCountry;
class COwnerArea;
class CProvince;
class CStateHash;
class CUnit;

class CTheatre final : public CReferenceObject
{
public:
    // The identity type of every theatre.
    static constexpr std::uint32_t ID_TYPE = 45;
    // The farthest answers of the distance look-ups.
    static constexpr int MAX_THEATRE_DISTANCE = 10000;
    static constexpr int MAX_FRONT_DISTANCE = 1000;
    // The distance from the fronts the headquarters province is best at.
    static constexpr int HEADQUARTERS_FRONT_DISTANCE = 150;
    static constexpr int NO_HEADQUARTERS_SCORE = 10000000;

    explicit CTheatre(const CCountryTag& country);
    CTheatre(const CTheatre&) = delete;
    CTheatre& operator=(const CTheatre&) = delete;
    // Deletes the fronts; the provinces keep whatever identity they carry.
    ~CTheatre() override;

    // `id`, one `front` per front, `provinces` and `key` when not empty,
    // `unit`, `country`, `hot`.
    void WriteMembers(CWriter& writer) const override;
    // The same keys; what is read is only gathered: FinishRead checks it and
    // stamps the provinces. Province ids the map lacks are logged and dropped.
    bool ReadMember(CReader& reader, int token) override;
    // Checks a block read for the owner: the identity is a theatre's, no other
    // object holds it, and the country is the owner. False (logged) refuses the
    // theatre, which has then touched no province. Otherwise the identity is
    // registered and the fronts and provinces are taken in the saved order; a
    // province met in a second front, or twice among the provinces, is logged
    // and dropped.
    bool FinishRead(const CCountryTag& owner);
    // Takes the lists gathered by reading, without registering the identity
    // or stamping a province: a theatre carried by a command before it runs.
    void TakeReadLists();
    // Becomes the owner's theatre under the identity: registered, its
    // provinces stamped.
    void Install(const CCountryTag& owner, const CID& id);

    // What later hours read: identity, headquarters, hot flag, provinces,
    // key provinces and fronts in their orders.
    void Hash(CStateHash& hash) const;

    const CCountryTag& GetCountry() const { return m_Country; }
    const CID& GetUnitId() const { return m_Unit; }
    void SetUnitId(const CID& unit) { m_Unit = unit; }
    // The unit registered under the headquarters identity, or null.
    CUnit* GetUnit() const;
    bool IsHot() const { return m_Hot; }
    void SetHot(bool hot) { m_Hot = hot; }
    CFixedPoint GetWeight() const { return m_Weight; }
    void SetWeight(CFixedPoint weight) { m_Weight = weight; }
    // The theatre's share of the country's war effort in thousandths of the
    // whole: the weight's raw value, saved as `value`.
    int GetImportance() const { return m_Weight.GetRaw(); }
    void SetImportance(int importance) { m_Weight = CFixedPoint::FromRaw(importance); }

    const std::vector<CProvince*>& GetProvinces() const { return m_Provinces; }
    const std::vector<CProvince*>& GetKeyProvinces() const { return m_KeyProvinces; }
    const std::vector<std::unique_ptr<CAreaBorder>>& GetFronts() const { return m_Fronts; }
    // The provinces and the provinces of every front.
    const std::vector<CProvince*>& GetAllProvinces() const { return m_AllProvinces; }
    const std::vector<COwnerArea*>& GetAreas() const { return m_Areas; }
    // The area of the list with the most provinces (the first of equal
    // ones); the null owner area for an empty list.
    COwnerArea& GetMainOwnerArea() const;
    const std::vector<CProvince*>& GetNavalBases() const { return m_NavalBases; }
    bool Contains(const CProvince& province) const;

    // The province joins the provinces and all provinces and carries the
    // theatre's identity.
    void AddProvince(CProvince& province);
    void AddProvinces(const std::vector<CProvince*>& provinces);
    // Key provinces; the provinces' identities are not touched.
    void AddKeyProvince(CProvince& province);
    void AddKeyProvinces(const std::vector<CProvince*>& provinces);
    // Out of every list but the fronts; the identity is cleared.
    void RemoveProvince(CProvince& province);
    // Out of every list and every front; the identity stays.
    void RemoveProvinceEverywhere(CProvince& province);
    // The theatre owns the front. With reorder its provinces are put back as
    // connected chains that start at an end. Its provinces carry the
    // theatre's identity and join all provinces.
    void AddFront(std::unique_ptr<CAreaBorder> front, bool reorder);
    // The front leaves the list, handed back; its provinces lose the
    // identity but stay in all provinces. Null when it is no front of this.
    std::unique_ptr<CAreaBorder> RemoveFront(const CAreaBorder& front);
    // Takes over the other's contents; the other's fronts move here.
    void CopyFrom(CTheatre& other);
    // The provinces the country controls carry this theatre's identity; key
    // provinces of other theatres are dropped.
    void ClaimControlled(int countryIndex);

    // The building's operations, which keep every province, front provinces
    // included, in the province list.
    // The theatre owns the border; its provinces are put in chains with
    // reorder, carry the theatre's identity and join the province lists.
    void TakeBorder(std::unique_ptr<CAreaBorder> border, bool reorder);
    // The province carries the identity and joins both lists once.
    void JoinProvince(CProvince& province);
    // Every front, handed over; the provinces stay.
    std::vector<std::unique_ptr<CAreaBorder>> ReleaseFronts();
    // Out of every list and front; the identity is cleared when it is this
    // theatre's.
    void DropProvince(CProvince& province);
    // All provinces in the order a saved block reads them back: the fronts'
    // provinces in front order, then the province list's others; the areas
    // and naval bases are rebuilt from that order, as a loaded game's are.
    void NormaliseOrder();
    // The province count, fronts included.
    int GetProvinceCount() const { return static_cast<int>(m_AllProvinces.size()); }

    // The fronts against other controllers, computed anew from the areas;
    // hot when one faces a war. All provinces list the fronts' provinces
    // first, then the others in their order.
    void RebuildFronts();
    // The owner areas of all provinces, in order of first appearance, and the
    // naval bases of at least one whole level, by descending whole level.
    void RebuildAreas();
    // The province best placed for the headquarters, or null.
    CProvince* ChooseHeadquartersProvince() const;

    bool BordersProvince(const CProvince& province) const;
    // Four times the map distance of the nearest provinces, at most 10000.
    int DistanceTo(const CTheatre& other) const;
    // Four times the map distance to the nearest front province, at most 1000.
    int DistanceToFront(const CProvince& province) const;
    bool IsLinkedTo(const CTheatre& other) const;
    // An end of a hostile front of each theatre touches an end of the other's.
    bool FrontsMeet(const CTheatre& other) const;
    // The area with the most provinces (the first on a tie); the null owner
    // area when none holds one.
    COwnerArea& GetLargestArea() const;
    // The local enemies of the hostile fronts, each once, in front order.
    std::vector<CCountryTag> GetFrontEnemies() const;
    bool IsAreaOfTheatre(const COwnerArea& area) const;
    // An area that goes leaves the area list and the fronts that face it.
    void ForgetArea(const COwnerArea& area);

private:
    // A front block or province list as read, before FinishRead.
    struct SReadState
    {
        std::vector<std::unique_ptr<CAreaBorder>> m_Fronts;
        std::vector<int> m_Provinces;
        std::vector<int> m_KeyProvinces;
        CCountryTag m_Country;
        bool m_CountryRead = false;
        bool m_CountryKnown = true;
    };

    void Stamp(CProvince& province);
    void StampAll();
    // Marks the areas held, and those the fronts face, as kept by the
    // theatre's country, so that an area going away is forgotten here.
    void NoteHeld(const COwnerArea* area) const;
    void NoteAllHeld() const;
    void Unstamp(CProvince& province);
    void AppendToAll(CProvince& province);
    bool IsHostile(const CCountryTag& other) const;
    // The front's provinces put back as chains walked depth first.
    static void Reorder(CAreaBorder& front);
    int ScoreHeadquartersCandidate(const CProvince& province) const;
    bool IsHeadquartersCandidate(const CProvince& province) const;

    std::vector<CProvince*> m_Provinces;
    std::vector<CProvince*> m_KeyProvinces;
    std::vector<std::unique_ptr<CAreaBorder>> m_Fronts;
    std::vector<CProvince*> m_AllProvinces;
    bool m_Hot = false;
    CID m_Unit;
    CCountryTag m_Country;
    std::vector<COwnerArea*> m_Areas;
    std::vector<CProvince*> m_NavalBases;
    CFixedPoint m_Weight;
    std::unique_ptr<SReadState> m_Read;
};

// The theatre registered under the identity, or null.
CTheatre* FindTheatreById(const CID& id);

// Four times the Euclidean distance of the two map points, rounded down, on
// a map whose width wraps east-west; the square is taken in 64 bits.
int GetTheatreDistance(int x1, int y1, int x2, int y2, int mapWidth);
