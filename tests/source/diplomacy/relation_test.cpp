// Relations between countries: saved forms, expiry, what attaching does to
// the statuses, and the diplomacy block that owns them.

#include "diplomacy/relation.h"

#include "diplomacy/diplomacy.h"
#include "diplomacy_fixture.h"
#include "persistence/keywords.h"

namespace
{
using namespace diplomacy_test;
using RelationTest = CDiplomacyTest;

// Writes only the object's members, with no enclosing key or braces, so the expected strings in
// SavedForms are bare key=value lines and the result can be fed straight back to Read.
std::string WriteText(const CPersistent& object)
{
    return script_test::WriteToMemory(CStream::TYPE_TEXT, [&object](CWriter& w) { object.WriteMembers(w); });
}

// Collects the type tokens in list order. Comparing two such vectors therefore checks which
// relations are present and also that a save and a load keep their sequence.
std::vector<int> Kinds(const CDiplomacy& diplomacy)
{
    std::vector<int> kinds;
    for (const CRelation* relation : diplomacy.GetRelations())
        kinds.push_back(relation->GetType());
    return kinds;
}
} // namespace

// Pins the exact written text of several kinds, then reads it back. The strings are literal on
// purpose: a changed key order or a new default key would alter the save format and has to show
// here.
TEST_F(RelationTest, SavedForms)
{
    CAlliance alliance;
    alliance.SetFirst(Tag("GER"));
    alliance.SetSecond(Tag("ITA"));
    alliance.SetStartDate(COrvDate("1936.5.1.0"));
    EXPECT_EQ(WriteText(alliance), "first=\"GER\"\nsecond=\"ITA\"\nstart_date=\"1936.5.1.0\"\n");
    // No end date was set, so none is written, and the reader must leave DEFAULT_DATE in place.
    // The start date is the only date that survives this form.
    CAlliance read;
    Read(read, WriteText(alliance), CStream::TYPE_TEXT);
    EXPECT_EQ(read.GetEndDate(), DEFAULT_DATE);
    EXPECT_EQ(read.GetStartDate(), COrvDate("1936.5.1.0"));

    // Cancelling changes which keys are written: end_date and cancel=yes take the place of
    // start_date. The start date of 1936.5.1 set above is still in the object but not in the text,
    // which is why the relation read back has DEFAULT_DATE as its start.
    alliance.SetCancel(true);
    alliance.SetEndDate(COrvDate("1940.1.1.0"));
    EXPECT_EQ(WriteText(alliance), "first=\"GER\"\nsecond=\"ITA\"\nend_date=\"1940.1.1.0\"\ncancel=yes\n");
    CAlliance cancelled;
    Read(cancelled, WriteText(alliance), CStream::TYPE_TEXT);
    EXPECT_TRUE(cancelled.IsCancelled());
    EXPECT_EQ(cancelled.GetStartDate(), DEFAULT_DATE);

    CNap pact;
    pact.SetFirst(Tag("GER"));
    pact.SetSecond(Tag("SOV"));
    // Raw values are thousandths, so -1000 is a balance of -1.000, the value a pact has before any
    // powers are set. Setting powers of 12 and 8 replaces it with 12 / 8 = 1.500.
    EXPECT_EQ(pact.GetBalance().GetRaw(), -1000);
    pact.SetPowers(12, 8);
    EXPECT_EQ(WriteText(pact), "balance=1.500\nour_power=12\ntheir_power=8\nfirst=\"GER\"\nsecond=\"SOV\"\n"
                               "start_date=\"1.1.1.0\"\n");
    ExpectObjectRoundTrip(pact, [] { return std::make_unique<CNap>(); });
    // A power of zero on their side must not lead to a division by zero: 5 against 0 gives raw
    // 1000000, a balance of 1000.000. The opposite case, 0 against 5, is an ordinary quotient of
    // 0.
    pact.SetPowers(5, 0);
    EXPECT_EQ(pact.GetBalance().GetRaw(), 1000000);
    pact.SetPowers(0, 5);
    EXPECT_EQ(pact.GetBalance().GetRaw(), 0);

    // The constructor takes an index into the type database, but the type is written by name.
    // Index 2 comes out as "always_ok", so a save does not depend on the order of the types.
    CCasusBelli casusBelli(2);
    casusBelli.SetFirst(Tag("GER"));
    casusBelli.SetSecond(Tag("FRA"));
    EXPECT_EQ(WriteText(casusBelli), "type=\"always_ok\"\nfirst=\"GER\"\nsecond=\"FRA\"\nstart_date=\"1.1.1.0\"\n");
    ExpectObjectRoundTrip(casusBelli, [] { return std::make_unique<CCasusBelli>(); });
    // An unknown type reads as the first, the null type; an index beyond the types writes it too.
    CCasusBelli unknown(3);
    // The object starts with type 3, so finding 0 afterwards proves that the read replaced the
    // type instead of leaving the old one.
    Read(unknown, "type = no_such_type", CStream::TYPE_TEXT);
    EXPECT_EQ(unknown.GetTypeIndex(), 0);
    // Indexes on both sides of the range, 99 and -4, must yield the undefined type rather than
    // reach outside the database.
    EXPECT_FALSE(CCasusBelli(99).GetCasusBelliType().IsDefined());
    EXPECT_FALSE(CCasusBelli(-4).GetCasusBelliType().IsDefined());
    // Other keys pass without a report; a tag that names no country reads as the null tag.
    CWarning warning;
    Read(warning, "first = XYZ second = ENG colour = { 1 2 }", CStream::TYPE_TEXT);
    EXPECT_FALSE(warning.GetFirst().IsValid());
    EXPECT_EQ(warning.GetSecond(), Tag("ENG"));
    EXPECT_TRUE(ErrorLines().empty());
}

// Both relations are added at the same date, so one clock serves for both. The limit is inclusive:
// after exactly GUARANTEE_HOURS they still stand, and one hour more expires them.
TEST_F(RelationTest, GuaranteesAndWarningsLastTwentyYears)
{
    CGuarantee* guarantee = Add<CGuarantee>("ENG", "FRA");
    CWarning* warning = Add<CWarning>("SOV", "GER");
    AdvanceHours(CRelation::GUARANTEE_HOURS);
    EXPECT_FALSE(guarantee->IsExpired());
    EXPECT_FALSE(warning->IsExpired());
    AdvanceHours(1);
    EXPECT_TRUE(guarantee->IsExpired());
    EXPECT_TRUE(warning->IsExpired());
}

TEST_F(RelationTest, CasusBelliAndPactsLapseByTheirDates)
{
    // Defines are in thousandths, so 12000 means 12 months. The pact still stands at 1937.1.1.0
    // and is expired one hour later, the same inclusive limit that guarantees have.
    SetDiplomacyDefine(EDiplomacyDefine::NAP_EXPIRY_MONTHS, 12000);
    CNap* pact = Add<CNap>("GER", "SOV");
    // This one gets no end date, and without one a casus belli does not lapse. The dated one below
    // has to receive its end date before Add, because a relation that has already lapsed is
    // refused.
    CCasusBelli* never = Add<CCasusBelli>("GER", "FRA");
    auto* dated = new CCasusBelli;
    dated->SetEndDate(COrvDate("1936.3.1.0"));
    Add<CCasusBelli>("GER", "ENG", dated);
    // A casus belli belongs to its first country alone: GER's status towards FRA lists it, while
    // FRA's status towards GER stays empty.
    EXPECT_EQ(Status("GER", "FRA").GetCasusBelli().GetSize(), 1);
    EXPECT_EQ(Status("FRA", "GER").GetCasusBelli().GetSize(), 0);
    State().SetDate(COrvDate("1937.1.1.0"));
    EXPECT_FALSE(pact->IsExpired());
    EXPECT_FALSE(never->IsExpired());
    EXPECT_TRUE(dated->IsExpired());
    AdvanceHours(1);
    EXPECT_TRUE(pact->IsExpired());

    // Already lapsed when added: it joins no status and is not kept.
    const int before = RelationCount();
    // The clock now stands just past 1937.1.1, so an end date of 1936.6.1 is already over.
    // AddRelation reports the refusal by returning false, and the pointer is not used again after
    // that.
    auto* lapsed = new CCasusBelli;
    lapsed->SetEndDate(COrvDate("1936.6.1.0"));
    lapsed->SetFirst(Tag("ITA"));
    lapsed->SetSecond(Tag("FRA"));
    EXPECT_FALSE(State().GetDiplomacy().AddRelation(lapsed));
    EXPECT_EQ(RelationCount(), before);
    EXPECT_TRUE(Status("ITA", "FRA").GetCasusBelli().IsEmpty());
}

// Statuses are directed: Status(a, b) is how a stands towards b. Attaching one relation sets
// different flags on the two directions, so each is checked for what it has and for what it must
// not have.
TEST_F(RelationTest, AttachLinksTheStatusesOfItsKind)
{
    CGuarantee* guarantee = Add<CGuarantee>("ENG", "FRA");
    EXPECT_TRUE(Status("ENG", "FRA").IsGuaranting());
    EXPECT_TRUE(Status("FRA", "ENG").IsGuaranteed());
    EXPECT_FALSE(Status("ENG", "FRA").IsGuaranteed());
    EXPECT_FALSE(Status("FRA", "ENG").IsGuaranting());

    // The first country of a vassal relation is the overlord and the second the vassal. Besides
    // the two statuses, the vassal's own country object changes: it counts as a puppet and knows
    // its overlord.
    Add<CVassal>("GER", "ITA");
    EXPECT_TRUE(Status("GER", "ITA").IsOverlord());
    EXPECT_TRUE(Status("ITA", "GER").IsVassal());
    EXPECT_TRUE(Country("ITA").IsPuppet());
    EXPECT_EQ(Country("ITA").GetOverlord(), Tag("GER"));
    EXPECT_FALSE(Country("GER").IsPuppet());
    // A dependency of no vassal kind is neither.
    class COtherDependency : public CDependency
    {
    public:
        // The type token is all that this class supplies itself. It attaches as a dependency like
        // CVassal does, so the checks below show that the overlord and vassal flags need a vassal
        // kind, not just the base class.
        int GetType() const override { return TOKEN_union; }
    };
    Add<COtherDependency>("SOV", "FRA");
    EXPECT_FALSE(Status("SOV", "FRA").IsOverlord() || Status("FRA", "SOV").IsVassal());
    EXPECT_FALSE(Country("FRA").IsPuppet());

    // Ending the guarantee must unlink both directions. It was the only agreement between ENG and
    // FRA, so no friendly agreement remains either.
    State().GetDiplomacy().EndRelation(guarantee);
    EXPECT_FALSE(Status("FRA", "ENG").IsGuaranteed());
    EXPECT_FALSE(Status("ENG", "FRA").HasFriendlyAgreement());
}

TEST_F(RelationTest, InfluenceAndAlignment)
{
    // In thousandths these are -1 day for influence and 30 days for alignment. The sign matters:
    // the negative value switches off expiry by time, as the jump to 1990 below shows.
    SetDiplomacyDefine(EDiplomacyDefine::DAYS_OF_INFLUENCE_RELATION_CHANGE, -1000);
    SetDiplomacyDefine(EDiplomacyDefine::DAYS_OF_ALIGN_RELATION_CHANGE, 30000);
    // ENG's faction decides which modifier an influence or alignment with ENG brings, here
    // align_towards_allies. Without a faction for ENG there would be no such modifier to look for.
    Country("ENG").JoinFaction(&Faction("allies"), false, false);
    Country("GER").JoinFaction(&Faction("axis"), false, false);
    const CStaticModifier* allies = CStaticModifierDataBase::GetInstance().FindByName("align_towards_allies");

    // ENG influences FRA, yet the flag is held by FRA's status towards ENG, the side being
    // influenced. The country flag and the timed modifier are on FRA as well.
    CInfluence* influence = Add<CInfluence>("ENG", "FRA");
    EXPECT_TRUE(Status("FRA", "ENG").IsBeingInfluenced());
    EXPECT_FALSE(Status("ENG", "FRA").IsBeingInfluenced());
    EXPECT_TRUE(Country("FRA").IsInfluenced());
    EXPECT_TRUE(Country("FRA").HasTimedModifier(allies));
    // Negative days: never by time, but it ends once the target joins a faction.
    State().SetDate(COrvDate("1990.1.1.0"));
    EXPECT_FALSE(influence->IsExpired());
    Country("FRA").JoinFaction(&Faction("axis"), false, false);
    EXPECT_TRUE(influence->IsExpired());
    // No upkeep has run, so the expired influence is still attached until it is ended here. Ending
    // it must also take back the timed modifier it gave to FRA.
    State().GetDiplomacy().EndRelation(influence);
    EXPECT_FALSE(Country("FRA").IsInfluenced());
    EXPECT_FALSE(Country("FRA").HasTimedModifier(allies));

    // The clock goes back from 1990 so that the end date can be computed by hand: 1936.1.1 plus 30
    // days is 1936.1.31.
    State().SetDate(COrvDate("1936.1.1.0"));
    CAlign* alignment = Add<CAlign>("SOV", "ENG");
    Add<CAlign>("SOV", "ENG");
    EXPECT_TRUE(Status("SOV", "ENG").IsAligning());
    // Two alignments of the same pair were added, but SOV may carry the modifier only once. A
    // stacked second one would double its effect, so the matching entries are counted instead of
    // merely looked up.
    int modifiers = 0;
    for (const CTimedModifier* modifier : Country("SOV").GetTimedModifiers())
        modifiers += modifier->GetModifier() == allies ? 1 : 0;
    EXPECT_EQ(modifiers, 1);
    EXPECT_EQ(alignment->GetEndDate(), COrvDate("1936.1.31.0"));
    // 30 * 24 = 720 hours bring the clock exactly to the end date, which still belongs to the
    // alignment. Hour 721 is the first one past it.
    AdvanceHours(30 * 24);
    EXPECT_FALSE(alignment->IsExpired());
    AdvanceHours(1);
    EXPECT_TRUE(alignment->IsExpired());

    // Its end tells the aligning player, through the shell's action.
    State().SetLocalTag(Tag("SOV"));
    // The capital gives the message its location. The test uses the tag's index as the province
    // number, which is what the province check below compares with.
    Country("ENG").SetCapital(Tag("ENG").GetIndex());
    Country("SOV").UpdateDiplomaticRelations();
    EXPECT_FALSE(Status("SOV", "ENG").IsAligning());
    ASSERT_EQ(m_Shell.LoggedTypes(), std::vector<std::string>{"DIPLOEXPIRE"});
    // The cast checks the concrete kind of message: one bound to a player screen. Its owner must
    // be the recording shell, since activating it calls that shell, which adds "subject
    // open_diplomacy" after the earlier log entry.
    auto* message = dynamic_cast<CFunctionMessage<CPlayerScreen>*>(m_Shell.m_Logged[0].get());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetOwner(), &m_Shell);
    EXPECT_EQ(message->GetProvince()->GetProvinceID(), Tag("ENG").GetIndex());
    EXPECT_EQ(message->GetTextValue("ACTOR"), Tag("SOV").GetName());
    EXPECT_TRUE(message->Activate());
    EXPECT_EQ(m_Shell.m_Calls, (std::vector<std::string>{"log DIPLOEXPIRE", "subject open_diplomacy"}));
}

// Holds at least one relation of each kind the block can read, with pairs chosen so that none
// repeats a kind for the same two countries. A repeat would be refused and the order comparison
// would lose an entry.
TEST_F(RelationTest, DiplomacyBlockReadsEveryKindBackInOrder)
{
    CDiplomacy& diplomacy = State().GetDiplomacy();
    Add<CAlliance>("GER", "ITA");
    Add<CGuarantee>("ENG", "FRA");
    Add<CVassal>("SOV", "FRA");
    Add<CCasusBelli>("GER", "FRA", new CCasusBelli(1));
    Add<CWarning>("SOV", "GER");
    Add<CInfluence>("ENG", "ITA");
    Add<CNap>("GER", "SOV");
    Add<CAlign>("FRA", "ENG");
    Add<CEmbargo>("ENG", "GER");
    // Added last so that it is the last entry in the list and pop_back removes exactly its kind. A
    // cancelled alliance is left out of the save: the second write, made without it, must equal
    // the first.
    Add<CAlliance>("ENG", "SOV")->SetCancel(true);
    std::vector<int> expected = Kinds(diplomacy);
    expected.pop_back();

    // The passes build on each other: the binary pass writes what the text pass has read back. An
    // error in the first pass would therefore carry over into the second.
    for (const int mode : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
    {
        const std::string first = Write(diplomacy, mode);
        // The diplomacy reference was taken before the reset and is used after it, so the reset
        // has to empty the block in place. The count of 0 makes sure that what follows comes from
        // the read.
        ResetGame();
        EXPECT_EQ(RelationCount(), 0);
        Read(diplomacy, first, mode);
        EXPECT_EQ(Kinds(diplomacy), expected) << mode;
        EXPECT_EQ(Write(diplomacy, mode), first) << mode;
        // The list alone is not enough: reading must attach each relation as well. These checks
        // look from the second country's side for most kinds, which a relation that was merely
        // listed would fail.
        EXPECT_EQ(Status("GER", "FRA").GetCasusBelli().GetSize(), 1) << mode;
        EXPECT_TRUE(Status("ITA", "GER").HasAlliance() && Status("FRA", "ENG").IsGuaranteed()) << mode;
        EXPECT_TRUE(Status("FRA", "SOV").IsVassal() && Status("SOV", "GER").HasNap()) << mode;
        EXPECT_TRUE(Status("ITA", "ENG").IsBeingInfluenced() && Status("FRA", "ENG").IsAligning()) << mode;
        EXPECT_TRUE(Status("GER", "ENG").HasEmbargo() && !Status("SOV", "ENG").HasAlliance()) << mode;
    }
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(RelationTest, DiplomacyBlockDropsWhatItCannotKeep)
{
    CDiplomacy& diplomacy = State().GetDiplomacy();
    Read(diplomacy,
         "alliance = { first = GER second = ITA start_date = \"1936.1.1.0\" }\n"
         "friendship = { first = GER second = ENG }\n"
         "guarantee = { first = XYZ second = ENG }\n"
         "embargo = { first = SOV second = SOV }\n"
         "history = { 1936.1.1 = { alliance = { first = GER second = SOV } } }\n"
         "nap = { first = GER second = SOV }\n"
         "influence = { first = ENG second = FRA } influence = { first = FRA second = ENG }\n"
         "alliance = { first = ITA second = GER start_date = \"1937.1.1.0\" }\n"
         "nap = { first = GER second = SOV } influence = { first = ENG second = FRA }\n",
         CStream::TYPE_TEXT);
    // One relation of a kind for a pair, one influence per direction: the
    // first read stands and the statuses point at it.
    EXPECT_EQ(Kinds(diplomacy), (std::vector<int>{TOKEN_alliance, TOKEN_nap, TOKEN_influence, TOKEN_influence}));
    // The six reports are the unknown key, the guarantee without a country, the embargo of SOV on
    // itself, and the repeated alliance, pact and influence. The history block is skipped without
    // one, and its alliance does not become a relation.
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), 6u);
    EXPECT_EQ(errors[0], "Unknown tag in diplomacy field in savegame <friendship>\n");
    // rfind with position 0 tests for a prefix. The text between this prefix and the line number
    // is left unchecked. ITA with GER counts as a repeat of GER with ITA, because an alliance has
    // no direction.
    EXPECT_EQ(errors[3].rfind("Dropped a second alliance between \"ITA\" and \"GER\" in the diplomacy of ", 0), 0u)
        << errors[3];
    EXPECT_NE(errors[3].find(", line 8: the first one stands"), std::string::npos) << errors[3];
    EXPECT_TRUE(Status("GER", "ITA").HasAlliance());
    // The two alliances differ only in order and start date, so 1936 here, not 1937, shows that
    // the first one was kept.
    EXPECT_EQ(Status("ITA", "GER").GetAlliance()->GetStartDate(), COrvDate("1936.1.1.0"));
    // The list holds alliance, pact, influence, influence. Two steps from the head is the
    // influence of ENG on FRA, and FRA's status must point at that very object, not at the dropped
    // repeat.
    EXPECT_EQ(Status("FRA", "ENG").GetInfluence(), diplomacy.GetRelations().GetHead()->GetNext()->GetNext()->GetValue());
    EXPECT_FALSE(Status("GER", "SOV").HasAlliance());
    EXPECT_FALSE(Status("SOV", "SOV").HasEmbargo());

    // A second relation added by the game (a history entry, say) is refused too.
    auto* again = new CNap;
    // The pair is given in the opposite order to the pact read above, so the refusal also has to
    // recognise SOV with GER as the same pair.
    again->SetFirst(Tag("SOV"));
    again->SetSecond(Tag("GER"));
    EXPECT_FALSE(diplomacy.AddRelation(again));
    EXPECT_EQ(RelationCount(), 4);
}

// A country's timed modifiers come back with its block: an influence or an
// alignment attached as the save is read adds no second one, neither on a
// load nor on the restore after a failed load.
TEST_F(RelationTest, AttachingOnALoadAddsNoSecondModifier)
{
    SetDiplomacyDefine(EDiplomacyDefine::DAYS_OF_INFLUENCE_RELATION_CHANGE, 30000);
    SetDiplomacyDefine(EDiplomacyDefine::DAYS_OF_ALIGN_RELATION_CHANGE, 30000);
    // ENG's faction makes both relations bring the same modifier: the influence gives it to FRA
    // and the alignment gives it to SOV. One counter can thus serve both countries.
    Country("ENG").JoinFaction(&Faction("allies"), false, false);
    Add<CInfluence>("ENG", "FRA");
    Add<CAlign>("SOV", "ENG");
    const CStaticModifier* allies = CStaticModifierDataBase::GetInstance().FindByName("align_towards_allies");
    const auto count = [allies](const char* tag) {
        int modifiers = 0;
        for (const CTimedModifier* modifier : Country(tag).GetTimedModifiers())
            modifiers += modifier->GetModifier() == allies ? 1 : 0;
        return modifiers;
    };
    ASSERT_EQ(count("FRA"), 1);
    ASSERT_EQ(count("SOV"), 1);
    const std::vector<std::uint8_t> save = State().WriteSavedGame(false);
    std::string error;
    ASSERT_TRUE(State().LoadSavedGameBytes(save, "influence", error)) << error;
    EXPECT_TRUE(Status("FRA", "ENG").IsBeingInfluenced());
    EXPECT_TRUE(Status("SOV", "ENG").IsAligning());
    EXPECT_EQ(count("FRA"), 1);
    EXPECT_EQ(count("SOV"), 1);
    // Taken after the successful load, as the state that the failed load below has to restore byte
    // for byte.
    const std::vector<std::uint8_t> loaded = State().WriteSavedGame(false);

    std::vector<std::uint8_t> broken = save;
    // One closing brace too many makes the load fail. The restore then attaches the relations a
    // second time, which is where a duplicate modifier could creep in.
    broken.push_back('}');
    EXPECT_FALSE(State().LoadSavedGameBytes(broken, "broken", error));
    EXPECT_EQ(count("FRA"), 1);
    EXPECT_EQ(count("SOV"), 1);
    EXPECT_EQ(State().WriteSavedGame(false), loaded);

    // In a running game the relation brings its modifier.
    State().GetDiplomacy().EndRelation(Status("FRA", "ENG").GetInfluence());
    EXPECT_EQ(count("FRA"), 0);
    Add<CInfluence>("ENG", "FRA");
    EXPECT_EQ(count("FRA"), 1);
}
