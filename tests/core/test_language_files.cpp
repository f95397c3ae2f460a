// Every language text the code asks for by number exists, the five language files
// hold the same keys, and every text is translated. The code is scanned for lookups with literal numbers, so a text added
// in code without its language entry fails here instead of showing an empty caption; the window code is scanned for
// captions written in it as English literals, which every language would show untranslated.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

const QString kSourceRoot = QDir::cleanPath(QStringLiteral(VELMO_TEST_DATA "/../.."));
const char* const kFiles[] = {"english.ini", "German.ini", "chinese.ini", "Tchinese.ini", "Russian.ini"};

// "SECTION/key" for every key of a language file, in file order.
QStringList fileKeys(const QString& name)
{
    QFile f(kSourceRoot + "/data/language/" + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    QStringList keys;
    QString section;
    for (QByteArray line : f.readAll().split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) section = QString::fromUtf8(line.mid(1, line.indexOf(']') - 1)).toUpper();
        else if (!line.startsWith(';') && line.contains('=')) keys << section + '/' + QString::fromUtf8(line.left(line.indexOf('=')));
    }
    return keys;
}

// "SECTION/key" -> the text as written after "=" (quotes and escapes kept).
QHash<QString, QString> fileTexts(const QString& name)
{
    QFile f(kSourceRoot + "/data/language/" + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    QHash<QString, QString> texts;
    QString section;
    for (QByteArray line : f.readAll().split('\n')) {
        line = line.trimmed();
        const qsizetype eq = line.indexOf('=');
        if (line.startsWith('[')) section = QString::fromUtf8(line.mid(1, line.indexOf(']') - 1)).toUpper();
        else if (!line.startsWith(';') && eq > 0)
            texts.insert(section + '/' + QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1).trimmed()));
    }
    return texts;
}

struct Request {
    QString key;     // "SECTION/number"
    QString where;   // file:line
};

// The arguments of the call whose "(" is at open, up to the matching ")".
QString callArguments(const QString& text, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        else if (text[i] == ')' && --depth == 0) return text.mid(open + 1, i - open - 1);
    }
    return {};
}

// Every language lookup with a literal number: other(N), T(N), GetLangStr("SEC", N),
// GetLangFileStr("SEC", N), and the radio link's messages and step texts, which carry a key
// of section "OTHER" to the window (message(N), stepText(N)); a number counts when it stands alone as an argument or as a
// branch of a choice (cond ? 30513 : 30523), not as the base of a computed key (10053 + i).
// The keys the core hands to a window in its results are named constants (TextFileError =
// 99113, constexpr int TextExportFileOk = 99272): each counts as a text of section "OTHER".
QList<Request> requestsInCode()
{
    static const QRegularExpression named(QStringLiteral(R"(\bText[A-Z]\w*\s*=\s*(\d{3,})\b)"));
    static const QRegularExpression call(QStringLiteral(R"(\b(other|T|GetLangStr|GetLangFileStr|message|stepText|setStepText)\s*\()"));
    static const QRegularExpression number(QStringLiteral(R"((?:^|[(?:,])\s*(\d{3,})\s*(?=[):,]|$))"));
    static const QRegularExpression section(QStringLiteral(R"re("([A-Za-z]+)")re"));
    QList<Request> out;
    const QDir root(kSourceRoot);
    for (const QString& dir : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (dir.startsWith('.') || QSet<QString>{"tests", "bench", "fuzz", "data", "scripts"}.contains(dir)) continue;
        if (QFile::exists(root.filePath(dir + "/CMakeCache.txt"))) continue;   // a build folder
        QDirIterator it(root.filePath(dir), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly)) continue;
            const QString text = QString::fromUtf8(f.readAll());
            for (auto m = named.globalMatch(text); m.hasNext();) {
                const auto c = m.next();
                const int line = static_cast<int>(text.left(c.capturedStart()).count('\n')) + 1;
                out.push_back({QStringLiteral("OTHER/") + c.captured(1), root.relativeFilePath(f.fileName()) + ':' + QString::number(line)});
            }
            for (auto m = call.globalMatch(text); m.hasNext();) {
                const auto c = m.next();
                const QString args = callArguments(text, c.capturedEnd() - 1);
                QString sec = QStringLiteral("OTHER");
                if (c.captured(1).startsWith(QLatin1String("GetLang"))) {
                    const auto s = section.match(args);
                    if (!s.hasMatch()) continue;   // the section is not a literal
                    sec = s.captured(1).toUpper();
                } else if (args.contains('"')) {
                    continue;   // a function of the same name that takes a text is no lookup
                }
                const int line = static_cast<int>(text.left(c.capturedStart()).count('\n')) + 1;
                for (auto n = number.globalMatch(args); n.hasNext();)
                    out.push_back({sec + '/' + n.next().captured(1),
                                   root.relativeFilePath(f.fileName()) + ':' + QString::number(line)});
            }
        }
    }
    return out;
}

TEST(LanguageFiles, EnglishHoldsEveryTextTheCodeAsksFor)
{
    const QList<Request> requests = requestsInCode();
    // The scan must see the program's lookups at all (picture window, password prompt, link).
    QSet<QString> asked;
    for (const Request& r : requests) asked.insert(r.key);
    for (const char* k : {"OTHER/2002", "OTHER/30500", "OTHER/30513", "OTHER/30525", "OTHER/3100", "OTHER/3101",
                          "OTHER/99160", "OTHER/99163", "OTHER/99113", "OTHER/99270", "OTHER/99272", "OTHER/302975"})
        EXPECT_TRUE(asked.contains(QLatin1String(k))) << k;
    EXPECT_GT(asked.size(), 60);

    const QStringList english = fileKeys("english.ini");
    const QSet<QString> held(english.begin(), english.end());
    for (const Request& r : requests) EXPECT_TRUE(held.contains(r.key)) << r.key.toStdString() << " at " << r.where.toStdString();
}

TEST(LanguageFiles, FiveFilesHoldTheSameKeys)
{
    const QStringList english = fileKeys("english.ini");
    EXPECT_EQ(english.size(), QSet<QString>(english.begin(), english.end()).size()) << "a key appears twice";
    for (const char* f : kFiles) EXPECT_EQ(fileKeys(QLatin1String(f)), english) << f;
}

// A lookup returns at most 254 characters of a text (a line break written \n counts
// once): every text of every file fits, so none ends mid-sentence.
TEST(LanguageFiles, EveryTextFitsALookup)
{
    for (const char* name : kFiles) {
        QFile f(kSourceRoot + "/data/language/" + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        int lineNo = 0;
        for (const QByteArray& raw : f.readAll().split('\n')) {
            ++lineNo;
            const QString line = QString::fromUtf8(raw).trimmed();
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq <= 0 || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('['))) continue;
            QString v = line.mid(eq + 1).trimmed();
            if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) v = v.mid(1, v.size() - 2);
            v.replace(QLatin1String("\\n"), QLatin1String("\n")).replace(QLatin1String("\\\\"), QLatin1String("\\"));
            EXPECT_LE(v.size(), 254) << name << ":" << lineNo << " " << line.left(eq).toStdString();
        }
    }
}

// A text may read the same as in English when each of its words is an abbreviation in
// capitals or a unit ("DTMF", "GPS + BDS", "TG/DMR ID", "62.5 Hz", "OK"), or when it is listed here.
struct SameText {
    const char* text;
    const char* files;   // the files that may keep it
    const char* why;
};
const SameText kSameTexts[] = {
    {"Bluetooth", "German.ini Russian.ini", "the name of the radio standard, written so in both"},
    {"Unicode", "German.ini chinese.ini Tchinese.ini", "the name of the character set"},
    {"Mic-E", "German.ini Russian.ini chinese.ini Tchinese.ini", "the name of an APRS position format"},
    {"Alarm|Analog|Digital|A-Analog|D-Digital|Code|Imperial|Monitor|Name|Normal|Orange|Position|Roaming|"
     "Simplex|Standard|Status|Turbo|Version|West|Zone|Zone+|Zone-",
     "German.ini", "German spells these words as English does"},
};

bool mayStayEnglish(const QString& text, const QString& file)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    static const QSet<QString> units{"ms", "min", "Hz", "kHz", "MHz"};
    bool onlyAbbreviations = true;
    for (auto m = word.globalMatch(QString(text).remove('&')); m.hasNext();) {
        const QString w = m.next().captured();
        if (w != w.toUpper() && !units.contains(w)) onlyAbbreviations = false;
    }
    if (onlyAbbreviations) return true;
    const QString bare = text.size() > 1 && text.startsWith('"') ? text.mid(1, text.size() - 2).trimmed() : text;
    for (const SameText& s : kSameTexts)
        if (QString::fromLatin1(s.text).split('|').contains(bare) && QString::fromLatin1(s.files).split(' ').contains(file))
            return true;
    return false;
}

TEST(LanguageFiles, EveryTextWithWordsIsTranslated)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    static const QRegularExpression placeholder(QStringLiteral(R"(%\d)"));
    const QHash<QString, QString> english = fileTexts("english.ini");
    for (const char* f : kFiles) {
        const QString file = QLatin1String(f);
        if (file == QLatin1String("english.ini")) continue;
        const QHash<QString, QString> texts = fileTexts(file);
        for (auto it = english.begin(); it != english.end(); ++it) {
            const QString& en = it.value();
            const QString t = texts.value(it.key());
            const std::string where = file.toStdString() + " " + it.key().toStdString() + ": " + t.toStdString();
            if (word.match(en).hasMatch() && t == en) EXPECT_TRUE(mayStayEnglish(en, file)) << where;
            // What the program reads in a text stays as English writes it.
            QStringList enHolds, tHolds;
            for (auto m = placeholder.globalMatch(en); m.hasNext();) enHolds << m.next().captured();
            for (auto m = placeholder.globalMatch(t); m.hasNext();) tHolds << m.next().captured();
            enHolds.sort();
            tHolds.sort();
            EXPECT_EQ(tHolds, enHolds) << where;
            EXPECT_EQ(t.count('&'), en.count('&')) << where;
            EXPECT_EQ(t.count(QLatin1String("\\n")), en.count(QLatin1String("\\n"))) << where;
            EXPECT_EQ(t.startsWith('"'), en.startsWith('"')) << where;
        }
    }
}

// ------------------------------------------------------------------ captions written in the window code

// The folders whose code builds windows.
const char* const kWindowFolders[] = {"appdb/ui", "csv/ui", "link/ui", "model/ui", "platform/ui",
                                      "editors",  "settings", "signalling", "shell"};

// A literal is shown as it stands when it is handed to a call that sets a caption, a
// message or what a screen reader says, or to Qt's tr() (the program has no Qt
// translations of its own texts), or when it initialises a variable named for captions.
const QRegularExpression& captionCall()
{
    static const QRegularExpression re(QStringLiteral(
        R"(\b(tr|setText|setWindowTitle|setTitle|setToolTip|setStatusTip|setWhatsThis|setPlaceholderText|)"
        R"(setAccessibleName|setAccessibleDescription|addItem|addItems|insertItem|insertItems|setItemText|addTab|)"
        R"(insertTab|setTabText|setHeaderLabels|setHorizontalHeaderLabels|setVerticalHeaderLabels|setLabelText|)"
        R"(addRow|addAction|addMenu|showMessage|inform|tell|ask|information|warning|critical|question|)"
        R"(QPushButton|QLabel|QCheckBox|QRadioButton|QGroupBox|QAction|QToolButton|QListWidgetItem|QTreeWidgetItem)\s*\()"));
    return re;
}
const QRegularExpression& captionVariable()
{
    static const QRegularExpression re(
        QStringLiteral(R"(\b\w*(?:[Cc]aption|[Tt]itle|[Ll]abel)s?\w*\s*(?:\[\w*\])*\s*=\s*([^;]*);)"));
    return re;
}

// True when the literal reads as English words. Not words: a text with no word of two
// letters, a text whose every word is in capitals or a unit symbol (a model name such as
// "RG-VELMO", an abbreviation such as "DTMF" or "CP%1", "ms", "kHz"), an object name
// written as one identifier ("ComboBox1_%1", "SameName"), and a file pattern (" (*.bin)").
bool readsAsEnglish(const QString& literal)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    static const QRegularExpression identifier(QStringLiteral(R"(^[A-Za-z_][A-Za-z0-9_]*(?:\(%\d\)|%\d)?$)"));
    static const QRegularExpression compound(QStringLiteral(R"([a-z][A-Z]|[0-9_])"));
    static const QSet<QString> units{"ms", "min", "Hz", "kHz", "MHz"};
    const QString t = QString(literal).remove('&');
    if (t.contains(QLatin1String("*."))) return false;
    if (identifier.match(t).hasMatch() && compound.match(t).hasMatch()) return false;
    for (auto m = word.globalMatch(t); m.hasNext();) {
        const QString w = m.next().captured();
        if (w != w.toUpper() && !units.contains(w)) return true;
    }
    return false;
}

// The English literals the window code hands to captions, each with its line ("file:line: text").
QStringList englishCaptionsIn(const QString& source, const QString& file)
{
    static const QRegularExpression literal(QStringLiteral(R"re((?:u8|u|L)?"((?:[^"\\\n]|\\.)*)")re"));
    static const QRegularExpression character(QStringLiteral(R"re('(?:[^'\\\n]|\\.)')re"));
    const QString text = QString(source).replace(character, QStringLiteral("' '"));   // QLatin1Char('"') starts no text
    QStringList found;
    auto check = [&](const QString& span, qsizetype at) {
        for (auto m = literal.globalMatch(span); m.hasNext();) {
            const QString lit = m.next().captured(1);
            if (!readsAsEnglish(lit)) continue;
            const int line = static_cast<int>(text.left(at).count('\n')) + 1;
            const QString entry = file + ':' + QString::number(line) + ": " + lit;
            if (!found.contains(entry)) found << entry;
        }
    };
    for (auto m = captionCall().globalMatch(text); m.hasNext();) {
        const auto c = m.next();
        check(callArguments(text, c.capturedEnd() - 1), c.capturedStart());
    }
    for (auto m = captionVariable().globalMatch(text); m.hasNext();) {
        const auto c = m.next();
        check(c.captured(1), c.capturedStart());
    }
    return found;
}

// The scan finds what a window once showed in English, and leaves object names, help
// keys, model names and file patterns alone.
TEST(LanguageFiles, CaptionScanTellsEnglishFromNames)
{
    const struct {
        const char* code;
        bool english;
    } cases[] = {
        {R"c(prev_ = new QPushButton(tr("&Previous"));)c", true},
        {R"c(play_[g] = new QPushButton(QStringLiteral("Play"));)c", true},
        {R"c(play_[g]->setAccessibleName(QStringLiteral("Play ") + caption);)c", true},
        {R"c(label_[7]->setText(am ? QStringLiteral("AM/FM Function") : QStringLiteral("FM Function"));)c", true},
        {R"c(del_ = new QPushButton(tr("&Del"));)c", true},
        {R"c(setWindowTitle(tr({u"Local Information", u"嵌入信息"}));)c", true},
        {R"c(main->addRow(tr({u"Radio Type", u"机型"}), model_);)c", true},
        {R"c(static const char* const captions[] = {"&ID", "&Name", "&Up", "&Down"};)c", true},
        {R"c(inform(QStringLiteral("Open Picture OK"));)c", true},
        {R"c(ask(this, QMessageBox::Question, QLatin1Char('"') + name + QLatin1Char('"') + T(99114));)c", false},
        {R"c(model_->addItem(QStringLiteral("RG-VELMO"));)c", false},
        {R"c(radioFrame_->setTitle(QStringLiteral("AM/FM"));)c", false},
        {R"c(codePage_->addItem(QStringLiteral("CP%1").arg(cp), cp);)c", false},
        {R"c(addRow(freq_, "Text1_0");)c", false},
        {R"c(b->setObjectName(QStringLiteral("Command_Play(%1)").arg(g));)c", false},
        {R"c(setHelpTag(t, QStringLiteral("Receive Allow"));)c", false},
        {R"c(chooseFile(other(30511) + QStringLiteral(" (*.bin)"));)c", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!englishCaptionsIn(QString::fromUtf8(c.code), "x").isEmpty(), c.english) << c.code;
}

TEST(LanguageFiles, NoWindowSetsACaptionFromAnEnglishLiteral)
{
    const QDir root(kSourceRoot);
    QStringList found;
    int files = 0;
    for (const char* folder : kWindowFolders) {
        QDirIterator it(root.filePath(QLatin1String(folder)), {"*.cpp", "*.h"}, QDir::Files);
        while (it.hasNext()) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
            ++files;
            found << englishCaptionsIn(QString::fromUtf8(f.readAll()), root.relativeFilePath(f.fileName()));
        }
    }
    EXPECT_GT(files, 80);
    EXPECT_TRUE(found.isEmpty()) << "captions to take from the language files:\n"
                                 << found.join('\n').toStdString();
}

} // namespace
