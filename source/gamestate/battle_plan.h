#pragma once
// A battle plan: arrows, borders, icons and free texts that a player lays
// over the map, with a title, its country and a shared flag. The plan holds
// its shapes as plain records. The game state's plans keep them so on every
// machine (the map draws its own objects of them); only a plan window's
// working copy takes a live form (map objects, CBattlePlanShapes) built
// from them, its records then emptied until the plan is written again. The
// same members form a plan file (".pln"), a saved game's `battle_plan`
// block and the share command's copy.

#include "persistence/country_tag.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CReader;
class CWriter;

struct SBattlePlanPoint
{
    float x = 0.0f;
    float y = 0.0f;
};

// One arrow or one border.
struct SBattlePlanArrowData
{
    std::vector<SBattlePlanPoint> m_Points;
    std::string m_Type;
    int m_Color = 0;
    float m_TranslationX = 0.0f;
    float m_TranslationY = 0.0f;
    // The label along an arrow; always empty for borders.
    std::string m_Text;
    // The point up to which the line follows the arrow it was branched
    // from; -1 when it was not branched.
    int m_IgnoreSmoothing = -1;
};

struct SBattlePlanIconData
{
    float m_X = 0.0f;
    float m_Y = 0.0f;
    std::string m_Type;
    int m_Color = 0;
    float m_Rotation = 0.0f;
    float m_TranslationX = 0.0f;
    float m_TranslationY = 0.0f;
};

struct SBattlePlanTextData
{
    float m_X = 0.0f;
    float m_Y = 0.0f;
    std::string m_Text;
    float m_Size = 0.0f;
    float m_Rotation = 0.0f;
    float m_TranslationX = 0.0f;
    float m_TranslationY = 0.0f;
};

struct SBattlePlanRecords
{
    std::vector<SBattlePlanArrowData> m_Arrows;
    std::vector<SBattlePlanArrowData> m_Borders;
    std::vector<SBattlePlanIconData> m_Icons;
    std::vector<SBattlePlanTextData> m_Texts;

    bool IsEmpty() const { return m_Arrows.empty() && m_Borders.empty() && m_Icons.empty() && m_Texts.empty(); }
    void Clear();
};

// The live form of a plan: the map objects a showing machine builds.
class CBattlePlanShapes
{
public:
    virtual ~CBattlePlanShapes() = default;
    // Appends the records of the committed shapes, in drawing order.
    virtual void StoreRecords(SBattlePlanRecords& records) const = 0;
};

namespace BattlePlanLimits
{
constexpr int MAX_SHAPES = 1024;      // of each kind
constexpr int MAX_POINTS = 4096;      // of one line
constexpr std::size_t MAX_TITLE = 100;
constexpr std::size_t MAX_TEXT = 200;
constexpr float MAX_VALUE = 1000000.0f;
constexpr int MAX_COLOR = 255;
constexpr int SLOT_COUNT = 64;        // plans of one country
} // namespace BattlePlanLimits

// Coordinates, rotations and sizes in the files: floor((v + 0.0005) x 1000)
// in single precision steps; read back as n / 1000.
int BattlePlanValueToInt(float value);
float BattlePlanIntToValue(int value);
// A value the files can carry: finite and within +-1,000,000.
bool IsBattlePlanValue(float value);
// A title or text the files can carry: no quote, no control byte (line
// breaks, escape, bell), at most the length.
bool IsBattlePlanText(const std::string& text, std::size_t maxLength);
// Reverses a list of three or more points whose leftward segments are
// longer in sum than the others; true when it did.
bool ReverseIfLeftward(std::vector<SBattlePlanPoint>& points);
// Where a label along an arrow starts: point 5, or 5 past the branch point.
int LabelStartIndex(int ignoreSmoothing, bool reversed);

class CBattlePlan
{
public:
    CBattlePlan();
    ~CBattlePlan();
    CBattlePlan(const CBattlePlan&) = delete;
    CBattlePlan& operator=(const CBattlePlan&) = delete;

    // A plan without a live form holding the source's shapes as records,
    // with its title, country and shared flag.
    static std::unique_ptr<CBattlePlan> CopyOf(const CBattlePlan& source);

    // Drops the live form and the records; sets changed.
    void Clear();
    // Takes the source's shapes as records (from its live form when it has
    // one), its title and shared flag; the live form is dropped and changed
    // cleared.
    void ReplaceWith(const CBattlePlan& source);

    // Reads one plan from the reader's position (a file or the inside of a
    // block) up to the block's end or the input's. False, and the plan left
    // empty, when it is refused: counts past the limits, a text that cannot
    // be written back, a value out of range.
    bool Read(CReader& reader);
    // The members; from the live form when there is one.
    void Write(CWriter& writer, bool withVisibility) const;
    // Only the title and country of a plan file: a header-only plan with
    // the file name, or an invalid one.
    void ReadHeader(const std::string& path);
    void ReadFile(const std::string& path);
    // Written beside the old file and renamed over it, the folders on the
    // way made; false, writing nothing, for a path that is not a folder of
    // the write folder and one plain file name.
    bool WriteFile(const std::string& path) const;

    // The player's saved plans of a country in the write folder, and the
    // historical ones in the content: "battle plans/TAG/" and
    // "battleplans/historical/TAG/", below "mod/<name>/" with a mod.
    static std::string GetSavedPlanFolder(const CCountryTag& country, const std::string& modName);
    static std::string GetHistoricalPlanFolder(const CCountryTag& country, const std::string& modName);

    // The records as they would be written: the live form's, else the plan's own.
    void StoreShapes(SBattlePlanRecords& out) const;
    const SBattlePlanRecords& GetRecords() const { return m_Records; }
    SBattlePlanRecords& GetRecords() { return m_Records; }
    // Whether every record can be written and read back as it is.
    bool HasWritableRecords() const;

    // The live form takes over the shapes: the records are emptied.
    void SetShapes(std::unique_ptr<CBattlePlanShapes> shapes);
    CBattlePlanShapes* GetShapes() const { return m_Shapes.get(); }

    const std::string& GetTitle() const { return m_Title; }
    void SetTitle(const std::string& title) { m_Title = title; }
    const std::string& GetFileName() const { return m_FileName; }
    const CCountryTag& GetCountry() const { return m_Country; }
    void SetCountry(const CCountryTag& country) { m_Country = country; }
    bool IsShared() const { return m_Shared; }
    void SetShared(bool shared) { m_Shared = shared; }
    bool IsChanged() const { return m_Changed; }
    void SetChanged(bool changed) { m_Changed = changed; }
    bool IsLive() const { return m_Live; }
    bool IsValid() const { return m_Valid; }
    // The slot a saved game's block ended with; -1 without one, BAD_SLOT
    // for an index that is no whole number from 0.
    static constexpr int BAD_SLOT = INT32_MAX;
    int GetReadSlot() const { return m_ReadSlot; }

private:
    bool ReadMembers(CReader& reader);

    SBattlePlanRecords m_Records;
    std::unique_ptr<CBattlePlanShapes> m_Shapes;
    std::string m_Title = "?";
    bool m_Live = true;
    std::string m_FileName;
    bool m_Valid = true;
    CCountryTag m_Country;
    bool m_Changed = true;
    bool m_Shared = false;
    int m_ReadSlot = -1;
};
