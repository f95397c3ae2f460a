// Rules of the talk-group and digital contact editor, and the friends list, on a codeplug.
#include "model/ContactEdit.h"
#include "model/FriendList.h"
#include <gtest/gtest.h>
#include <memory>

using namespace velmo;

namespace {

// Each test gets its own codeplug, built on the heap and reached through cp. ext is the byte array
// handed to ShowContact, and a 0 in ext[0] hides the first optional talk-group box, as
// HiddenTalkGroupBoxesKeepTheirTexts shows.
class ContactEditTest : public ::testing::Test {
protected:
    std::unique_ptr<Codeplug> cpPtr = std::make_unique<Codeplug>();
    Codeplug& cp = *cpPtr;
    std::array<quint8, 100> ext{1, 1, 1, 1, 1};

    // Fills an entry the way the editor finds stored ones: marked valid, code and call type set,
    // and the name and call sign each followed by a NUL character.
    static ContactData& use(ContactData& c, Long code, const char* name, int callType, const char* callSign = "")
    {
        c.Valid = 1;
        c.Code = code;
        c.Name = QString::fromLatin1(name) + QChar(u'\0');
        c.Call_Type = Integer(callType);
        c.CallSign = QString::fromLatin1(callSign) + QChar(u'\0');
        return c;
    }
    // tg writes the talk-group list cp.Contacts and defaults to call type 1, the group call. db
    // writes the database cp.RX_Contacts and defaults to 0, the private call.
    ContactData& tg(long i, Long code, const char* name, int callType = 1) { return use(cp.Contacts[i], code, name, callType); }
    ContactData& db(long i, Long code, const char* name, int callType = 0, const char* call = "")
    {
        return use(cp.RX_Contacts[i], code, name, callType, call);
    }
    // Starts from what ShowContact shows for the entry, so fields the test does not set keep their
    // shown values. Then it puts in the ID, name and call type as if typed into the form.
    ContactForm typed(const ContactTarget& t, const char* id, const char* name, int callType)
    {
        ContactForm f = ShowContact(cp, t, ext);
        f.id = QString::fromLatin1(id);
        f.texts[CtName] = QString::fromLatin1(name);
        f.callType = callType;
        return f;
    }
};

// Targets are zero-based: talkGroup5 is entry 4 of the talk groups and database7 is entry 6 of the
// database.
const ContactTarget talkGroup5{ListTalkGroup, 4};
const ContactTarget database7{ListDigitalContact, 6};

} // namespace

TEST_F(ContactEditTest, RowsOfTheDatabasePagesNameTheirEntries)
{
    // Both database cases fit index = third argument × 20000 + second − 1. For example, 3 × 20000
    // + 7 − 1 = 60006 and 24 × 20000 + 20000 − 1 = 499999.
    EXPECT_EQ(ContactTargetOf(ListDigitalContact, 7, 3).index, 60006);
    EXPECT_EQ(ContactTargetOf(ListDigitalContact, 20000, 24).index, 499999);
    EXPECT_EQ(ContactTargetOf(ListTalkGroup, 7, 3).index, 6);
    EXPECT_EQ(ContactTargetOf(ListTalkGroup, 10001, 0).index, -1);
}

TEST_F(ContactEditTest, IdBoxOnLeaving)
{
    // Leaving the ID box strips leading zeros (00123 → 123), clamps anything above 16777215 down
    // to it, and leaves an empty box empty.
    const std::pair<const char*, const char*> cases[] = {
        {"00123", "123"}, {"99999999", "16777215"}, {"", ""}, {"0", "0"}, {"16777214", "16777214"},
    };
    for (auto [in, out] : cases) {
        ContactForm f = ShowContact(cp, talkGroup5, ext);
        f.id = QString::fromLatin1(in);
        LeaveContactIdBox(cp, talkGroup5, f);
        EXPECT_EQ(f.id, out) << in;
        EXPECT_EQ(f.callType, 1) << in;   // a clamped number becomes the all call only at the next leave
    }
}

TEST_F(ContactEditTest, AllCallTakesTheIdOnlyWhileNoOtherEntryHasIt)
{
    // An ID of 16777215 turns the call type into the all call (2) and locks the ID box. Choosing
    // private then empties the box, and choosing the all call again puts the ID back, resets the
    // ring to 0 and disables it.
    ContactForm f = ShowContact(cp, talkGroup5, ext);
    f.id = "16777215";
    LeaveContactIdBox(cp, talkGroup5, f);
    EXPECT_EQ(f.callType, 2);
    EXPECT_FALSE(f.idEnabled);
    ChooseContactCallType(cp, talkGroup5, f, 0);   // private empties and unlocks the box
    EXPECT_EQ(f.id, "");
    EXPECT_TRUE(f.idEnabled);
    EXPECT_TRUE(f.ringEnabled);
    f.ring = 2;
    ChooseContactCallType(cp, talkGroup5, f, 2);
    EXPECT_EQ(f.id, "16777215");
    EXPECT_EQ(f.ring, 0);
    EXPECT_FALSE(f.ringEnabled);

    // With entry 0 already an all call on AllCallId, entry 4 can no longer take it. Choosing the
    // all call falls back to the group call with an empty ID, and typing 16777215 is undone the
    // same way.
    tg(0, AllCallId, "All", 2);
    ChooseContactCallType(cp, talkGroup5, f, 2);   // snaps back to group call
    EXPECT_EQ(f.callType, 1);
    EXPECT_EQ(f.id, "");
    f.id = "16777215";
    LeaveContactIdBox(cp, talkGroup5, f);
    EXPECT_EQ(f.callType, 1);
    EXPECT_EQ(f.id, "");
}

// The database looks for its own all call, not for the talk groups' one.
TEST_F(ContactEditTest, AllCallTestOfTheDatabaseUsesTheDatabase)
{
    tg(6, AllCallId, "All", 2);
    EXPECT_TRUE(IsAllCallFree(cp, database7));
    db(6, AllCallId, "All", 2);
    EXPECT_TRUE(IsAllCallFree(cp, database7));   // the entry edited does not count
    db(9, AllCallId, "All 2", 2);
    EXPECT_FALSE(IsAllCallFree(cp, database7));
    // The talk-group target is blocked by talk group 6, made an all call at the start.
    EXPECT_FALSE(IsAllCallFree(cp, talkGroup5));
}

TEST_F(ContactEditTest, FreeEntryShowsDefaultsAndNothingElse)
{
    // A freed entry (Valid 0) with a leftover city shows only defaults: empty ID, name Contact 1,
    // empty city and a private call. A free talk group shows the group call with the ring box
    // disabled.
    db(6, 5, "Old", 0).City = QStringLiteral("Leftover");
    cp.RX_Contacts[6].Valid = 0;
    const ContactForm d = ShowContact(cp, database7, ext);
    EXPECT_EQ(d.id, "");
    EXPECT_EQ(d.texts[CtName], "Contact 1");
    EXPECT_EQ(d.texts[CtCity], "");
    EXPECT_EQ(d.callType, 0);
    const ContactForm t = ShowContact(cp, talkGroup5, ext);
    EXPECT_EQ(t.callType, 1);
    EXPECT_FALSE(t.ringEnabled);
}

TEST_F(ContactEditTest, LastGroupCallCannotBeLost)
{
    // Entry 4 is the only group call, since entry 5 is private. Each case (empty ID, empty name,
    // private or all call) is refused with OnlyGroup, and the stored entry stays valid and a group
    // call.
    tg(4, 100, "Only");
    tg(5, 200, "Private", 0);
    const std::tuple<const char*, const char*, int> cases[] = {
        {"", "Only", 1}, {"100", "", 1}, {"100", "Only", 0}, {"100", "Only", 2},
    };
    for (auto [id, name, type] : cases) {
        EXPECT_EQ(SaveContact(cp, talkGroup5, typed(talkGroup5, id, name, type), 0), ContactSaveResult::OnlyGroup)
            << id << "/" << name << "/" << type;
        EXPECT_EQ(cp.Contacts[4].Valid, 1);
        EXPECT_EQ(cp.Contacts[4].Call_Type, 1);
    }
    EXPECT_EQ(ContactSaveMessage(ContactSaveResult::OnlyGroup), 99006);
}

TEST_F(ContactEditTest, SaveRefusesDuplicatesAndFreesOnEmptyId)
{
    tg(0, 100, "Base");
    tg(4, 300, "Mine", 0).City = QStringLiteral("Kept") + QChar(u'\0');
    // ID 100 is held by entry 0 with the same call type, so it is refused. Under mode 0 the name
    // Base of entry 0 is refused too, and the entry keeps its old name.
    EXPECT_EQ(SaveContact(cp, talkGroup5, typed(talkGroup5, "100", "Other", 1), 0), ContactSaveResult::IdTaken);
    EXPECT_EQ(SaveContact(cp, talkGroup5, typed(talkGroup5, "300", "Base", 0), 0), ContactSaveResult::NameTaken);
    EXPECT_EQ(cp.Contacts[4].Name.str(), "Mine");
    // Same ID with another call type, and a shared name under the name-conflict mode.
    EXPECT_EQ(SaveContact(cp, talkGroup5, typed(talkGroup5, "100", "Base", 0), 1), ContactSaveResult::Saved);
    EXPECT_EQ(cp.Contacts[4].Code, 100);
    EXPECT_EQ(cp.Contacts[4].Name.str(), "Base");

    // An empty ID frees the entry: Valid drops to 0 while its stored city and code stay as they
    // were, and the city typed into the form is not written.
    ContactForm f = typed(talkGroup5, "", "Base", 0);
    f.texts[CtCity] = "Typed";
    EXPECT_EQ(SaveContact(cp, talkGroup5, f, 1), ContactSaveResult::Freed);
    EXPECT_EQ(cp.Contacts[4].Valid, 0);
    EXPECT_EQ(cp.Contacts[4].City.str(), "Kept");
    EXPECT_EQ(cp.Contacts[4].Code, 100);
}

TEST_F(ContactEditTest, SaveStoresTextsRingAndFriendMark)
{
    // A database friend with ring 2 shows friendRing and its ring. Remarks are stored at their
    // full width of 16: "Club", a NUL and 11 spaces.
    db(6, 4711, "Fritz", 0).MyFriend = 1;
    cp.RX_Contacts[6].Ring = 2;
    ContactForm f = ShowContact(cp, database7, ext);
    EXPECT_TRUE(f.friendRing);
    EXPECT_EQ(f.ring, 2);
    f.texts[CtRemarks] = "Club";
    ASSERT_EQ(SaveContact(cp, database7, f, 0), ContactSaveResult::Saved);
    EXPECT_EQ(cp.RX_Contacts[6].MyFriend, 1);
    EXPECT_EQ(cp.RX_Contacts[6].Remarks.raw(), QStringLiteral("Club") + QChar(u'\0') + QString(11, u' '));

    // Switching to the group call drops the friend mark and the ring on save.
    ChooseContactCallType(cp, database7, f, 1);
    ASSERT_EQ(SaveContact(cp, database7, f, 0), ContactSaveResult::Saved);
    EXPECT_EQ(cp.RX_Contacts[6].MyFriend, 0);
    EXPECT_EQ(cp.RX_Contacts[6].Ring, 0);
    EXPECT_EQ(cp.RX_Contacts[6].Call_Type, 1);
}

TEST_F(ContactEditTest, OutOfRangeStoredValuesAreKeptWhenUntouched)
{
    // Ring 9 and call type 7 are out of range, yet saving the unchanged form writes them back as
    // they were.
    ContactData& c = db(6, 4711, "Odd", 0);
    c.Ring = 9;
    c.Call_Type = 7;
    const ContactForm f = ShowContact(cp, database7, ext);
    ASSERT_EQ(SaveContact(cp, database7, f, 0), ContactSaveResult::Saved);
    EXPECT_EQ(cp.RX_Contacts[6].Ring, 9);
    EXPECT_EQ(cp.RX_Contacts[6].Call_Type, 7);
}

TEST_F(ContactEditTest, HiddenTalkGroupBoxesKeepTheirTexts)
{
    tg(4, 100, "Base").City = QStringLiteral("Town") + QChar(u'\0');
    tg(0, 101, "Other");
    // With ext[0] at 0 the talk-group form hides its first optional box, and saving does not
    // overwrite the stored city, Town.
    ext[0] = 0;
    const ContactForm f = ShowContact(cp, talkGroup5, ext);
    EXPECT_FALSE(f.optionalShown[0]);
    EXPECT_TRUE(f.optionalShown[1]);
    ASSERT_EQ(SaveContact(cp, talkGroup5, f, 0), ContactSaveResult::Saved);
    EXPECT_EQ(cp.Contacts[4].City.str(), "Town");
    EXPECT_TRUE(ShowContact(cp, database7, ext).optionalShown[0]);   // the database shows every box
}

// ---------------------------------------------------------------- friends

TEST(FriendSearch, MatchesWholeTextsIgnoringCase)
{
    // Each criterion must match a whole field, and names and call signs ignore letter case, so BAS
    // and DL1AB are too short. Blanks around an ID are trimmed, an overlong ID matches nothing,
    // and the ID abc leaves the name to decide.
    struct Case {
        const char* id;
        const char* name;
        const char* call;
        bool match;
    } cases[] = {
        {"", "base", "", true},       {"", "BAS", "", false},         {"1001", "", "", true},
        {"1002", "", "", false},      {"abc", "Base", "", true},      {"", "", "dl1abc", true},
        {"", "", "DL1AB", false},     {"99999999999", "", "", false}, {" 1001 ", "", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchFriendContact(1001, "BASE", "DL1ABC", c.id, c.name, c.call), c.match)
            << c.id << "/" << c.name << "/" << c.call;
    // A non-numeric ID alone gives the query no criterion.
    EXPECT_FALSE(FriendQuery("abc", "", "").hasCriterion());
    EXPECT_FALSE(FriendQuery("", "", "").hasCriterion());
    EXPECT_TRUE(FriendQuery("12", "", "").hasCriterion());
}

TEST_F(ContactEditTest, FriendsSearchAddRemoveAndStore)
{
    // Entry 3 shares ID 1001 but is a group call. Entry 9 is the one marked friend, and the mark
    // on free entry 20 is neither listed nor kept after commit.
    db(3, 1001, "Group", 1);
    db(5, 1001, "First", 0);
    db(8, 1001, "Second", 0);
    db(9, 2002, "Marked", 0).MyFriend = 1;
    cp.RX_Contacts[20].MyFriend = 1;   // a free entry's stray mark

    // FriendsEdit starts from the marked valid entries, so only entry 9 is listed, with its ID in
    // column 2.
    FriendsEdit e(cp);
    ASSERT_EQ(e.list().count(), 1);
    EXPECT_EQ(e.list().items[0].key, "N10");
    EXPECT_EQ(e.list().items[0].column(2), "2002");
    const FriendQuery byId("1001", "", "");
    // find returns the first matching database entry not yet listed, skipping group calls. Adding
    // it twice is refused, so the next search moves on to entry 8, and after that nothing is left.
    auto f = e.find(cp, byId);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->index, 5);   // the group call with the same ID is never found
    EXPECT_EQ(e.add(*f), FriendsEdit::AddResult::Added);
    EXPECT_EQ(e.add(*f), FriendsEdit::AddResult::Refused);
    f = e.find(cp, byId);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->index, 8);
    e.add(*f);
    EXPECT_FALSE(e.find(cp, byId));

    e.list().current = 0;   // remove the old friend
    EXPECT_TRUE(e.removeSelected());
    // commit writes the list back as marks: listed entries 5 and 8 get 1, while removed entry 9
    // and stray entry 20 get 0.
    e.commit(cp);
    EXPECT_EQ(cp.RX_Contacts[5].MyFriend, 1);
    EXPECT_EQ(cp.RX_Contacts[8].MyFriend, 1);
    EXPECT_EQ(cp.RX_Contacts[9].MyFriend, 0);
    EXPECT_EQ(cp.RX_Contacts[20].MyFriend, 0);
    EXPECT_EQ(GetFriendCount(cp), 2);

    FriendsEdit empty(cp);
    empty.list().items.clear();
    // Committing an empty list clears every mark.
    empty.commit(cp);
    EXPECT_EQ(GetFriendCount(cp), 0);
}

// Friends beyond what the list shows are neither listed nor dropped.
TEST_F(ContactEditTest, FriendsBeyondTheListKeepTheirMarks)
{
    // Of 1005 friends the list shows FriendViewCapacity and holds back 5, which puts that capacity
    // at 1000 here.
    for (long i = 0; i < 1005; ++i) db(i, 10000 + i, qPrintable(QStringLiteral("F%1").arg(i)), 0).MyFriend = 1;
    db(2000, 5, "New", 0);
    FriendsEdit e(cp);
    EXPECT_EQ(e.list().count(), FriendViewCapacity);
    EXPECT_EQ(e.heldBack(), 5);
    auto f = e.find(cp, FriendQuery("5", "", ""));
    ASSERT_TRUE(f);
    // A full list refuses a new friend with Full.
    EXPECT_EQ(e.add(*f), FriendsEdit::AddResult::Full);
    // Removing the first listed friend clears only its mark. Held-back entry 1004 keeps its mark,
    // so 1004 of the 1005 remain.
    e.list().current = 0;
    e.removeSelected();
    e.commit(cp);
    EXPECT_EQ(cp.RX_Contacts[0].MyFriend, 0);
    EXPECT_EQ(cp.RX_Contacts[1004].MyFriend, 1);
    EXPECT_EQ(GetFriendCount(cp), 1004);
}

TEST_F(ContactEditTest, FriendMarksFollowTheirContactsThroughAReplacement)
{
    db(0, 1, "Anna", 0, "DL1AA").MyFriend = 1;
    db(1, 2, "Bert", 0, "DL1BB").MyFriend = 1;
    const FriendList saved = LoadFriendList(cp);
    cp.RX_Contacts[0] = ContactData{};
    cp.RX_Contacts[1] = ContactData{};
    db(7, 1, "Anna", 0, "DL1AA");
    db(8, 2, "Bert", 0, "dl1bb");   // the call sign's letter case changed
    // Each saved friend is found again among the moved entries. Anna at entry 7 matches exactly,
    // while Bert's call sign now differs in letter case, so he gets no mark.
    RestoreFriendMarks(cp, saved);
    EXPECT_EQ(cp.RX_Contacts[7].MyFriend, 1);
    EXPECT_EQ(cp.RX_Contacts[8].MyFriend, 0);
    // The count follows the set it is given (the file writer passes the snapshot).
    auto snapshot = std::make_unique<Codeplug>();
    // GetFriendCount counts the codeplug it is given: a fresh one has 0, and cp has Anna's
    // restored mark.
    EXPECT_EQ(GetFriendCount(*snapshot), 0);
    EXPECT_EQ(GetFriendCount(cp), 1);
}
