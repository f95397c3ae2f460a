/*
 * Loads the quick-help topic tree from a comma-separated .HPT text and answers lookups in it. The
 * loader reads a topic count and a record count, then for each record its slot index, name, text
 * and five sibling or child links, and checks each link against the count. Quick help is on only
 * when the whole file parsed and no Next chain loops. ShowHelpByForm sets the context topic.
 * ShowHelpByControl and ShowHelpByKey search below that context, so they return -1 until a form
 * lookup has found a topic.
 */
#include "shell/QuickHelp.h"
#include "model/FixedText.h"
#include "platform/Paths.h"
#include <QFile>
#include <new>
#include <QStringDecoder>

namespace velmo::shell {

namespace {

// Fields of a sequential text file: separated by commas or line ends, a text may be
// enclosed in double quotes (and then hold commas and line breaks).
class FieldReader {
public:
    explicit FieldReader(const QString& t) : t_(t) {}
    bool next(QString& out)
    {
        // skip blanks before the field
        while (p_ < t_.size() && (t_[p_] == QLatin1Char(' ') || t_[p_] == QLatin1Char('\t'))) ++p_;
        if (p_ >= t_.size()) return false;
        out.clear();
        if (t_[p_] == QLatin1Char('"')) {
            const qsizetype end = t_.indexOf(QLatin1Char('"'), p_ + 1);
            if (end < 0) return false;
            out = t_.mid(p_ + 1, end - p_ - 1);
            p_ = end + 1;
            while (p_ < t_.size() && t_[p_] != QLatin1Char(',') && t_[p_] != QLatin1Char('\n')) ++p_;
        } else {
            const qsizetype s = p_;
            while (p_ < t_.size() && t_[p_] != QLatin1Char(',') && t_[p_] != QLatin1Char('\n')) ++p_;
            out = t_.mid(s, p_ - s).trimmed();
        }
        if (p_ < t_.size()) ++p_;   // the separator
        return true;
    }
    bool nextInt(int& v)
    {
        QString f;
        if (!next(f)) return false;
        bool ok = false;
        v = f.toInt(&ok);
        return ok;
    }

private:
    QString t_;
    qsizetype p_ = 0;
};

} // namespace

bool QuickHelp::LoadQuickHelp(const QString& languageFile)
{
    on_ = false;
    // The last three characters give way to "HPT", so "english.ini" becomes "english.HPT".
    const QString name = languageFile.left(languageFile.size() - 3) + QStringLiteral("HPT");
    QFile f(paths::readable(QStringLiteral("Help/") + name));
    if (!f.open(QIODevice::ReadOnly)) return false;
    // Without memory for the help the program starts without it, as without its file.
    try {
        // Both readAll and the parse may throw bad_alloc, and either one leaves quick help off
        // with no topics.
        return LoadHelpTips(f.readAll());
    } catch (const std::bad_alloc&) {
        on_ = false;
        tips_.clear();
        return false;
    }
}

bool QuickHelp::LoadHelpTips(const QByteArray& bytes)
{
    on_ = false;
    context_ = -1;
    tips_.clear();
    QString text = QString::fromUtf8(bytes);
    // A leading byte-order mark is dropped, so it cannot stick to the first number.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    // Removing every CR lets CRLF files split on LF alone, and quoted texts lose their CRs too.
    text.remove(QLatin1Char('\r'));
    FieldReader r(text);
    int count = 0, records = 0;
    // Records may number fewer than topics. The cap of 100000 bounds the allocation below.
    if (!r.nextInt(count) || !r.nextInt(records) || count <= 0 || count > 100000 || records < 0) return false;
    // Slots that no record fills keep Index -1 and empty texts.
    tips_.assign(count, HelpTipNode{});
    for (auto& t : tips_) t.Prev = t.Next = t.Parent = t.FirstChild = t.LastChild = -1;
    for (int i = 0; i < records; ++i) {
        int idx = 0;
        // A repeated index overwrites the record read earlier for that slot. Any failure returns
        // with on_ still false, so every lookup gives -1.
        if (!r.nextInt(idx) || idx < 0 || idx >= count) return false;
        HelpTipNode& n = tips_[idx];
        n.Index = idx;
        // Link fields are read from the file in this order.
        int* links[] = {&n.Prev, &n.Next, &n.Parent, &n.FirstChild, &n.LastChild};
        if (!r.next(n.Name) || !r.next(n.Text)) return false;
        for (int* l : links) {
            if (!r.nextInt(*l) || *l < -1 || *l >= count) return false;
        }
    }
    // Every sibling chain must end: a chain longer than the topic count is a loop.
    for (int i = 0; i < count; ++i) {
        int steps = 0;
        for (int c = tips_[i].Next; c >= 0; c = tips_[c].Next)
            if (++steps > count) return false;
    }
    on_ = true;
    return true;
}

int QuickHelp::FindHelpChild(int parent, const QString& name) const
{
    if (parent < 0 || parent >= count()) return -1;
    const QString want = RTrimNull(name);
    int steps = 0;
    // The step bound and the range check stop a walk that loops through child links the loader did
    // not test.
    for (int c = tips_[parent].FirstChild; c >= 0 && c < count() && steps <= count(); c = tips_[c].Next, ++steps)
        if (RTrimNull(tips_[c].Name) == want) return c;
    return -1;
}

int QuickHelp::findTopLevel(const QString& name) const
{
    const QString want = RTrimNull(name);
    int steps = 0;
    // Top-level topics are the Next chain that starts at topic 0.
    for (int c = 0; c >= 0 && c < count() && steps <= count(); c = tips_[c].Next, ++steps)
        if (RTrimNull(tips_[c].Name) == want) return c;
    return -1;
}

int QuickHelp::ShowHelpByForm(const QString& tag)
{
    if (!on_) return -1;
    context_ = findTopLevel(tag);
    return context_;
}

int QuickHelp::ShowHelpByControl(const QStringList& tags) const
{
    if (!on_ || context_ < 0) return -1;
    int topic = context_;
    int used = 0;
    for (const QString& t : tags) {
        const QString tag = RTrimNull(t);
        if (tag.isEmpty()) continue;
        // Only the first six non-empty tags descend. For example, {"", "Grid", "Name"} goes from
        // the context to its child "Grid", then to that topic's child "Name".
        if (++used > 6) break;
        topic = FindHelpChild(topic, tag);
        if (topic < 0) return -1;
    }
    // With no usable tags the topic stays the context, and -1 leaves the pane as it is.
    return topic == context_ ? -1 : topic;
}

int QuickHelp::ShowHelpByKey(const QString& key) const
{
    if (!on_ || context_ < 0) return -1;
    return FindHelpChild(context_, key);
}

QString QuickHelp::text(int index) const
{
    if (index < 0 || index >= count()) return {};
    return tips_[index].Text;
}

} // namespace velmo::shell
