#pragma once
// Quick-help topics: a tree of named tips loaded once from the language's .HPT file.
#include <QString>
#include <QStringList>
#include <vector>

namespace velmo::shell {

struct HelpTipNode {
    QString Name, Text;
    int Prev = -1, Next = -1, Parent = -1, FirstChild = -1, LastChild = -1;
    int Index = -1;   // -1: a slot the file did not fill
};

class QuickHelp {
public:
    // "english.ini" -> "<program>/Help/english.HPT". False when missing or damaged.
    bool LoadQuickHelp(const QString& languageFile);
    // Reads a .HPT text. Every link is checked against the topic count; a damaged file
    // leaves quick help off.
    bool LoadHelpTips(const QByteArray& text);
    bool loaded() const { return on_; }

    int FindHelpChild(int parent, const QString& name) const;
    int findTopLevel(const QString& name) const;
    int count() const { return static_cast<int>(tips_.size()); }
    const HelpTipNode& node(int i) const { return tips_[i]; }

    // The lookups: each returns the topic index to show, or -1 for "leave the pane".
    // ShowHelpByForm also sets the context (-1 when the window has no topic).
    int ShowHelpByForm(const QString& tag);
    // tags: from the outermost container to the control itself.
    int ShowHelpByControl(const QStringList& tags) const;
    int ShowHelpByKey(const QString& key) const;
    int context() const { return context_; }
    void setContext(int c) { context_ = c; }
    QString text(int index) const;

private:
    std::vector<HelpTipNode> tips_;
    bool on_ = false;
    int context_ = -1;
};

} // namespace velmo::shell
