// The CSV line form: writer, splitter, line reader and field reader, and the staged
// progress plan.
#include "csv/Catalogue.h"
#include "csv/CsvLine.h"
#include "platform/StagePlan.h"
#include <QBuffer>
#include <random>
#include <gtest/gtest.h>

using namespace velmo;
using namespace velmo::csv;

namespace {

// Builds a vector of QString from UTF-8 literals, so expected cells can be written as a plain
// list, as in cells({"a", "b"}).
std::vector<QString> cells(std::initializer_list<const char*> l)
{
    std::vector<QString> v;
    for (const char* s : l) v.push_back(QString::fromUtf8(s));
    return v;
}

// The records of a file, and the lines of the records that come with a quote left open.
QStringList records(const QByteArray& bytes, std::vector<long>* unclosed = nullptr)
{
    // The reader gets the bytes through an in-memory device opened read-only, with code page 1252
    // as the fallback when the bytes carry no UTF-8 mark.
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    CsvLineReader r(b, 1252);
    QStringList out;
    QString line;
    // Every status other than End still comes with a record, so records with an open quote are
    // kept too. The line number is only collected when a vector was passed.
    for (auto st = r.next(line); st != CsvLineReader::End; st = r.next(line)) {
        out << line;
        if (st == CsvLineReader::UnclosedQuote && unclosed) unclosed->push_back(r.lineNumber());
    }
    return out;
}

} // namespace

// Each case is one line split as a channel list. ab"c,d"e shows that quotes can open and close
// inside a cell: the comma between them does not split, and the quote marks are dropped. "x" , "y"
// shows that spaces outside the quotes stay in the cell. "a,b shows that an unclosed quote runs to
// the end of the line.
TEST(CsvSplit, TableOfLines)
{
    struct Case {
        const char* line;
        std::vector<QString> cells;
    };
    const Case cases[] = {
        {R"("1","Channel 1","438.50000")", cells({"1", "Channel 1", "438.50000"})},
        {R"("a,b","c")", cells({"a,b", "c"})},
        {R"("say ""hi""")", cells({"say \"hi\""})},
        {R"(ab"c,d"e)", cells({"abc,de"})},
        {R"("x",)", cells({"x", ""})},
        {R"("x" , "y")", cells({"x ", " y"})},
        {R"("a,b)", cells({"a,b"})},
        {",,", cells({"", "", ""})},
        {R"("a""b")", cells({"a\"b"})},
        {"\"last  \"  ", cells({"last"})},
    };
    for (const Case& c : cases) {
        const CsvSplit s = SplitCsvLine(QString::fromUtf8(c.line), CSVChannel);
        // Streaming c.line names the failing case, because the table runs in one test.
        EXPECT_EQ(s.cells, c.cells) << c.line;
        EXPECT_FALSE(s.overflow);
        EXPECT_FALSE(s.sevenField);
    }
}

// The cell limit is 300. A line of 301 cells still returns the first 300, ending with "299", and
// sets overflow. The overflow message is "Data Error," followed by the whole line, unchanged.
TEST(CsvSplit, CellLimitAndSevenFieldLines)
{
    auto many = [](int n) {
        QStringList l;
        for (int i = 0; i < n; ++i) l << QStringLiteral("\"%1\"").arg(i);
        return l.join(u',');
    };
    const CsvSplit ok = SplitCsvLine(many(300), CSVChannel);
    EXPECT_FALSE(ok.overflow);
    EXPECT_EQ(ok.cells.size(), 300u);
    const QString line = many(301);
    const CsvSplit over = SplitCsvLine(line, CSVChannel);
    EXPECT_TRUE(over.overflow);
    ASSERT_EQ(over.cells.size(), 300u);
    EXPECT_EQ(over.cells.back(), "299");
    EXPECT_EQ(CsvOverflowMessage(line), "Data Error," + line);

    // Only the DMR ID list treats a line longer than 10000 characters specially: 10001 characters
    // set sevenField and give no cells, while exactly 10000 do not. The other lists read the same
    // long line as one ordinary cell.
    const QString longLine(10001, u'x');
    EXPECT_TRUE(SplitCsvLine(longLine, CSVDMRIDList).sevenField);
    EXPECT_TRUE(SplitCsvLine(longLine, CSVDMRIDList).cells.empty());
    for (int list : {int(CSVContact), int(CSVChannel), int(CSVAM)}) {
        const CsvSplit s = SplitCsvLine(longLine, list);
        EXPECT_FALSE(s.sevenField) << list;
        EXPECT_EQ(s.cells.size(), 1u);
    }
    EXPECT_FALSE(SplitCsvLine(QString(10000, u'x'), CSVDMRIDList).sevenField);
}

// Every cell is quoted, even an empty one, and each inner quote is doubled. The round trip below
// uses texts with quotes at the start, at the end and in pairs, so the splitter must undo exactly
// what the joiner did.
TEST(CsvWriter, QuotesEveryCellAndDoublesInnerQuotes)
{
    EXPECT_EQ(JoinCsvLine(cells({"a\"b", "c,d", ""})), R"("a""b","c,d","")");
    // What the writer writes, the splitter gives back.
    const std::vector<QString> texts = cells({"a\"b", "\"", "say \"hi\"", "x,\"y\"", "end\"\""});
    EXPECT_EQ(SplitCsvLine(JoinCsvLine(texts), CSVChannel).cells, texts);

    // The writer encodes with code page 1252 and ends each line with CR LF. writeLine and flush
    // report success as a bool.
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    CsvTextWriter w(b, 1252);
    ASSERT_TRUE(w.writeLine(JoinCsvLine(cells({"1", "Grüße"}))));
    ASSERT_TRUE(w.writeLine(u"\"2\""));
    ASSERT_TRUE(w.flush());
    // The literal is split after \xDF. Otherwise the following e would be read as a third hex
    // digit of the same escape.
    EXPECT_EQ(b.data(), QByteArray("\"1\",\"Gr\xFC\xDF" "e\"\r\n\"2\"\r\n"));
}

// Each case gives the bytes, the records the reader must return, and the line numbers it must
// report as opened but never closed. The reported number belongs to the record that opened the
// quote, so "open quotes in a row" gives 1 and 2.
TEST(CsvReader, OwnFilesAndFilesWithUndoubledQuotes)
{
    struct Case {
        const char* what;
        QByteArray file;
        QStringList recs;
        std::vector<long> unclosed;   // lines reported with a quote never closed
    };
    const Case cases[] = {
        // The program's own files: doubled quotes, line ends inside quoted cells.
        {"multi-line text", "\"1\",\"first\r\nsecond \"\"q\"\" line\"\r\n\"2\",\"next\"\r\n",
         {"\"1\",\"first\r\nsecond \"\"q\"\" line\"", "\"2\",\"next\""}, {}},
        {"three lines, CR alone", "\"1\",\"a\rb\r\nc\",\"x\"\r\"2\",\"d\"",
         {"\"1\",\"a\r\nb\r\nc\",\"x\"", "\"2\",\"d\""}, {}},
        {"doubled quote before a line end", "\"1\",\"say \"\"hi\"\"\r\nok\"\r\n\"2\",\"b\"\r\n",
         {"\"1\",\"say \"\"hi\"\"\r\nok\"", "\"2\",\"b\""}, {}},
        // Older and hand-made files: a record is a line, quotes are not doubled.
        {"name ending in a quote", "\"1\",\"X\"\"\r\n\"2\",\"Second\"\r\n", {"\"1\",\"X\"\"", "\"2\",\"Second\""}, {}},
        {"same with CR alone", "\"1\",\"X\"\"\r\"2\",\"Second\"\r", {"\"1\",\"X\"\"", "\"2\",\"Second\""}, {}},
        {"lone quote inside", "\"1\",\"a\"b\"\r\n\"2\",\"c\"\r\n", {"\"1\",\"a\"b\"", "\"2\",\"c\""}, {}},
        // Damaged files: the open quote is reported, the next records are read.
        {"quote never closed", "\"1\",\"never closed\r\n\"2\",\"x\"\r\n", {"\"1\",\"never closed", "\"2\",\"x\""}, {1}},
        {"unquoted line between", "\"1\",\"open\r\nplain\r\n\"2\",\"x\"\r\n", {"\"1\",\"open", "plain", "\"2\",\"x\""}, {1}},
        {"file ends inside a quote", "\"1\",\"a\"\r\n\"2\",\"open\r\nrest\r\n", {"\"1\",\"a\"", "\"2\",\"open", "rest"}, {2}},
        {"open quotes in a row", "\"1\",\"a\r\n\"2\",\"b\r\nplain\r\n\"3\",\"x\"\r\n",
         {"\"1\",\"a", "\"2\",\"b", "plain", "\"3\",\"x\""}, {1, 2}},
        {"last line open", "\"h\"\r\n\"1\",\"open", {"\"h\"", "\"1\",\"open"}, {2}},
        // Line ends: CR or CR LF end a record, LF alone does not; empty lines are records.
        {"line ends", "a\rb\nc\r\nd", {"a", "b\nc", "d"}, {}},
        {"empty line", "\r\n\"x\"\r\n", {"", "\"x\""}, {}},
    };
    // A record list and an unclosed list are compared per case, so a wrong join and a wrong report
    // show up separately.
    for (const Case& c : cases) {
        std::vector<long> unclosed;
        EXPECT_EQ(records(c.file, &unclosed), c.recs) << c.what;
        EXPECT_EQ(unclosed, c.unclosed) << c.what;
    }

    // A multi-line message written by the program comes back whole.
    const QString message = QStringLiteral("first line\r\nsecond \"quoted\" line\"\r\nend \"\"");
    // The message holds CR LF, inner quotes and a trailing pair of quotes. Joining doubles them,
    // so the reader has to keep the record whole across its line ends and the splitter has to give
    // back the exact text.
    const QByteArray file = (JoinCsvLine({"1", message}) + "\r\n" + JoinCsvLine(cells({"2", "next"})) + "\r\n").toLatin1();
    const QStringList recs = records(file);
    ASSERT_EQ(recs.size(), 2);
    // The prefabricated SMS list is used to split the first record, and it must return the message
    // with its CR LF intact.
    EXPECT_EQ(SplitCsvLine(recs[0], CSVPrefabricatedSMS).cells, (std::vector<QString>{"1", message}));
    // An undoubled name ending in a quote reads as the name.
    EXPECT_EQ(SplitCsvLine(records("\"1\",\"X\"\"\r\n\"2\",\"Y\"")[0], CSVChannel).cells, cells({"1", "X\""}));
}

// A UTF-8 byte order mark switches decoding to UTF-8, and the mark itself does not appear in the
// first record.
TEST(CsvReader, Utf8MarkReadsTheFileAsUtf8)
{
    const QByteArray text = QStringLiteral("\"No.\",\"Name\"\r\n\"1\",\"Grüße Ж\"\r\n").toUtf8();
    EXPECT_EQ(records("\xEF\xBB\xBF" + text), (QStringList{"\"No.\",\"Name\"", QStringLiteral("\"1\",\"Grüße Ж\"")}));
    // Without the mark the same bytes are the ANSI code page.
    EXPECT_EQ(records(text)[1].left(6), QStringLiteral("\"1\",\"G"));
    EXPECT_NE(records(text)[1], QStringLiteral("\"1\",\"Grüße Ж\""));

    // The field reader honours the same mark, so K\xC3\xB6ln is read as one UTF-8 word.
    QBuffer b;
    b.setData("\xEF\xBB\xBF" "1,\"K\xC3\xB6ln\"");
    b.open(QIODevice::ReadOnly);
    CsvFieldReader r(b, 1252);
    QStringList got;
    QString f;
    while (r.next(f)) got << f;
    EXPECT_EQ(got, (QStringList{"1", QStringLiteral("Köln")}));
}

// The field reader ignores line structure and returns one field per call. Spaces around unquoted
// fields are trimmed (" 15 " gives "15"). A quoted comma is kept. An LF alone stays inside a
// field. Text after a closing quote up to the next comma ("junk") is dropped. The final field is
// returned without a line end.
TEST(CsvFieldReader, FieldsAcrossLinesAndQuotes)
{
    QBuffer b;
    b.setData("2\r\n0,\"Chan,nel.CSV\"\r\n 15 , plain.csv \r\nx\ny,\"q\"junk,last");
    b.open(QIODevice::ReadOnly);
    CsvFieldReader r(b, 1252);
    QStringList got;
    QString f;
    while (r.next(f)) got << f;
    EXPECT_EQ(got, (QStringList{"2", "0", "Chan,nel.CSV", "15", "plain.csv", "x\ny", "q", "last"}));
}

// Capacities are checked for every list index from 0 to CSVListCount - 1. Indexes outside that
// range, -1 and 21, give -1. The default file names come one per list, in list order.
TEST(Catalogue, CapacitiesNamesAndRowOrder)
{
    const int caps[CSVListCount] = {4002, 250, 250, 250, 128, 10000, 100, 100, 250, 100, 24,
                                    16,   4,   32,  24,  500000, 250, 250, 64, 1, 100};
    for (int i = 0; i < CSVListCount; ++i) EXPECT_EQ(GetCSVListCapacity(i), caps[i]) << i;
    EXPECT_EQ(GetCSVListCapacity(-1), -1);
    EXPECT_EQ(GetCSVListCapacity(21), -1);
    EXPECT_EQ(CsvCaptionKey(19), 29129);
    EXPECT_EQ(CsvCaptionKey(20), 291100);
    EXPECT_EQ(DialogRowOrder[6], CSVDMRIDList);
    const auto names = InitDefaultFileNames();
    ASSERT_EQ(names.size(), 21u);
    for (int i = 0; i < CSVListCount; ++i) EXPECT_EQ(names[i].list, i);
}

// Percent rounds halves to even: 1/8 is 12.5 and gives 12, 3/8 is 37.5 and gives 38. A step count
// above the total, 9 of 4, is capped at 100.
TEST(StagePlan, BarsRoundHalvesToEven)
{
    EXPECT_EQ(StagePlan::Percent(1, 8), 12);
    EXPECT_EQ(StagePlan::Percent(3, 8), 38);
    EXPECT_EQ(StagePlan::Percent(5, 10), 50);
    EXPECT_EQ(StagePlan::Percent(9, 4), 100);

    // The view records every call as text, so the test can check the order of calls and how many
    // bar updates there were.
    struct View : ProgressView {
        QStringList log;
        void showProgress(const QString& t) override { log << "show " + t; }
        void setBar(int bar, int p) override { log << QStringLiteral("bar%1 %2").arg(bar).arg(p); }
        void closeProgress() override { log << "close"; }
    } view;
    StagePlan p;
    p.setView(&view);
    // Add(0) is accepted but adds no stage. The plan therefore has two stages, of 10 and 4002
    // steps.
    p.Init();
    EXPECT_TRUE(p.Add(10));
    EXPECT_TRUE(p.Add(0));   // adds no stage
    EXPECT_TRUE(p.Add(4002));
    EXPECT_EQ(p.stageCount(), 2);
    p.Start("text");
    // Five of ten steps put the stage bar (bar 1) at 50. Ending that stage early moves the overall
    // bar (bar 0) to 1 of 2 stages, which is 50, and resets the stage bar.
    for (int i = 0; i < 5; ++i) p.Next();
    EXPECT_EQ(p.bar(1), 50);
    p.NextStage();   // the first stage ends early
    EXPECT_EQ(p.bar(0), 50);
    EXPECT_EQ(p.bar(1), 0);
    // 2001 of 4002 steps is exactly 50 percent. The next 2001 steps finish the last stage, which
    // closes the window without an explicit End.
    for (int i = 0; i < 2001; ++i) p.Next();
    EXPECT_EQ(p.bar(1), 50);
    for (int i = 0; i < 2001; ++i) p.Next();
    EXPECT_FALSE(p.shown());
    EXPECT_EQ(view.log.back(), "close");
    // The stage bar was written once per percent, not once per step.
    EXPECT_LT(view.log.size(), 110);
    // End after the window has already closed must not call closeProgress again.
    p.End();   // a second close does nothing
    EXPECT_EQ(view.log.count("close"), 1);

    // A plan without stages: the first stage end closes the window.
    p.Init();
    // With no stages, Start still shows the window, and the first NextStage closes it.
    p.Start("empty");
    EXPECT_TRUE(p.shown());
    p.NextStage();
    EXPECT_FALSE(p.shown());

    p.Init();
    // Exactly MaxStages stages of one step are accepted, and the next Add is refused.
    for (int i = 0; i < StagePlan::MaxStages; ++i) EXPECT_TRUE(p.Add(1));
    EXPECT_FALSE(p.Add(1));
}

// The fixed seed makes every run see the same 300 inputs. The alphabet holds quotes, commas, CR,
// LF, NUL and one high byte, so decoding and every quote and line-end rule get exercised.
TEST(CsvReader, RandomBytesEndInRecordsAndCells)
{
    std::mt19937 rng(20);
    const char alphabet[] = {'"', ',', '\r', '\n', 'a', ' ', '\0', char(0xD6)};
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes;
        const int n = int(rng() % 400);
        for (int i = 0; i < n; ++i) bytes += alphabet[rng() % sizeof(alphabet)];
        QBuffer b;
        b.setData(bytes);
        b.open(QIODevice::ReadOnly);
        // Odd rounds decode with code page 936 and even rounds with 1252. Each record is split as
        // list number round modulo the list count, so all lists are reached.
        CsvLineReader r(b, round % 2 ? 936 : 1252);
        QString line;
        qsizetype total = 0;
        for (auto st = r.next(line); st != CsvLineReader::End; st = r.next(line)) {
            total += line.size();
            EXPECT_LE(SplitCsvLine(line, round % CSVListCount).cells.size(), std::size_t(MaxCsvCells));
        }
        EXPECT_LE(total, bytes.size() * 2) << round;   // every byte read once (a CR may become CR LF)
        // The same buffer is rewound so the field reader reads the bytes the line reader has
        // already consumed. At most n + 1 fields are expected from n bytes.
        b.seek(0);
        CsvFieldReader fr(b, 1252);
        int fields = 0;
        while (fr.next(line)) ++fields;
        EXPECT_LE(fields, n + 1);
    }
}
