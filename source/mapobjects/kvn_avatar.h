#pragma once
// A unit's avatar: what the unit shows on the map. CKvnAvatar holds the
// unit's animated model (an actor object of the type culture + model type),
// the weapon and helmet models hung on the model's nodes, a rank model
// floating above it for larger commands, and the unit's two counters: the
// normal counter under the avatar and the close-up counter the province's
// stacks draw. A missing model type leaves an empty avatar (no model, no
// counters) on which every operation is safe and does nothing.

#include "graphics/3d_object.h"

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

class C3dObjectGroup;
class CActorObject;
class CCamera;
class CCounterObject;
class CCountryTag;
class CGraphicalMap;
class COrvGraphics;

// The avatar shape the map and the units talk to.
class CSmallAvatarBase : public C3dObject
{
public:
    virtual CActorObject* GetModel() const = 0;
    virtual void SetCounterMode(bool counterMode) = 0;
    const std::string& GetAnimationName() const { return m_AnimationName; }

protected:
    std::string m_AnimationName;
};

class CKvnAvatar : public CSmallAvatarBase
{
public:
    static constexpr const char* COUNTER_TYPE = "unit_counter";
    static constexpr const char* CLOSE_COUNTER_TYPE = "unit_counter_close";
    static constexpr const char* RANK_TYPE_PREFIX = "Rank";
    static constexpr const char* GENERIC_CULTURE = "Generic";
    static constexpr float DEFAULT_IDLE_TURN = 0.2f;
    // Where the rank model floats above the avatar.
    static constexpr SVector3 RANK_OFFSET{0.0f, 7.0f, 0.0f};
    // The close counter's name keeps this many bytes.
    static constexpr std::size_t COUNTER_NAME_BYTES = 8;
    enum EAttachmentSlot
    {
        SLOT_HELMET = 0,
        SLOT_GUN = 1,
    };

    // The model of the named type in the model group, the counters of
    // COUNTER_TYPE (in the counter group) and CLOSE_COUNTER_TYPE (in none),
    // and for a rank count of 2 or more the rank model of "Rank" + (rank
    // count + 1); all hidden, turned to 0, playing "idle". Without the model
    // type the avatar stays empty.
    CKvnAvatar(const std::string& modelType, int rankCount, COrvGraphics& graphics, C3dObjectGroup* modelGroup,
               C3dObjectGroup* counterGroup, void* ownerData, float idleTurn = DEFAULT_IDLE_TURN);
    // Deletes the model, the rank model and the attachments from the model
    // group, the normal counter from the counter group, and the close counter.
    ~CKvnAvatar() override;

    // Shows or hides the avatar with its model, counters, rank model and attachments.
    void Show() override;
    void Hide() override;
    // In counter mode the normal counter's pick (-1.0 when it is hidden);
    // with the map showing counters only, the close counter's where the
    // province shows it; else the model's test of the view ray: 1.0 or -1.0.
    float Pick(float screenX, float screenY, const SMatrix& view, float x, float y, float z, SPickHit* hit,
               bool axisMode) override;
    // Leaves the province (0), then the scene graph.
    bool Detach() override;
    // The counters' arrows turn to the yaw; the model too, less the idle
    // turn x pi while it idles.
    void SetRotationY(float yaw) override;
    // With a model: keeps the name, plays it, and idles when it is "idle".
    // Always true.
    bool SetAnimation(const std::string& name, int value) override;

    CActorObject* GetModel() const override { return m_Model; }
    void SetCounterMode(bool counterMode) override { m_CounterMode = counterMode; }
    // The country's first and second colours into the model's colours;
    // with the flag also its flag cell, and the flag atlas ("flagmap") as
    // stage 3 of the model type's first mesh (shared by every model of the type).
    void SetCountry(const CCountryTag& tag, bool withFlag);
    // False without a model.
    bool IsModelInView(const CCamera& camera) const;

    // The object of culture + model name (else "Generic" + model name) in
    // the slot, in place of the slot's old one, hung on the model's node
    // when the model has it. Nothing when neither type exists.
    void AttachModel(const std::string& culture, const std::string& model, int slot, const std::string& node);
    void AttachGun(const std::string& culture, const std::string& model);
    void AttachHelmet(const std::string& culture, const std::string& model);
    // The avatar and then each attachment stand in the province; an index
    // the map does not hold changes nothing.
    void MoveToProvince(CGraphicalMap& map, int province);
    // "a - b" on both counters, a negative number shown as "?".
    void SetCounterNumbers(int first, int second);
    // The close counter's second text: the name's first COUNTER_NAME_BYTES
    // bytes, cut before a text code that would be split.
    void SetCounterName(const std::string& name);
    // Both counters' arrow flags, only when the flag changes.
    void SetArrowShown(bool shown);
    void SetArrowFrame(std::int16_t frame);

    // The name cut as SetCounterName cuts it.
    static std::string CutCounterName(const std::string& name);
    // Whether the province shows the close counter (its stacks); the
    // province graphics install it. Without one nothing is shown.
    using FCloseCounterShown = std::function<bool(int province, const CCounterObject& counter)>;
    static void SetCloseCounterQuery(FCloseCounterShown query);

    C3dObject* GetRankModel() const { return m_RankModel; }
    const std::vector<C3dObject*>& GetAttachments() const { return m_Attachments; }
    CCounterObject* GetNormalCounter() const { return m_NormalCounter; }
    CCounterObject* GetCloseCounter() const { return m_CloseCounter; }
    int GetProvince() const { return m_Province; }
    bool IsIdle() const { return m_Idle; }
    bool IsCounterMode() const { return m_CounterMode; }
    void* GetOwnerData() const { return m_OwnerData; }

private:
    // An object of the named 3-D type added to the group; null when there is none.
    C3dObject* MakeObject(const std::string& typeName, C3dObjectGroup* group) const;
    // The object leaves its group and hangs under the avatar.
    void Adopt(C3dObject& object);
    void MakeCounters();
    std::vector<CCounterObject*> GetCounters() const;
    // Show or hide each part there is.
    void ForEachPart(const std::function<void(C3dObject&)>& action) const;

    COrvGraphics& m_Graphics;
    C3dObjectGroup* m_ModelGroup;
    void* m_OwnerData;
    C3dObjectGroup* m_CounterGroup;
    CActorObject* m_Model = nullptr;
    C3dObject* m_RankModel = nullptr;
    std::vector<C3dObject*> m_Attachments;
    CCounterObject* m_NormalCounter = nullptr;
    CCounterObject* m_CloseCounter = nullptr;
    int m_Province = 0;
    float m_IdleTurn;
    bool m_ArrowCache = false;
    // The figures the counters show; none at first.
    std::array<int, 2> m_CounterFigures{std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
    bool m_Idle = false;
    bool m_CounterMode = false;
};
