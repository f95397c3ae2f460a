#pragma once
// Fixture of the record editor dialog tests: English texts, code page 1252, a fresh
// workspace, message boxes answered OK and recorded, and typing through real key events.
#include "editors/RecordEditor.h"
#include "model/Defaults.h"
#include "platform/CodePage.h"
#include "platform/Lang.h"
#include "platform/Paths.h"
#include "shell/Ui.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace velmo::test {

class EditorDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(prog.isValid() && cfg.isValid());
        QDir().mkpath(prog.path() + "/language");
        QFile::copy(QDir::cleanPath(QStringLiteral(VELMO_TEST_DATA "/../../data")) + "/language/english.ini",
                    prog.path() + "/language/english.ini");
        paths::setProgramDir(prog.path());
        paths::setConfigDir(cfg.path());
        lang::reset();
        lang::setLanguageFile("english.ini");
        savedCodePage = codepage::systemCodePage();
        codepage::setSystemCodePage(1252);
        ws = Workspace::create();
        InitAllData(*ws);
        shell::setAskHook([this](QWidget*, QMessageBox::Icon, const QString&, const QString& text,
                                 QMessageBox::StandardButtons) {
            asked << text;
            return QMessageBox::Ok;
        });
    }
    void TearDown() override
    {
        shell::setAskHook({});
        shell::setExecHook({});
        codepage::setSystemCodePage(savedCodePage);
    }

    // An editor's context on row r: the workspace, the row, and the redraws recorded.
    editors::EditorContext context(long r)
    {
        row = r;
        editors::EditorContext c;
        c.ws = ws.get();
        c.row = &row;
        c.redrawRow = [this](int kind, long n) { redrawn.push_back({kind, n}); };
        return c;
    }

    // Typing: every character as a key press, so the validator sees it as a user would.
    static void type(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        box->del();
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
        }
    }
    static void leave(QWidget* box)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }
    // The text of the label that names a control (its buddy).
    static QString labelOf(QWidget* w)
    {
        for (QLabel* l : w->window()->findChildren<QLabel*>())
            if (l->buddy() == w) return l->text();
        return {};
    }
    static void choose(QComboBox* c, int index)
    {
        c->setCurrentIndex(index);
        emit c->activated(index);
    }

    QTemporaryDir prog, cfg;
    std::unique_ptr<Workspace> ws;
    long row = 0;
    std::vector<std::pair<int, long>> redrawn;
    QStringList asked;
    int savedCodePage = 0;
};

} // namespace velmo::test
