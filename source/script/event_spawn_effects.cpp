// The country_event and province_event effects.

#include "script/event_spawn_effects.h"

#include "persistence/ref.h"
#include "script/event.h"
#include "script/event_manager.h"
#include "script/event_scope.h"
#include "script/event_text.h"
#include "text/localised_text.h"
#include "text/text_format.h"

const CEvent* CEventSpawnEffect::FindEvent() const
{
    // The value is in thousandths: 4012000 gives id 4012, and anything below 1000 truncates to 0
    // or less. Such ids are refused before the cast to unsigned, which would turn a negative one
    // into a huge id.
    const std::int32_t id = GetValue() / 1000;
    if (id <= 0)
        return nullptr;
    return CRef<CEvent>::Resolve(CID(CEvent::ID_TYPE, static_cast<std::uint32_t>(id)));
}

CEventScope CEventSpawnEffect::MakeEventScope(const CEventScope& scope, std::int32_t seed) const
{
    CEventScope made(seed, nullptr);
    if (IsProvinceEvent())
        made.SetProvince(scope.GetProvince());
    else
        made.SetCountry(scope.GetCountry());
    // The from side comes from the root, not from the running scope, whose own from side is not
    // passed on.
    const CEventScope& root = *scope.GetRoot();
    if (root.GetCountry().GetIndex() != 0)
        made.SetFromCountry(root.GetCountry());
    else
        made.SetFromProvince(root.GetProvince());
    return made;
}

void CEventSpawnEffect::Execute(CEventScope& scope, int) const
{
    // The draw is made whether or not the event fires.
    const std::int32_t seed = scope.GetSeededRandom();
    const CEvent* event = FindEvent();
    if (event == nullptr)
        return;
    CEventScope made = MakeEventScope(scope, seed);
    // Returning by value may copy the scope and leave its root pointing at the finished function's
    // local, so the root is set again on this object.
    made.MakeRoot();
    if (event->GetTrigger().IsTrue(made))
        CEventManager::GetInstance().FireEvent(*event, made);
}

std::string CEventSpawnEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    CLocalisedText text("SPAWN_EVENT");
    if (const CEvent* event = FindEvent())
    {
        // The from side is changed on a copy because the caller's scope is const.
        CEventScope copy(scope);
        if (!IsProvinceEvent())
            copy.SetFromCountry(scope.GetRootCountry());
        text.SetParameter("WHICH", FormatEventText(event->GetTitle(), copy, CCountryTag()));
    }
    return text.Format(GetCurrentTextFormat());
}
