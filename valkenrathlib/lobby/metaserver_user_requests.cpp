// What the lobby server does with a user search and a ban.

#include "lobby/lobby_answers.h"
#include "lobby/lobby_requests.h"
#include "lobby/lobby_store.h"
#include "lobby/lobby_user_info.h"
#include "lobby/lobby_user_rows.h"
#include "lobby/metaserver_application.h"
#include "platform/exception.h"
#include "platform/log.h"

namespace
{
constexpr int FIND_ALONE = 0;
constexpr int FIND_WITH_LADDER = 1;
// Zero-based, read only from the rows of FindRankedUser.
constexpr std::size_t RANK_COLUMN = 13;

// The rows of the look-up; none when it fails.
template <class TQuery>
CQueryResult LookUp(const std::string& name, const TQuery& query)
{
    // A failed query looks the same as one without rows, so callers need only test the row count.
    try
    {
        return query();
    }
    catch (const CDatabaseException& exception)
    {
        LOG(LOG_CATEGORY_METASERVER) << "CFindUser query for " << name << " caused exception, "
                                     << exception.GetText() << std::endl;
        return CQueryResult();
    }
}

// The record of the user's row, with the ladder standing when asked for and
// the user has one.
CLobbyUserInfo FindUserRecord(CLobbyStore& store, const std::string& name, int kind)
{
    // An unknown kind gives an empty record without asking the store.
    if (kind != FIND_ALONE && kind != FIND_WITH_LADDER)
        return CLobbyUserInfo();
    // The ranked look-up is tried only in the default layout. When it fails or finds no row,
    // control falls through to the plain look-up, so a user without a standing is still found.
    if (kind == FIND_WITH_LADDER && store.IsDefaultLayout())
    {
        const CQueryResult ranked = LookUp(name, [&] { return store.FindRankedUser(name); });
        if (ranked.GetRowCount() > 0)
        {
            CLobbyUserInfo user = LobbyUserFromRow(ranked.GetFirstRow(), true);
            FillLadderNumbers(user, ranked.GetFirstRow());
            // The column counts from 0 and the shown rank from 1: a stored 0 becomes rank 1.
            user.m_Rank = LobbyValues::ToInt(ranked.GetField(0, RANK_COLUMN)) + 1;
            return user;
        }
    }
    const CQueryResult found = LookUp(name, [&] { return store.FindUser(name); });
    if (found.GetRowCount() == 0)
        return CLobbyUserInfo();
    return LobbyUserFromRow(found.GetFirstRow(), store.IsDefaultLayout());
}
} // namespace

// An admitted search within the rate is answered even when nobody is found: the reply then carries
// an empty record and the kind asked for.
void CFindUser::Execute()
{
    CMetaserverApplication* application = CMetaserverApplication::Find();
    CMetaserverUser* user = application == nullptr ? nullptr : application->Admit(*this);
    if (user == nullptr)
        return;
    // A search over the rate is logged and gets no reply.
    if (!application->MaySearch(*user))
    {
        LOG(LOG_CATEGORY_METASERVER) << "Search of " << user->GetName() << " over the rate" << std::endl;
        return;
    }
    const CLobbyUserInfo found = FindUserRecord(application->GetStore(), m_Name, m_Kind);
    application->Post(std::make_unique<CFindUserResponse>(GetTargetAddress(), GetTargetPort(), found, m_Kind));
}

void CBanUser::Execute()
{
    CMetaserverApplication* application = CMetaserverApplication::Find();
    if (application == nullptr || application->Admit(*this) == nullptr)
        return;
    CLobbyStore& store = application->GetStore();
    try
    {
        // The same request sets and lifts a ban, depending on m_Ban.
        store.SetUserStatus(m_Name, m_Ban ? "ban" : "normal");
    }
    catch (const CDatabaseException& exception)
    {
        // A failed statement does not end the request: the logout and the reply still follow.
        LOG(LOG_CATEGORY_METASERVER) << "Failed to ban user " << m_Name << ": " << exception.GetText() << std::endl;
    }
    // Lifting a ban leaves any session alone; only setting one ends it.
    if (m_Ban)
        application->Logout(application->FindUser(m_Name));
    // Read after the status was written, so the reply is built from the row as it now stands. A
    // user who is not found gets no reply.
    const CQueryResult found = LookUp(m_Name, [&] { return store.FindUser(m_Name); });
    if (found.GetRowCount() == 0)
        return;
    application->Post(std::make_unique<CFindUserResponse>(
        GetTargetAddress(), GetTargetPort(), LobbyUserFromRow(found.GetFirstRow(), store.IsDefaultLayout()), 0));
}
