/*
 * Keeps an avatar for each unit key and brings it in line with the unit as frames pass. Calls that
 * units make to rebuild, relabel or forget leave notes under m_NotesLock; Refresh later takes
 * those notes and deletes, builds and labels. UpdateUnit then gets the avatar through Require,
 * which builds a missing one, and copies province, motion, figures and marks to it. m_Avatars is
 * used without a lock of its own, so its users must stay on one thread. m_Attached, under the
 * lock, decides whether a key may still be read as a unit.
 */
#include "application/unit_map_graphics.h"

#include "application/graphical_map.h"
#include "country/country.h"
#include "graphics/3d_object_group.h"
#include "graphics/actor_type.h"
#include "graphics/object_type_tables.h"
#include "graphics/sprite_type.h"
#include "map/province.h"
#include "mapobjects/counter_object.h"
#include "mapobjects/kvn_avatar.h"
#include "mapobjects/orv_graphics.h"
#include "mapobjects/shield_3d_object.h"
#include "platform/log.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <algorithm>

namespace
{
constexpr const char* IDLE = "idle";
constexpr const char* MOVE = "move";
constexpr const char* ATTACK = "attack";
constexpr int NO_FIGURE = -1;

// One model to hang on an avatar: the name that AttachModel gets beside the unit's culture, the
// slot it fills and the node it is fixed to.
struct SAttachment
{
    const char* m_Model;
    int m_Slot;
    const char* m_Node;
};

// The weapons and helmets each model type carries.
std::vector<SAttachment> GetAttachments(const std::string& modelType, int commandSize)
{
    // A command size of 0 or 1 gives Gun1 and Helmet1, and 2 or more gives Gun2 and Helmet2. The
    // size makes no difference to the other types.
    if (modelType == "Infantry")
        return commandSize < 2 ? std::vector<SAttachment>{{"Gun1", CKvnAvatar::SLOT_GUN, "GunNode"},
                                                          {"Helmet1", CKvnAvatar::SLOT_HELMET, "HelmetNode"}}
                               : std::vector<SAttachment>{{"Gun2", CKvnAvatar::SLOT_GUN, "GunNode"},
                                                          {"Helmet2", CKvnAvatar::SLOT_HELMET, "HelmetNode"}};
    if (modelType == "Elite")
        return {{"EliteGun1", CKvnAvatar::SLOT_GUN, "GunNode"}};
    // The second gun takes the slot number after SLOT_GUN and a node of its own, so it is not
    // attached under the same slot as the first.
    if (modelType == "Cavalry")
        return {{"Gun1", CKvnAvatar::SLOT_GUN, "GunNode"},
                {"CavalryHelmet1", CKvnAvatar::SLOT_HELMET, "HelmetNode"},
                {"Gun3", CKvnAvatar::SLOT_GUN + 1, "PistolNode"}};
    return {};
}

// The animation the unit's state asks for.
const char* GetMotion(const CUnit& unit)
{
    // Combat is asked first, so a unit that fights while it still has a path shows the attack and
    // not the move.
    if (unit.IsInCombat())
        return ATTACK;
    return unit.HasPath() ? MOVE : IDLE;
}
} // namespace

CUnitMapGraphics::CUnitMapGraphics(COrvGraphics& graphics, CGraphicalMap& map) : m_Graphics(graphics), m_Map(map) {}

CUnitMapGraphics::~CUnitMapGraphics()
{
    // The set is swapped out under the lock and walked without it. SetGraphicsOwner calls back
    // into ForgetUnit, which would otherwise wait for a mutex this thread holds and erase from the
    // set being walked.
    std::unordered_set<CUnit*> attached;
    {
        const std::lock_guard lock(m_NotesLock);
        attached.swap(m_Attached);
    }
    // Leaving this owner tells it, which takes the lock again.
    for (CUnit* unit : attached)
        if (unit->GetGraphicsOwner() == this)
            unit->SetGraphicsOwner(nullptr);
}

CKvnAvatar* CUnitMapGraphics::Find(const CUnit& unit) const
{
    const auto found = m_Avatars.find(&unit);
    return found != m_Avatars.end() ? found->second.get() : nullptr;
}

CKvnAvatar* CUnitMapGraphics::Require(CUnit& unit)
{
    // An entry counts only while the unit names this owner. A new unit at the address of a dead
    // one finds the old entry but has another owner, so it gets its own build. A null entry of an
    // attached unit is returned as it is: a failed build is not tried again each frame, but waits
    // for a noted rebuild.
    const auto found = m_Avatars.find(&unit);
    if (found != m_Avatars.end() && unit.GetGraphicsOwner() == this)
        return found->second.get();
    Build(unit);
    return Find(unit);
}

int CUnitMapGraphics::GetAvatarCount() const
{
    // Entries without an avatar stay in the map after a failed build, so the size of the map would
    // count too many.
    return static_cast<int>(std::count_if(m_Avatars.begin(), m_Avatars.end(),
                                          [](const auto& entry) { return entry.second != nullptr; }));
}

bool CUnitMapGraphics::HasActor(const std::string& name) const
{
    return m_Graphics.GetTypes().Find3dType(name) != nullptr;
}

std::string CUnitMapGraphics::HistoricalPrefix(const CSubUnit& subUnit)
{
    const CCountryTag& builder = subUnit.GetBuilder().IsValid() ? subUnit.GetBuilder() : subUnit.GetOwner();
    return builder.ToString() + "_" + subUnit.GetType().GetKey() + "_";
}

std::string CUnitMapGraphics::ChooseActor(const CUnit& unit, bool& takesAttachments) const
{
    // Cleared first, so that the fallback at the end, which looks up no type, leaves without
    // attachments.
    takesAttachments = false;
    const std::string modelType = unit.GetModelTypeName();
    std::vector<std::string> candidates;
    if (!unit.GetSubUnits().empty())
    {
        const CSubUnit& first = *unit.GetSubUnits().front();
        const std::string prefix = HistoricalPrefix(first);
        // Steps down to the nearest older model that has an actor. With model 3 and actors for 1
        // and 0, the names for 3 and 2 fail and the one for 1 is taken. A negative model starts at
        // 0. The walk stops at 0 without a test, as the loop over the candidates tests that name
        // anyway.
        int model = std::max(0, first.GetHistoricalModel());
        while (model > 0 && !HasActor(prefix + std::to_string(model) + ACTOR_SUFFIX))
            --model;
        candidates.push_back(prefix + std::to_string(model) + ACTOR_SUFFIX);
    }
    // A unit without sub-units has just these two candidates, as the historical name needs a first
    // sub-unit.
    candidates.push_back(unit.GetCultureName() + modelType);
    candidates.push_back(CKvnAvatar::GENERIC_CULTURE + modelType);
    for (const std::string& candidate : candidates)
        if (HasActor(candidate))
        {
            // A 3-D type that is not an actor type fails the cast and takes no attachments, though
            // its name is still used.
            const auto* type = dynamic_cast<const CActorType*>(m_Graphics.GetTypes().Find3dType(candidate));
            takesAttachments = type != nullptr && !type->BlocksAttachment();
            return candidate;
        }
    LOG(LOG_CATEGORY_GAME) << "Missing avatar graphics for type: " << modelType << "\n";
    return FALLBACK_ACTOR;
}

void CUnitMapGraphics::Attach(const CUnit& unit, const std::string& modelType, CKvnAvatar& avatar) const
{
    const std::string culture = unit.GetCultureName();
    for (const SAttachment& attachment : GetAttachments(modelType, unit.GetCommandSize()))
        avatar.AttachModel(culture, attachment.m_Model, attachment.m_Slot, attachment.m_Node);
}

void CUnitMapGraphics::Build(CUnit& unit)
{
    const Key key = &unit;
    // The old avatar goes before the new one is made, so that both do not stand on the map
    // together. The entry stays in m_Avatars as null and is filled again below.
    DeleteAvatar(key);
    {
        // The lock covers just the insertion. SetGraphicsOwner runs after it is released, because
        // changing an owner can call into ForgetUnit and a std::mutex must not be locked twice by
        // one thread.
        const std::lock_guard lock(m_NotesLock);
        m_Attached.insert(&unit);
    }
    unit.SetGraphicsOwner(this);
    bool takesAttachments = false;
    const std::string actor = ChooseActor(unit, takesAttachments);
    auto avatar = std::make_unique<CKvnAvatar>(actor, unit.GetCommandSize(), m_Graphics, &m_Map.GetGroup(MODEL_GROUP),
                                               &m_Map.GetGroup(COUNTER_GROUP), nullptr);
    // The fallback actor's name was not checked by ChooseActor, so the model can still be missing
    // here. The null entry records that the build was tried, and Require then returns null and
    // UpdateUnit skips the unit.
    if (avatar->GetModel() == nullptr)
    {
        m_Avatars[key] = nullptr;
        return;
    }
    if (takesAttachments)
        Attach(unit, unit.GetModelTypeName(), *avatar);
    avatar->SetCountry(unit.GetOwner(), true);
    if (const CProvince* location = unit.GetLocation())
        avatar->MoveToProvince(m_Map, location->GetProvinceID());
    avatar->SetAnimation(GetMotion(unit), 0);
    FillCounters(unit, *avatar);
    m_Avatars[key] = std::move(avatar);
}

void CUnitMapGraphics::FillCounters(const CUnit& unit, CKvnAvatar& avatar) const
{
    const CCountry* owner = unit.GetOwner().GetCountry();
    // The counter's colour follows the owner while the shield shows the expeditionary owner when
    // there is one. A unit owned by A with expeditionary owner B has A's colour and B's flag.
    const CCountryTag& flag = unit.GetExpeditionaryOwner().IsValid() ? unit.GetExpeditionaryOwner() : unit.GetOwner();
    const std::string counterType = unit.GetCounterTypeName();
    // The same counter type name gets a prefix for each of the two counters, so the normal and the
    // close counter show different pictures of one type.
    const std::pair<CCounterObject*, const char*> counters[] = {{avatar.GetNormalCounter(), SMALL_COUNTER_PREFIX},
                                                                {avatar.GetCloseCounter(), MAP_COUNTER_PREFIX}};
    for (const auto& [counter, prefix] : counters)
    {
        if (counter == nullptr)
            continue;
        if (owner != nullptr)
            counter->SetCountryColor(owner->GetColor());
        counter->SetLevel(unit.GetCommandSize());
        if (CShield3dObject* shield = counter->GetShield())
            shield->SetCountry(flag);
        auto* sprite = dynamic_cast<CSpriteType*>(m_Graphics.GetTypes().FindSpriteType(prefix + counterType));
        // Without its picture the counter stays as it is, and so does the avatar.
        if (sprite == nullptr)
            return;
        // The sprite is set up on first use, before its texture slot is read for the picture.
        if (!sprite->IsInitialised())
            sprite->Initialise(m_Graphics);
        counter->SetPicture(sprite->GetTextureSlot());
    }
    avatar.SetCounterNumbers(unit.GetCounterFigure1(), unit.GetCounterFigure2());
    SetLabel(unit, avatar);
}

void CUnitMapGraphics::SetLabel(const CUnit& unit, CKvnAvatar& avatar)
{
    // The label goes to two places, the avatar's counter name and the normal counter's second
    // text, so both must change together. Build reaches this through FillCounters, and Refresh
    // calls it alone for a relabel.
    const std::string label = unit.GetCounterLabel();
    avatar.SetCounterName(label);
    if (CCounterObject* normal = avatar.GetNormalCounter())
        normal->SetSecondText(label);
}

void CUnitMapGraphics::UpdateUnit(CUnit& unit, bool zoomedOut, int drawOrder)
{
    CKvnAvatar* avatar = Require(unit);
    if (avatar == nullptr)
        return;
    const CProvince* location = unit.GetLocation();
    // The model moves only when the province differs. Until this runs it stands in the province
    // the unit has left, which is the gap FindUnitsAwayFromModels looks for.
    if (location != nullptr && avatar->GetProvince() != location->GetProvinceID())
        avatar->MoveToProvince(m_Map, location->GetProvinceID());
    avatar->SetCounterMode(zoomedOut);
    const char* motion = GetMotion(unit);
    // The animation is set on a change of motion only, so that one already running is not set
    // again every frame.
    if (avatar->GetAnimationName() != motion)
        avatar->SetAnimation(motion, 0);
    float heading = 0.0f;
    // When no heading is given the avatar keeps the rotation it had, so a unit that stops goes on
    // facing the same way.
    if (unit.GetNextProvinceHeading(heading))
        avatar->SetRotationY(heading);
    const int first = unit.GetCounterFigure1();
    const int second = unit.GetCounterFigure2();
    // The unit's flags are worked out from this frame's figures before SetAlertFlags below reads
    // them; in the other order the counters would show the flags of the frame before.
    unit.UpdateCounterFlags(first, second);
    avatar->SetCounterNumbers(first, second);
    avatar->SetArrowShown(unit.HasPath());
    for (CCounterObject* counter : {avatar->GetNormalCounter(), avatar->GetCloseCounter()})
        if (counter != nullptr)
        {
            counter->SetSortKey(drawOrder);
            counter->SetAlertFlags(unit.IsWaitingToAttack(), unit.HasLowSupplyFlag(), unit.HasUpgradeFlag());
            counter->SetFrame(SelectionMark(unit));
        }
}

void CUnitMapGraphics::SetPlanState(const CUnit* unit, std::uint16_t state)
{
    // The pair is kept because UpdateUnit sets the frame again through SelectionMark. Setting it
    // on the counters below just makes the change visible at once. A unit that held the state
    // before gets its usual mark back at its next UpdateUnit.
    m_PlanStateUnit = unit;
    m_PlanState = state;
    if (unit == nullptr)
        return;
    if (CKvnAvatar* avatar = Find(*unit))
        for (CCounterObject* counter : {avatar->GetNormalCounter(), avatar->GetCloseCounter()})
            if (counter != nullptr)
                counter->SetFrame(state);
}

// A unit below a selected one that is not selected itself shows that it
// belongs to the selection.
std::uint16_t CUnitMapGraphics::SelectionMark(const CUnit& unit) const
{
    if (!unit.IsSelected())
    {
        // The walk goes up through all the parents, so a unit two levels below a selected one is
        // marked too.
        for (const CUnit* parent = unit.GetParent(); parent != nullptr; parent = parent->GetParent())
            if (parent->IsSelected())
                return CCounterObject::SELECTION_COLOR2;
        return CCounterObject::SELECTION_NONE;
    }
    // The unit is compared by address and not read. A state of 0 means no plan mark and falls
    // through to the plain selection.
    if (&unit == m_PlanStateUnit && m_PlanState != 0)
        return m_PlanState;
    return CCounterObject::SELECTION_WHITE;
}

void CUnitMapGraphics::FindUnitsAwayFromModels(const std::vector<std::uint8_t>& marked,
                                               std::vector<int>& provinces) const
{
    // The lock is held for the whole walk, so a unit that is ending waits in ForgetUnit until its
    // location has been read.
    const std::lock_guard lock(m_NotesLock);
    for (const auto& [key, avatar] : m_Avatars)
    {
        const int at = avatar != nullptr ? avatar->GetProvince() : 0;
        // Missing avatars count as province 0 and drop out here, as do ids beyond the vector. With
        // marked[12] set, a model in 12 whose unit is now in 15 adds 15. Two such units add it
        // twice.
        if (at <= 0 || static_cast<std::size_t>(at) >= marked.size() || marked[static_cast<std::size_t>(at)] == 0)
            continue;
        // The key alone may be the address of a dead unit, so the location is read through
        // m_Attached, and a key not found there is passed over.
        const auto attached = m_Attached.find(const_cast<CUnit*>(key));
        const CProvince* location = attached != m_Attached.end() ? (*attached)->GetLocation() : nullptr;
        if (location != nullptr && location->GetProvinceID() != at)
            provinces.push_back(location->GetProvinceID());
    }
}

void CUnitMapGraphics::Refresh(bool rebuildAll)
{
    // Ended units go first, so that their keys are out of m_Avatars before rebuildAll collects the
    // rest.
    for (const Key key : TakeForgotten())
    {
        DeleteAvatar(key);
        m_Avatars.erase(key);
    }
    std::vector<Key> rebuilds = TakeRebuilds();
    if (rebuildAll)
        for (const auto& entry : m_Avatars)
            rebuilds.push_back(entry.first);
    // Sorting brings equal keys together for unique, so a unit noted twice, or noted and also
    // collected by rebuildAll, is built once.
    std::sort(rebuilds.begin(), rebuilds.end());
    rebuilds.erase(std::unique(rebuilds.begin(), rebuilds.end()), rebuilds.end());
    for (const Key key : rebuilds)
        if (CUnit* unit = FindAttached(key))
            Build(*unit);
    // Labels come after the rebuilds, so they land on the new avatars. A key whose unit has ended
    // or has no avatar is dropped.
    for (const Key key : TakeRelabels())
    {
        CUnit* unit = FindAttached(key);
        CKvnAvatar* avatar = unit != nullptr ? Find(*unit) : nullptr;
        if (avatar != nullptr)
            SetLabel(*unit, *avatar);
    }
}

void CUnitMapGraphics::ShowFighting(CUnit& unit, bool)
{
    // Find is used and not Require, so a fight builds no avatar. The next UpdateUnit chooses the
    // motion again from the unit's own state.
    if (CKvnAvatar* avatar = Find(unit))
        avatar->SetAnimation(ATTACK, 0);
}

void CUnitMapGraphics::ShowIdle(CUnit& unit)
{
    // Combat is not asked here, unlike in GetMotion: a unit with a path moves and another stands
    // idle.
    if (CKvnAvatar* avatar = Find(unit))
        avatar->SetAnimation(unit.HasPath() ? MOVE : IDLE, 0);
}

void CUnitMapGraphics::RebuildMapGraphics(CUnit& unit)
{
    // Just a note, since the caller may be on another thread; Refresh does the build.
    const std::lock_guard lock(m_NotesLock);
    m_Rebuilds.push_back(&unit);
}

void CUnitMapGraphics::RelabelCounters(CUnit& unit)
{
    const std::lock_guard lock(m_NotesLock);
    m_Relabels.push_back(&unit);
}

void CUnitMapGraphics::ForgetUnit(const CUnit& unit)
{
    // Leaving m_Attached takes effect at once, so rebuilds and relabels already noted for this
    // unit find nothing. The avatar itself waits for Refresh.
    const std::lock_guard lock(m_NotesLock);
    m_Attached.erase(const_cast<CUnit*>(&unit));
    m_Forgotten.push_back(&unit);
}

void CUnitMapGraphics::DeleteAvatar(Key key)
{
    // The plan state is dropped with the avatar, on a rebuild as well, so that a later unit at the
    // same address cannot inherit it.
    if (key == m_PlanStateUnit)
        m_PlanStateUnit = nullptr;
    const auto found = m_Avatars.find(key);
    if (found == m_Avatars.end() || found->second == nullptr)
        return;
    // The avatar is hidden and detached while it still exists, then destroyed. The null entry
    // stays, and Refresh erases it for units that ended.
    found->second->Hide();
    found->second->Detach();
    found->second.reset();
}

CUnit* CUnitMapGraphics::FindAttached(Key key) const
{
    // The set holds the pointer that can be written through, so the const key serves for the
    // lookup and the result comes from the set.
    const std::lock_guard lock(m_NotesLock);
    const auto found = m_Attached.find(const_cast<CUnit*>(key));
    return found != m_Attached.end() ? *found : nullptr;
}

std::vector<CUnitMapGraphics::Key> CUnitMapGraphics::TakeForgotten()
{
    const std::lock_guard lock(m_NotesLock);
    // The exchange empties the list and hands its content over in one step under the lock. Notes
    // made while Refresh works go to the new list and wait for the next frame.
    return std::exchange(m_Forgotten, {});
}

std::vector<CUnitMapGraphics::Key> CUnitMapGraphics::TakeRebuilds()
{
    const std::lock_guard lock(m_NotesLock);
    return std::exchange(m_Rebuilds, {});
}

std::vector<CUnitMapGraphics::Key> CUnitMapGraphics::TakeRelabels()
{
    const std::lock_guard lock(m_NotesLock);
    return std::exchange(m_Relabels, {});
}
