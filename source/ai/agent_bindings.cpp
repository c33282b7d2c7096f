// The script faces of the AI's agents: the subscriber's tick test and the
// agent's country. Scripts receive agents as references (the first argument
// of an agent's own functions) and never own one.

#include "ai/script_binding.h"

#include "ai/ai_agent.h"
#include "ai/ai_subscriber.h"
#include "country/country.h"
#include "persistence/country_tag.h"

namespace
{
bool SubscriberWantsTicks(const CAISubscriber& subscriber)
{
    return subscriber.WantTicks();
}

CCountry* AgentCountry(const CAIAgent& agent)
{
    return agent.GetCountry();
}

CCountryTag AgentCountryTag(const CAIAgent& agent)
{
    return agent.GetCountryTag();
}
} // namespace

luabind::scope BindAISubscriber()
{
    using namespace luabind;
    return class_<CAISubscriber>("CAISubscriber").def("WantTicks", &SubscriberWantsTicks);
}

luabind::scope BindAIAgent()
{
    using namespace luabind;
    return class_<CAIAgent, CAISubscriber>("CAIAgent")
        .def("GetCountry", &AgentCountry)
        .def("GetCountryTag", &AgentCountryTag);
}

void PushScriptValue(lua_State* state, CAIAgent* agent)
{
    PushScriptReference(state, agent);
}
