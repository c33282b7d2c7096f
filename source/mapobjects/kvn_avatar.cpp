// The unit avatar: its parts, their showing, turning and animation, the
// attachments, the country's colours and flag, the counters' texts and the pick.

#include "mapobjects/kvn_avatar.h"

#include "application/graphical_map.h"
#include "country/country.h"
#include "country/country_database.h"
#include "graphics/3d_object_group.h"
#include "graphics/actor_object.h"
#include "graphics/actor_type.h"
#include "graphics/object_type.h"
#include "graphics/object_type_tables.h"
#include "graphics/text_codes.h"
#include "graphics/texture_handler.h"
#include "mapobjects/counter_object.h"
#include "mapobjects/orv_graphics.h"
#include "rules/game_settings.h"

#include <numbers>

namespace kvn_avatar
{
// One query serves all avatars. It is created empty on the first call, and while it is empty Pick
// finds no close counter.
CKvnAvatar::FCloseCounterShown& CloseCounterQuery()
{
    static CKvnAvatar::FCloseCounterShown query;
    return query;
}

std::string CounterNumber(int value)
{
    return value < 0 ? "?" : std::to_string(value);
}
} // namespace kvn_avatar

// An unknown model type ends the construction early, with no model, counters or rank model.
// Otherwise MakeCounters has to run before the closing SetRotationY, because it starts the "idle"
// animation that decides how far the model is turned.
CKvnAvatar::CKvnAvatar(const std::string& modelType, int rankCount, COrvGraphics& graphics,
                       C3dObjectGroup* modelGroup, C3dObjectGroup* counterGroup, void* ownerData, float idleTurn)
    : m_Graphics(graphics),
      m_ModelGroup(modelGroup),
      m_OwnerData(ownerData),
      m_CounterGroup(counterGroup),
      m_IdleTurn(idleTurn)
{
    SetScale(1.0f);
    if (graphics.GetTypes().Find3dType(modelType) == nullptr)
        return;
    C3dObject* model = MakeObject(modelType, modelGroup);
    m_Model = dynamic_cast<CActorObject*>(model);
    // An object that is not an actor cannot serve as the model, but it already sits in the group
    // and has to be deleted through it. The counters are still made.
    if (m_Model == nullptr && model != nullptr)
        graphics.DeleteObject(model, modelGroup);
    if (m_Model != nullptr)
        Adopt(*m_Model);
    MakeCounters();
    if (rankCount >= 2)
    {
        // The number in the type name is one above the count: a rankCount of 2 asks for the prefix
        // followed by 3. Counts below 2 get no rank model.
        m_RankModel = MakeObject(RANK_TYPE_PREFIX + std::to_string(rankCount + 1), modelGroup);
        if (m_RankModel != nullptr)
        {
            Adopt(*m_RankModel);
            m_RankModel->Translate(RANK_OFFSET);
        }
    }
    ForEachPart([](C3dObject& part) { part.Hide(); });
    SetRotationY(0.0f);
}

CKvnAvatar::~CKvnAvatar()
{
    m_Graphics.DeleteObject(m_Model, m_ModelGroup);
    m_Graphics.DeleteObject(m_RankModel, m_ModelGroup);
    for (C3dObject* attachment : m_Attachments)
        m_Graphics.DeleteObject(attachment, m_ModelGroup);
    m_Graphics.DeleteObject(m_NormalCounter, m_CounterGroup);
    // Made without a group in MakeCounters, so it is deleted directly; the other parts go through
    // the graphics with the group they were made in.
    delete m_CloseCounter;
}

// Returns null for an unknown type or a failed creation. With a null group the object is in no
// list and the caller has to delete it.
C3dObject* CKvnAvatar::MakeObject(const std::string& typeName, C3dObjectGroup* group) const
{
    C3dObjectType* type = m_Graphics.GetTypes().Find3dType(typeName);
    C3dVisibleObject* object = type != nullptr ? type->CreateObject() : nullptr;
    if (object != nullptr && group != nullptr)
        group->AddObject(object);
    return object;
}

void CKvnAvatar::Adopt(C3dObject& object)
{
    // The object stays in its group's list for deletion; the province's
    // tree puts it on the group's draw list under the avatar.
    object.SetObjectGroup(static_cast<C3dObjectGroup*>(object.GetContainer()));
    object.Detach();
    object.AttachTo(this);
}

void CKvnAvatar::MakeCounters()
{
    // The close counter is not adopted like the normal one, so it does not hang under the avatar;
    // ForEachPart and GetCounters reach it by name.
    m_CloseCounter = dynamic_cast<CCounterObject*>(MakeObject(CLOSE_COUNTER_TYPE, nullptr));
    SetAnimation("idle", 0);
    C3dObject* counter = MakeObject(COUNTER_TYPE, m_CounterGroup);
    m_NormalCounter = dynamic_cast<CCounterObject*>(counter);
    if (m_NormalCounter == nullptr && counter != nullptr)
        m_Graphics.DeleteObject(counter, m_CounterGroup);
    if (m_NormalCounter != nullptr)
        Adopt(*m_NormalCounter);
}

// Builds a new list on each call and leaves out missing counters, so callers need no null test and
// may get an empty list.
std::vector<CCounterObject*> CKvnAvatar::GetCounters() const
{
    std::vector<CCounterObject*> counters;
    for (CCounterObject* counter : {m_NormalCounter, m_CloseCounter})
        if (counter != nullptr)
            counters.push_back(counter);
    return counters;
}

void CKvnAvatar::ForEachPart(const std::function<void(C3dObject&)>& action) const
{
    for (C3dObject* part : {static_cast<C3dObject*>(m_Model), static_cast<C3dObject*>(m_CloseCounter),
                            static_cast<C3dObject*>(m_NormalCounter), m_RankModel})
        if (part != nullptr)
            action(*part);
    for (C3dObject* attachment : m_Attachments)
        if (attachment != nullptr)
            action(*attachment);
}

void CKvnAvatar::Show()
{
    C3dObject::Show();
    ForEachPart([](C3dObject& part) { part.Show(); });
}

void CKvnAvatar::Hide()
{
    C3dObject::Hide();
    ForEachPart([](C3dObject& part) { part.Hide(); });
}

bool CKvnAvatar::Detach()
{
    m_Province = 0;
    return C3dObject::Detach();
}

void CKvnAvatar::SetRotationY(float yaw)
{
    for (CCounterObject* counter : GetCounters())
        if (C3dVisibleObject* arrow = counter->GetArrow())
            arrow->SetRotationY(yaw);
    // Only the model gets the idle turn, the arrows keep the plain yaw. An idle turn of 0.5 and a
    // yaw of 0 turn the model to -pi/2.
    if (m_Model != nullptr)
        m_Model->SetRotationY(m_Idle ? yaw - m_IdleTurn * std::numbers::pi_v<float> : yaw);
}

// Without a model, name and idle state stay as they were, and the answer is still true. A changed
// idle state affects the model's direction at the next SetRotationY.
bool CKvnAvatar::SetAnimation(const std::string& name, int value)
{
    if (m_Model == nullptr)
        return true;
    m_AnimationName = name;
    m_Model->SetAnimation(name, value);
    m_Idle = name == "idle";
    return true;
}

void CKvnAvatar::SetCountry(const CCountryTag& tag, bool withFlag)
{
    if (m_Model == nullptr)
        return;
    if (const CCountry* country = CCountryDataBase::GetInstance().GetCountryByIndex(tag.GetIndex()))
    {
        std::vector<CColor>& colors = m_Model->Colors();
        // Copies at most two colours, fewer when the model holds fewer, so the index never passes
        // the end.
        for (int c = 0; c < 2 && static_cast<std::size_t>(c) < colors.size(); ++c)
            colors[static_cast<std::size_t>(c)] = country->GetColorSetEntry(c);
    }
    if (!withFlag)
        return;
    const CFlagTextureMap& flags = m_Graphics.GetFlagTextureMap();
    // Index 0 borrows the flag cell of index 1.
    const int index = tag.GetIndex() == 0 ? 1 : tag.GetIndex();
    const SVector2 cell = flags.GetFlagCoords(index);
    m_Model->SetFlagEntry(static_cast<float>(flags.GetColumns()), static_cast<float>(flags.GetRows()), cell.x,
                          cell.y);
    // The atlas is set on the actor type, which other models may share; which flag is seen depends
    // on the cell given to this model just above.
    m_Model->GetActorType()->SetMeshTextureSlot(
        0, 3, m_Graphics.GetTextureHandler().GetTextureIndex(COrvGraphics::FLAG_ATLAS_TEXTURE));
}

bool CKvnAvatar::IsModelInView(const CCamera& camera) const
{
    return m_Model != nullptr && m_Model->IsInView(camera);
}

// Tries exactly one target: the normal counter in counter mode, else the close counter when the
// options always show counters, else the model. -1 means that there was nothing to pick; the later
// targets are not tried after a miss.
float CKvnAvatar::Pick(float screenX, float screenY, const SMatrix& view, float x, float y, float z, SPickHit* hit,
                       bool axisMode)
{
    if (m_CounterMode)
    {
        if (m_NormalCounter == nullptr || !m_NormalCounter->IsVisible())
            return -1.0f;
        return m_NormalCounter->Pick(screenX, screenY, view, x, y, z, hit, axisMode);
    }
    if (CSettings::GetInstance().GetMapRenderingOptions().m_AlwaysCounters)
    {
        // Whether the close counter is on show is asked of the installed query, by province, where
        // the normal counter answers for itself with IsVisible.
        const FCloseCounterShown& shown = kvn_avatar::CloseCounterQuery();
        if (m_CloseCounter == nullptr || !shown || !shown(m_Province, *m_CloseCounter))
            return -1.0f;
        return m_CloseCounter->Pick(screenX, screenY, view, x, y, z, hit, axisMode);
    }
    if (m_Model == nullptr)
        return -1.0f;
    SMatrix inverse;
    if (!MatrixInverse(view, inverse))
        return -1.0f;
    // The last row of the inverted view matrix is the camera's position in the world. The
    // direction is turned by the same matrix without its translation. This path leaves hit
    // untouched.
    const SVector3 origin = {inverse.m[3][0], inverse.m[3][1], inverse.m[3][2]};
    return m_Model->PickRay(origin, Vec3TransformNormal({x, y, z}, inverse));
}

void CKvnAvatar::AttachModel(const std::string& culture, const std::string& model, int slot, const std::string& node)
{
    if (slot < 0)
        return;
    // The list grows just far enough: slot 2 in an empty list gives three entries, all null. This
    // must come before the reference below is taken, since growing may move the entries.
    if (m_Attachments.size() <= static_cast<std::size_t>(slot))
        m_Attachments.resize(static_cast<std::size_t>(slot) + 1, nullptr);
    C3dObject*& held = m_Attachments[static_cast<std::size_t>(slot)];
    m_Graphics.DeleteObject(held, m_ModelGroup);
    // The slot has to be cleared at once, because the return for an unknown type would otherwise
    // leave a deleted object for the destructor to delete again.
    held = nullptr;
    std::string typeName = culture + model;
    // The culture's own model comes first, the generic one is the fallback; when neither type
    // exists the slot stays empty.
    if (m_Graphics.GetTypes().Find3dType(typeName) == nullptr)
        typeName = GENERIC_CULTURE + model;
    if (m_Graphics.GetTypes().Find3dType(typeName) == nullptr)
        return;
    held = MakeObject(typeName, m_ModelGroup);
    auto* attachment = dynamic_cast<CActorObject*>(held);
    if (attachment != nullptr && m_Model != nullptr)
        CActorObject::AttachToNode(*attachment, node, *m_Model);
}

void CKvnAvatar::AttachGun(const std::string& culture, const std::string& model)
{
    AttachModel(culture, model, SLOT_GUN, "GunNode");
}

void CKvnAvatar::AttachHelmet(const std::string& culture, const std::string& model)
{
    AttachModel(culture, model, SLOT_HELMET, "HelmetNode");
}

void CKvnAvatar::MoveToProvince(CGraphicalMap& map, int province)
{
    // If the avatar cannot be placed, the attachments and the remembered province are left alone.
    if (!map.PlaceInProvince(province, *this, false))
        return;
    for (C3dObject* attachment : m_Attachments)
        if (attachment != nullptr)
            map.PlaceInProvince(province, *attachment, false);
    // Set after the placing, so that a Detach on the way could not leave it at 0.
    m_Province = province;
}

void CKvnAvatar::SetCounterNumbers(int first, int second)
{
    // The map sets the figures every frame: the text is made only when they change.
    if (m_CounterFigures == std::array<int, 2>{first, second})
        return;
    m_CounterFigures = {first, second};
    // Figures of 5 and -1 give "5 - ?".
    const std::string text = kvn_avatar::CounterNumber(first) + " - " + kvn_avatar::CounterNumber(second);
    for (CCounterObject* counter : GetCounters())
        counter->SetFirstText(text);
}

std::string CKvnAvatar::CutCounterName(const std::string& name)
{
    std::size_t end = 0;
    while (end < name.size())
    {
        const std::size_t code = TextCodes::CodeLength(name, end, true);
        // A length of 0 means an ordinary byte; counting it as 1 keeps the loop moving.
        const std::size_t step = code > 0 ? code : 1;
        // A code is kept whole or dropped whole: one of three bytes with only two left under the
        // limit ends the name before it.
        if (end + step > COUNTER_NAME_BYTES)
            break;
        end += step;
    }
    return name.substr(0, end);
}

void CKvnAvatar::SetCounterName(const std::string& name)
{
    if (m_CloseCounter != nullptr)
        m_CloseCounter->SetSecondText(CutCounterName(name));
}

void CKvnAvatar::SetArrowShown(bool shown)
{
    // Counters are touched only on a change, so a counter whose arrow is switched elsewhere is not
    // corrected by repeating the same value.
    if (shown == m_ArrowCache)
        return;
    for (CCounterObject* counter : GetCounters())
        counter->SetArrowShown(shown);
    m_ArrowCache = shown;
}

void CKvnAvatar::SetArrowFrame(std::int16_t frame)
{
    for (CCounterObject* counter : GetCounters())
        if (C3dVisibleObject* arrow = counter->GetArrow())
            arrow->SetFrameOverride(frame);
}

// Replaces the query for all avatars at once. Whatever it captures must stay valid as long as it
// is installed.
void CKvnAvatar::SetCloseCounterQuery(FCloseCounterShown query)
{
    kvn_avatar::CloseCounterQuery() = std::move(query);
}
