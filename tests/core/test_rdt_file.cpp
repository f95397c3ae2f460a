// The .rdt file: container, Open, Save, New and the template, on a whole workspace.
#include "model/Snapshot.h"
#include "platform/Paths.h"
#include "storage/RdtFile.h"
#include "storage/stream/Sections.h"
#include "tests/support/FullCodeplug.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <functional>
#include <future>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace velmo;
using namespace velmo::rdt;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file reads as empty.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// On an open failure the ASSERT ends only this helper; the calling test goes on with the failure
// recorded.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class RdtFile : public ::testing::Test {
protected:
    // Each test gets its own program and configuration folders under a temporary directory.
    // prog/Init is where the template is looked for, as TemplateLoadsIntoNewCodeplug shows.
    // NewFileData gives each workspace its starting set.
    void SetUp() override
    {
        QDir(dir.path()).mkpath(QStringLiteral("prog/Init"));
        QDir(dir.path()).mkpath(QStringLiteral("cfg"));
        paths::setProgramDir(dir.path() + QStringLiteral("/prog"));
        paths::setConfigDir(dir.path() + QStringLiteral("/cfg"));
        ws = Workspace::create();
        ASSERT_TRUE(NewFileData(*ws));
    }
    void TearDown() override
    {
        // Cleared so that no later test keeps paths into the removed temporary directory.
        paths::setProgramDir(QString());
        paths::setConfigDir(QString());
    }
    QString file(const char* name) const { return dir.path() + QLatin1Char('/') + QLatin1String(name); }

    // A few entries and an unsaved edit, so that "unchanged" can be told apart.
    void smallCodeplug()
    {
        ws->cur.Persons[0].Valid = 1;
        ws->cur.Persons[0].Code = 1234;
        ws->cur.Persons[0].Name = "Saved";
        ws->cur.ChannelDadas[0].Valid = 1;
        ws->cur.ChannelDadas[0].RX_Fre = 438.5;
    }

    QTemporaryDir dir;
    std::unique_ptr<Workspace> ws;
};

} // namespace

TEST_F(RdtFile, FullCodeplugSavedOpenedAndSavedAgainIsIdentical)
{
    // A successful save marks the set unchanged, clears NewFileFlag and takes the new path as
    // current.
    fixtures::FillFullCodeplug(ws->cur);
    const FileResult saved = SaveFileData(*ws, file("a.rdt"));
    ASSERT_TRUE(saved.ok) << saved.detail.toStdString();
    EXPECT_EQ(saved.messageKey, TextSaveFileOk);
    EXPECT_FALSE(IsCurDataChanged(*ws));
    EXPECT_FALSE(ws->NewFileFlag);
    EXPECT_EQ(ws->CurFilePath, file("a.rdt"));

    const QByteArray a = readFile(file("a.rdt"));
    ASSERT_GT(a.size(), 23);
    // The container is a 5-byte tag "V1040", a 4-byte little-endian payload length at offset 5,
    // the payload, and the tag again, so the file is n + 14 bytes. The payload opens with the
    // 8-byte NUL-padded model at 9, a 2-byte band mode at 17, the data version "V100" at 19 and an
    // edition byte at 23.
    const quint32 n = qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(a.constData() + 5));
    EXPECT_EQ(a.left(5), QByteArray("V1040"));
    EXPECT_EQ(a.size(), qsizetype(n) + 14);
    EXPECT_EQ(a.right(5), QByteArray("V1040"));
    EXPECT_EQ(a.mid(9, 8), QByteArray("VELMO\0\0\0", 8));
    EXPECT_EQ(a.mid(17, 2), QByteArray("\0\0", 2));   // band mode 0
    EXPECT_EQ(a.mid(19, 4), QByteArray("V100"));
    EXPECT_EQ(a.at(23), 1);                           // edition byte: talk groups packed

    auto other = Workspace::create();
    ASSERT_TRUE(NewFileData(*other));
    // Opened with quiet set to false, so the success message is to be shown.
    const FileResult opened = OpenDataFile(*other, file("a.rdt"), false);
    ASSERT_TRUE(opened.ok) << opened.text.toStdString() << " " << opened.detail.toStdString();
    EXPECT_EQ(opened.messageKey, TextLoadFileOk);
    EXPECT_TRUE(opened.showMessage);
    EXPECT_FALSE(IsCurDataChanged(*other));
    // Every editable value came back. The change test compares AES keys as stored, and a
    // key read from a file ends in a NUL where a typed one has blanks: compare their text.
    for (int i = 0; i < AesKeyCount; ++i) {
        EXPECT_EQ(other->cur.EMG_Code32s[i].EMG_Key.str(), ws->cur.EMG_Code32s[i].EMG_Key.str());
        other->cur.EMG_Code32s[i].EMG_Key = ws->cur.EMG_Code32s[i].EMG_Key;
    }
    EXPECT_FALSE(IsCurDataChanged(ws->cur, other->cur));
    // Puts the keys back as they were read, so the second save below writes only what came from
    // the file.
    other->cur.EMG_Code32s = other->pre.EMG_Code32s;
    // Spot-checks the contact at index 499999 and a friend mark in the contact database.
    EXPECT_EQ(other->cur.RX_Contacts[499999].Name.str(), QStringLiteral("Contact 499999"));
    EXPECT_EQ(other->cur.RX_Contacts[10].MyFriend, 1);

    ASSERT_TRUE(SaveFileData(*other, file("b.rdt")).ok);
    // Opening and saving again must reproduce the file byte for byte.
    EXPECT_TRUE(readFile(file("b.rdt")) == a);
}

TEST_F(RdtFile, ContainerCases)
{
    smallCodeplug();
    ASSERT_TRUE(SaveFileData(*ws, file("good.rdt")).ok);
    const QByteArray good = readFile(file("good.rdt"));
    // n is the payload length: the file minus the 5 + 4 bytes in front and the 5 behind.
    const qsizetype n = good.size() - 14;
    ws->cur.Persons[0].Name = "Unsaved edit";
    const QString pathBefore = ws->CurFilePath;

    // A V1038 file (its own older layout) opens; build it from the same set.
    StreamContext ctx;
    ctx.model = "VELMO";
    ctx.version = "V100";
    // A version-1038 writer turns the saved set into that version's payload, which BuildContainer
    // wraps with the tag "V1038".
    Writer w(1038);
    Codeplug copy = ws->pre;
    sec::payload(w, copy, ctx);
    const QByteArray v1038 = BuildContainer(w.buffer(), "V1038");

    // Only the two tags change. The V1039 and V0999 cases show that such a version is refused with
    // a literal message rather than a message key.
    auto retag = [&](const char* v) {
        QByteArray b = good;
        b.replace(0, 5, v);
        b.replace(b.size() - 5, 5, v);
        return b;
    };
    auto withLength = [&](qint32 len) {
        QByteArray b = good;
        qToLittleEndian<qint32>(len, b.data() + 5);
        return b;
    };
    // Each damaged copy changes one thing: the model at offset 9, the data version at 19, or the
    // last trailer byte.
    QByteArray otherModel = good;
    otherModel.replace(9, 5, "OTHER");
    QByteArray otherData = good;
    otherData.replace(19, 4, "V101");
    QByteArray trailer = good;
    trailer[trailer.size() - 1] = '9';
    QByteArray extraInPayload = good;
    // A NUL appended to the payload, with the length raised to n + 1, keeps the container
    // consistent, so only the payload reader can notice the extra byte.
    extraInPayload.insert(9 + n, '\0');
    qToLittleEndian<qint32>(qint32(n + 1), extraInPayload.data() + 5);

    struct Case {
        const char* what;
        QByteArray bytes;
        bool ok;
        int key;              // expected message key
        const char* text;     // or the start of the literal text
    };
    // Key 0 marks the cases that report a literal text, which is checked by its start.
    const Case cases[] = {
        {"V1040", good, true, TextLoadFileOk, ""},
        {"V1038", v1038, true, TextLoadFileOk, ""},
        {"V1039 refused", retag("V1039"), false, 0, "IsFileData_Ver_Error!\r\nSoft FileVersion:V1040\r\nOpen FileVersion:V1039"},
        {"V0999 refused", retag("V0999"), false, 0, "IsFileData_Ver_Error!"},
        {"cut short", good.left(good.size() - 1), false, TextFileError, ""},
        {"trailer differs", trailer, false, TextFileError, ""},
        {"another model", otherModel, false, TextFileError, ""},
        {"data version V101", otherData, false, TextFileError, ""},
        {"older record dump", QByteArray("ABCDE") + good.mid(5), false, TextFileError, ""},
        {"negative length", withLength(-5), false, TextFileError, ""},
        {"length beyond the file", withLength(0x7FFFFFF0), false, TextFileError, ""},
        {"empty file", QByteArray(), false, TextFileError, ""},
        {"damaged payload", extraInPayload, false, 0, "Get_FileData_Ver_Error"},
    };
    auto probe = Workspace::create();
    ASSERT_TRUE(NewFileData(*probe));
    // Each file is opened over an unsaved edit and over an unchanged codeplug.
    for (const bool edited : {true, false})
        for (const auto& c : cases) {
            writeFile(file("t.rdt"), c.bytes);
            probe->cur.Persons[0].Valid = 1;
            probe->cur.Persons[0].Name = "Unsaved edit";
            // GetCurAllData takes the edit as saved: pre then holds "Unsaved edit" and the set
            // counts as unchanged.
            if (!edited) ASSERT_TRUE(GetCurAllData(*probe));
            ASSERT_EQ(IsCurDataChanged(*probe), edited);
            const QString path = probe->CurFilePath;
            const bool flag = probe->NewFileFlag;
            // Opened quietly: a successful open must show no message.
            const FileResult r = OpenDataFile(*probe, file("t.rdt"), true);
            EXPECT_EQ(r.ok, c.ok) << c.what;
            if (c.ok) {
                EXPECT_EQ(r.messageKey, c.key) << c.what;
                EXPECT_FALSE(r.showMessage) << c.what;   // quiet
                EXPECT_EQ(probe->cur.Persons[0].Name.str(), QStringLiteral("Saved")) << c.what;
                EXPECT_EQ(probe->CurFilePath, file("t.rdt")) << c.what;
                EXPECT_FALSE(IsCurDataChanged(*probe)) << c.what;
                continue;
            }
            EXPECT_EQ(r.messageKey, c.key) << c.what;
            if (c.key == 0)
                EXPECT_TRUE(r.text.startsWith(QString::fromLatin1(c.text))) << c.what << ": " << r.text.toStdString();
            // Nothing changed: the edit, the modified state and the path are as they were.
            EXPECT_EQ(probe->cur.Persons[0].Name.str(), QStringLiteral("Unsaved edit")) << c.what;
            EXPECT_EQ(IsCurDataChanged(*probe), edited) << c.what;
            // pre is checked too, because a refused file must not replace the saved copy either.
            EXPECT_EQ(probe->pre.Persons[0].Name.str(),
                      edited ? QStringLiteral("Saved") : QStringLiteral("Unsaved edit")) << c.what;
            EXPECT_EQ(probe->CurFilePath, path) << c.what;
            EXPECT_EQ(probe->NewFileFlag, flag) << c.what;
        }
    // A missing file fails and keeps the current path.
    EXPECT_FALSE(OpenDataFile(*ws, file("missing.rdt"), false).ok);
    EXPECT_EQ(ws->CurFilePath, pathBefore);
}

TEST_F(RdtFile, RingSettingsKeepOneBitInTheCurrentSetOnly)
{
    // After a save and reopen, the current set keeps only the low bit of each value (3 becomes 1,
    // 2 becomes 0), while pre still holds 3.
    ws->cur.RadioSettings.Option.MsgRing = 3;
    ws->cur.RadioSettings.Option.CallRing = 2;
    ASSERT_TRUE(SaveFileData(*ws, file("r.rdt")).ok);
    ASSERT_TRUE(OpenDataFile(*ws, file("r.rdt"), false).ok);
    EXPECT_EQ(ws->cur.RadioSettings.Option.MsgRing, 1);
    EXPECT_EQ(ws->cur.RadioSettings.Option.CallRing, 0);
    EXPECT_EQ(ws->pre.RadioSettings.Option.MsgRing, 3);
}

TEST_F(RdtFile, FailedOrRefusedSaveKeepsFileAndModifiedState)
{
    smallCodeplug();
    ASSERT_TRUE(SaveFileData(*ws, file("keep.rdt")).ok);
    const QByteArray before = readFile(file("keep.rdt"));

    // Unwritable place: reported, nothing taken as saved.
    ws->cur.Persons[0].Name = "Edit";
    // The folder does not exist, so the save fails as a file error and the current path stays the
    // earlier one.
    FileResult r = SaveFileData(*ws, file("no/such/dir/x.rdt"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messageKey, TextFileError);
    EXPECT_TRUE(IsCurDataChanged(*ws));
    EXPECT_EQ(ws->CurFilePath, file("keep.rdt"));

    // More friend marks than the file can count: refused, the old file untouched.
    for (int i = 0; i < 70000; ++i) {
        ContactData& c = ws->cur.RX_Contacts[i];
        c.Valid = 1;
        c.ID = i + 1;
        c.Call_Type = 0;
        c.MyFriend = 1;
    }
    // All 70,000 contacts are private calls (Call_Type 0) with friend marks. The save is refused
    // before the file is written.
    r = SaveFileData(*ws, file("keep.rdt"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messageKey, TextTooManyFriends);
    EXPECT_TRUE(readFile(file("keep.rdt")) == before);
    EXPECT_TRUE(IsCurDataChanged(*ws));

    // A value the stream cannot hold (a negative DMR ID of the alarm contact).
    for (int i = 0; i < 70000; ++i) ws->cur.RX_Contacts[i].MyFriend = 0;
    // The friend marks were cleared first, so only the alarm contact's negative code can make this
    // save fail.
    ws->cur.RadioSettings.Alarm.AlarmContact.Code = -1;
    r = SaveFileData(*ws, file("keep.rdt"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messageKey, TextValueNotStorable);
    EXPECT_TRUE(readFile(file("keep.rdt")) == before);

    // Saving over a longer file replaces it completely.
    ws->cur.RadioSettings.Alarm.AlarmContact.Code = 0;
    // A 5,000,000-byte file is in the way. The saved file must start with the tag and be shorter,
    // so none of the old content is left at its end.
    writeFile(file("long.rdt"), QByteArray(5'000'000, 'x'));
    ASSERT_TRUE(SaveFileData(*ws, file("long.rdt")).ok);
    const QByteArray now = readFile(file("long.rdt"));
    EXPECT_EQ(now.left(5), QByteArray("V1040"));
    EXPECT_LT(now.size(), 5'000'000);
    EXPECT_FALSE(IsCurDataChanged(*ws));
}

TEST_F(RdtFile, ContactTextsWithoutSevenBitCodeAreReported)
{
    ContactData& c = ws->cur.RX_Contacts[0];
    c.Valid = 1;
    c.ID = 1;
    // "ü" and the Chinese remark have no 7-bit code. The save still succeeds and lists them, talk
    // groups before contacts, with 1-based entry numbers (Contacts[2] is "Talk group 3"), and "ü"
    // comes back as "?".
    c.Name = QStringLiteral("M\u00fcller");
    c.City = "Bonn";
    ws->cur.Contacts[2].Valid = 1;
    ws->cur.Contacts[2].ID = 3;
    ws->cur.Contacts[2].Remarks = QStringLiteral("\u4e2d");
    const FileResult r = SaveFileData(*ws, file("t.rdt"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.messageKey, TextContactTextsReplaced);
    EXPECT_EQ(r.replacedTexts, (QStringList{QStringLiteral("Talk group 3: Remarks"), QStringLiteral("Contact 1: Name")}));
    ASSERT_TRUE(OpenDataFile(*ws, file("t.rdt"), true).ok);
    EXPECT_EQ(ws->cur.RX_Contacts[0].Name.str(), QStringLiteral("M?ller"));
    EXPECT_EQ(ws->cur.RX_Contacts[0].City.str(), QStringLiteral("Bonn"));
}

TEST_F(RdtFile, TemplateLoadsIntoNewCodeplug)
{
    smallCodeplug();
    // Saved under prog/Init as VELMO_0.rdt, the file becomes the template: NewFileData on a fresh
    // workspace loads it, marks it new and unchanged, and names it "new.rdt".
    ASSERT_TRUE(SaveFileData(*ws, file("prog/Init/VELMO_0.rdt")).ok);

    auto fresh = Workspace::create();
    ASSERT_TRUE(NewFileData(*fresh));
    EXPECT_EQ(fresh->cur.Persons[0].Name.str(), QStringLiteral("Saved"));
    EXPECT_FALSE(IsCurDataChanged(*fresh));
    EXPECT_TRUE(fresh->NewFileFlag);
    EXPECT_EQ(fresh->CurFilePath, QStringLiteral("new.rdt"));

    // A damaged template is refused like a damaged file and leaves the defaults.
    QByteArray bad = readFile(file("prog/Init/VELMO_0.rdt"));
    // Cut short by one byte, like the "cut short" container case, so the template is refused and
    // NewFileData falls back to the defaults, where person 0 is unused.
    bad.chop(1);
    writeFile(file("prog/Init/VELMO_0.rdt"), bad);
    EXPECT_FALSE(LoadTemplateFile(*fresh, file("prog/Init/VELMO_0.rdt")));
    ASSERT_TRUE(NewFileData(*fresh));
    EXPECT_EQ(fresh->cur.Persons[0].Valid, 0);
    EXPECT_FALSE(IsCurDataChanged(*fresh));
}

// A talk group whose head does not fit the packed record is refused like any value the
// file cannot hold (the plain form refuses it too), naming the list and the entry.
TEST_F(RdtFile, PackedTalkGroupHeadOutOfRangeIsRefused)
{
    smallCodeplug();
    ASSERT_TRUE(SaveFileData(*ws, file("tg.rdt")).ok);
    const QByteArray before = readFile(file("tg.rdt"));
    struct Case {
        const char* what;
        Long code;
        Integer callType, ring;
        const char* detail;
    };
    // The packed record holds Code in 24 bits (0 to 16777215) and Call_Type and Ring in 2 bits
    // each. The detail names the list and the 1-based entry, so Contacts[4] is entry 5.
    const Case cases[] = {
        {"negative Code", -7, 1, 0, "talk groups: entry 5: Code -7 outside 0-16777215"},
        {"Code above 24 bits", 16777216, 1, 0, "talk groups: entry 5: Code 16777216 outside 0-16777215"},
        {"Call_Type beyond 2 bits", 9, 4, 0, "talk groups: entry 5: Call_Type 4 outside 0-3"},
        {"Ring beyond 2 bits", 9, 1, 5, "talk groups: entry 5: Ring 5 outside 0-3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContactData& tg = ws->cur.Contacts[4];
        tg.Valid = 1;
        tg.Code = c.code;
        tg.Call_Type = c.callType;
        tg.Ring = c.ring;
        // The third argument is true here and false in the plain-form check below.
        const FileResult r = SaveFileData(*ws, file("tg.rdt"), true);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.messageKey, TextValueNotStorable);
        EXPECT_EQ(r.detail, QString::fromLatin1(c.detail));
        if (c.code < 0) {
            // The plain form refuses the same value the same way.
            const FileResult plain = SaveFileData(*ws, file("tg.rdt"), false);
            EXPECT_FALSE(plain.ok);
            EXPECT_EQ(plain.messageKey, TextValueNotStorable);
        }
        EXPECT_TRUE(readFile(file("tg.rdt")) == before);
        EXPECT_TRUE(IsCurDataChanged(*ws));
    }
    // The talk group is taken out of use so that the refusal comes from the contact database,
    // whose entry 7 is RX_Contacts[6].
    ContactData& c = ws->cur.RX_Contacts[6];
    c.Valid = 1;
    c.Code = -1;
    ws->cur.Contacts[4].Valid = 0;
    const FileResult r = SaveFileData(*ws, file("tg.rdt"));
    EXPECT_EQ(r.messageKey, TextValueNotStorable);
    EXPECT_EQ(r.detail, QStringLiteral("contact database: entry 7: Code -1 outside 0-16777215"));
}

// The writer stores a receive group list up to its first gap; after Save the set holds
// the same, so a reopened file equals it and the change test agrees.
TEST_F(RdtFile, GroupListWithGapSavedAsTheSetHoldsIt)
{
    // G_Call[1] is a gap (-1), so the save stores and keeps only the first member. The second list
    // starts with a gap and ends up unused. The save changes the current set to match, so it
    // counts as unchanged.
    GCallData& g = ws->cur.GCall_List[0];
    g.Valid = 1;
    g.G_Name = "Gap";
    g.G_Count = 3;
    g.G_Call[0] = 5;
    g.G_Call[1] = -1;
    g.G_Call[2] = 7;
    GCallData& empty = ws->cur.GCall_List[1];
    empty.Valid = 1;
    empty.G_Count = 2;
    empty.G_Call[0] = -1;
    empty.G_Call[1] = 4;
    ASSERT_TRUE(SaveFileData(*ws, file("g.rdt")).ok);
    EXPECT_FALSE(IsCurDataChanged(*ws));
    EXPECT_EQ(ws->cur.GCall_List[0].G_Count, 1);
    EXPECT_EQ(ws->cur.GCall_List[1].Valid, 0);

    auto other = Workspace::create();
    ASSERT_TRUE(NewFileData(*other));
    ASSERT_TRUE(OpenDataFile(*other, file("g.rdt"), true).ok);
    EXPECT_EQ(other->cur.GCall_List[0].G_Count, 1);
    EXPECT_EQ(other->cur.GCall_List[0].G_Call[0], 5);
    EXPECT_EQ(other->cur.GCall_List[1].Valid, 0);
    EXPECT_FALSE(IsCurDataChanged(*other));
    other->cur.EMG_Code32s = ws->cur.EMG_Code32s;   // typed keys end in blanks, read ones in a NUL
    EXPECT_FALSE(IsCurDataChanged(ws->cur, other->cur));
}

// A file with an entry the reader can step over opens; the damage is listed in one
// message, the file is not touched and the codeplug counts as unchanged.
TEST_F(RdtFile, DamagedButReadableFileOpensAndSaysWhatWasCut)
{
    CBData& b = ws->cur.CBs[2];
    b.Valid = 1;
    b.CallID = "12345678901234";
    b.Num = 14;
    b.CBName = "Club";
    ASSERT_TRUE(SaveFileData(*ws, file("d.rdt")).ok);
    QByteArray f = readFile(file("d.rdt"));
    // Make the number 16 digits long: the count byte and two more digits.
    const QByteArray digits("\x0E" "12345678901234Club", 19);
    // The record as stored is count byte 14, the 14 digits and the name, and it must occur exactly
    // once. Count 16, with "56" inserted after the 14th digit, gives a 16-digit number.
    const qsizetype at = f.indexOf(digits);
    ASSERT_GT(at, 0);
    ASSERT_EQ(f.indexOf(digits, at + 1), -1);
    f[at] = 16;
    f.insert(at + 15, "56");
    // The payload is taken out and wrapped again, so the length field and the tags fit the longer
    // payload.
    const QByteArray payload = f.mid(9, f.size() - 14);
    const QByteArray damaged =
        BuildContainer(std::span(reinterpret_cast<const std::uint8_t*>(payload.constData()), payload.size()));
    writeFile(file("d.rdt"), damaged);

    auto other = Workspace::create();
    ASSERT_TRUE(NewFileData(*other));
    // Damage is reported even when quiet is asked for. Reading over it changes neither the file
    // nor the unchanged state.
    for (bool quiet : {false, true}) {
        const FileResult r = OpenDataFile(*other, file("d.rdt"), quiet);
        ASSERT_TRUE(r.ok) << r.detail.toStdString();
        EXPECT_EQ(r.messageKey, TextDamageReadOver);
        EXPECT_TRUE(r.showMessage);
        EXPECT_EQ(r.damage, QStringList{QStringLiteral("address book: entry 3: number of 16 digits cut to 14")});
    }
    EXPECT_EQ(other->cur.CBs[2].CallID.str(), QStringLiteral("12345678901234"));
    EXPECT_EQ(other->cur.CBs[2].CBName.str(), QStringLiteral("Club"));
    EXPECT_FALSE(IsCurDataChanged(*other));
    EXPECT_TRUE(readFile(file("d.rdt")) == damaged);
}

// A named pipe would block the open until a writer appears: refused before it is opened.
TEST_F(RdtFile, WhatIsNotARegularFileIsRefusedAtOnce)
{
    const QString fifo = file("pipe.rdt");
    // The FIFO and the directory must both be refused. If the open has not returned after 5
    // seconds, opening the FIFO for writing lets the blocked reader go on, so the test can end.
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    for (const QString& path : {fifo, dir.path()}) {
        auto open = std::async(std::launch::async, [&] { return OpenDataFile(*ws, path, true); });
        if (open.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "the open of " << path.toStdString() << " blocks";
            const int w = ::open(fifo.toLocal8Bit().constData(), O_WRONLY);   // releases the reader
            if (w >= 0) ::close(w);
        }
        const FileResult r = open.get();
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.messageKey, TextFileError);
        EXPECT_TRUE(r.detail.contains(QLatin1String("not a regular file"))) << r.detail.toStdString();
    }
    // The template loader refuses the FIFO as well.
    EXPECT_FALSE(LoadTemplateFile(*ws, fifo));
}
