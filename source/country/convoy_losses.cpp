// A raid on a convoy: the ships lost, the lend-lease efficiency that goes
// with them, the attacker's threat, and the local player's message.

#include "country/convoy.h"

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "map/province.h"
#include "maths/fixed_point.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "rules/defines.h"
#include "rules/game_state_access.h"
#include "sound/sound.h"
#include "sound/sound_configurator.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace
{

// The validity test comes first so that, without a local player, an invalid local tag can't match
// another invalid tag by index.
bool IsLocalPlayer(const CCountryTag& tag)
{
    const CCountryTag& local = CCurrentGameState::Get().GetLocalTag();
    return local.IsValid() && local.GetIndex() == tag.GetIndex();
}

// A missing port gives an empty name, so the message can still be built.
std::string PortName(const CProvince* province)
{
    return province != nullptr ? province->GetName() : std::string();
}
} // namespace

void CConvoy::OnAttacked(int transportsLost, int escortsLost, CProvince& province, const CCountryTag& attacker)
{
    // The losses are cut to the ships held before anything uses them, so efficiency, threat and
    // message agree. The inner max keeps the upper bound from falling below 0, which std::clamp
    // doesn't allow.
    transportsLost = std::clamp(transportsLost, 0, std::max(m_Transports, 0));
    escortsLost = std::clamp(escortsLost, 0, std::max(m_Escorts, 0));
    if (m_LendLease && transportsLost > 0 && m_Transports > 0)
    {
        // The share is taken of the transports before the loss, so this must come before the
        // subtraction below. Losing 3 of 10 gives 300; with an impact of 0.500 the loss is 150,
        // and an efficiency of 1.000 falls to 0.850.
        const std::int64_t share = std::int64_t{transportsLost} * RAW_ONE / m_Transports;
        const std::int64_t loss = share * CDefines::GetInstance().Get(EEconomyDefine::LL_CONVOY_EFF_IMPACT).GetRaw() / RAW_ONE;
        m_LendLeaseEfficiency = SaturatedRaw(std::max<std::int64_t>(m_LendLeaseEfficiency.GetRaw() - loss, 0));
    }
    m_Escorts -= escortsLost;
    m_Transports -= transportsLost;
    // An attacker without a country gains no threat, but the report and the attack date still
    // follow.
    if (CCountry* raider = attacker.GetCountry())
    {
        // Transports and escorts weigh the same: 3 and 1 lost at a modifier of 0.050 give a threat
        // of 0.200.
        const std::int64_t lost = std::int64_t{transportsLost} + escortsLost;
        const std::int64_t threat =
            lost * CDefines::GetInstance().Get(EEconomyDefine::THREAT_FROM_CONVOYS_MODIFIER).GetRaw();
        raider->IncreaseThreat(SaturatedRaw(threat), CFixedPoint::FromRaw(CFixedPoint::ONE));
    }
    ReportAttack(transportsLost, escortsLost, province, attacker);
    // Set even when no ship was lost. ComputeEscortPriority counts its days from this date.
    m_LastAttack = GetCurrentGameDate();
}

// Made only on the machine whose player is concerned: no draw, nothing sent.
void CConvoy::ReportAttack(int transportsLost, int escortsLost, CProvince& province, const CCountryTag& attacker) const
{
    const char* type = nullptr;
    const char* sound = nullptr;
    // The owner is asked first, so a player who is both owner and attacker would get the victim's
    // message. For anyone else type stays null and nothing is shown or played.
    if (IsLocalPlayer(m_Owner))
    {
        type = MESSAGE_CONVOY_ATTACK_ON_US;
        sound = "convoys_1";
    }
    else if (IsLocalPlayer(attacker))
    {
        type = MESSAGE_WE_ATTACK_CONVOY;
        sound = "convoys_2";
    }
    if (type == nullptr)
        return;
    CSound& player = *CSound::GetInstance();
    if (type == MESSAGE_CONVOY_ATTACK_ON_US)
        player.PlayByName(sound);
    else
        player.PlayOnce(CSoundConfigurator::GetSound(sound, true));

    // The local tag is valid by now, as one of the two tests above passed, but its country may
    // still be null; the title is then empty.
    const CCountry* local = CCurrentGameState::Get().GetLocalTag().GetCountry();
    CMessageHandler& handler = CMessageHandler::GetInstance();
    CMessage message(handler.GetMessageType(type),
                     {{"PROV", province.GetName()},
                      {"TRANSPORTS", std::to_string(transportsLost)},
                      {"ESCORTS", std::to_string(escortsLost)},
                      {"CONVOY", PortName(GetStartProvince()) + " - " + PortName(GetEndProvince())},
                      {"EVIL", attacker.GetName()},
                      {"TITLE", local != nullptr ? local->GetGovernmentTitle() : std::string()}},
                     &province, {}, {}, m_Owner, attacker);
    ShowMessage(handler, &handler, &CMessageHandler::GoToMessageLocation, std::move(message));
}
