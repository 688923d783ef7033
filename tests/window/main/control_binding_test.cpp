// SPDX-License-Identifier: GPL-3.0-or-later
// The window's table binds every member of Controls exactly once: each member holds the control
// named after it, and a table that forgets, doubles or mistypes a binding stops the window as it is
// built, naming the control, whatever the build type.

#include "programs.h"
#include "window/main/control_binding.h"
#include "window/main/frm_main.h"
#include "window/main/window_layout.h"

#include <QApplication>
#include <QProcess>
#include <QtTest>

#include <algorithm>
#include <cstring>

using window::Controls;
using window::FrmMain;

namespace {

// Checks the bindings between the window's control table and the members of Controls, in one
// program with two roles. Run plainly it is the test; run with this argument and the name of a
// fault it only builds a window from a changed table. The tests start their own executable in the
// second role, because a bad table ends the whole process and would take the test run with it.
// Exit code 0 there means the window was built.
constexpr const char* kBuildArgument = "--build-window-with-fault";

// The window's own table with one fault put in.
std::vector<window::layout::ControlDef> tableWith(const QString& fault)
{
    // Works on a copy, so the fault stays out of the window's own table.
    std::vector<window::layout::ControlDef> table = window::layout::controlTable();
    // Searches afresh on every call, so no iterator is used after a push_back. The name must be in
    // the table, since the result is dereferenced directly.
    const auto entry = [&table](const char* name) {
        return std::find_if(table.begin(), table.end(), [name](const window::layout::ControlDef& def) {
            return std::strcmp(def.name, name) == 0;
        });
    };
    // A name that matches no branch, such as none, returns the table unchanged.
    if (fault == QLatin1String("name without binding")) {
        entry("txtFunID")->binding = {};
    } else if (fault == QLatin1String("entry twice")) {
        table.push_back(*entry("cmdREAD(3)"));
    } else if (fault == QLatin1String("label for a text box")) {
        entry("txtStartID")->kind = window::layout::Kind::Label;
    } else if (fault == QLatin1String("element past the array")) {
        // txtValue ends at index 3. Name and binding index both move to 4, so the entry agrees
        // with itself and only the array bound is broken.
        window::layout::ControlDef extra = *entry("txtValue(3)");
        extra.name = window::layout::indexedName("txtValue", 4);
        extra.binding.index = 4;
        table.push_back(extra);
    }
    return table;
}

} // namespace

class ControlBindingTest : public QObject
{
    Q_OBJECT

private slots:
    void eachMemberHoldsTheControlNamedAfterIt()
    {
        FrmMain window;
        const Controls& ui = window.controls();
        // QObject is the common base that lets boxes, buttons and a timer share one list.
        const std::pair<const QObject*, const char*> members[] = {
            {ui.frmMain, "frmMain"},         {ui.txtFunID, "txtFunID"},
            {ui.txtValue[3], "txtValue(3)"}, {ui.txtSetID[1], "txtSetID(1)"},
            {ui.cmdSet[0], "cmdSet(0)"},     {ui.txtsetValue[21], "txtsetValue(21)"},
            {ui.cmdREADV[8], "cmdREADV(8)"}, {ui.Timer2, "Timer2"},
            {ui.Command1, "Command1"}};
        for (const auto& [control, name] : members)
            QCOMPARE(control->objectName(), QString::fromLatin1(name));
    }

    void everyTableControlExistsOnce()
    {
        FrmMain window;
        for (const window::layout::ControlDef& def : window::layout::controlTable()) {
            // findChildren searches below the window and never returns the window itself.
            if (def.kind == window::layout::Kind::Window)
                continue;
            QCOMPARE(window.findChildren<QObject*>(QString::fromUtf8(def.name)).size(), 1);
        }
    }

    void aFaultInTheTableStopsTheWindowNamingTheControl_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("told");
        // A member without a binding has no control to name, so the message gives the member
        // before it.
        QTest::newRow("name without binding")
            << "name without binding"
            << "the member of Controls after txtStationID is bound by no control";
        QTest::newRow("entry twice") << "entry twice"
                                     << "cmdREAD(3) is in the table twice";
        QTest::newRow("label for a text box") << "label for a text box"
                                              << "txtStartID does not fit its member";
        QTest::newRow("element past the array") << "element past the array"
                                                << "txtValue(4) does not fit its member";
    }
    void aFaultInTheTableStopsTheWindowNamingTheControl()
    {
        QFETCH(QString, fault);
        QFETCH(QString, told);
        const ProgramRun program =
            runProgram(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kBuildArgument), fault});
        const QString errors = program.errText();
        QVERIFY(program.crashed);
        QVERIFY2(errors.contains(told), qPrintable(errors));
    }

    void theWindowsOwnTableBuildsInTheSameProgram()
    {
        // With none the table stays intact, which shows that the crashes above come from the
        // faults and not from starting the program this way.
        const ProgramRun program = runProgram(QCoreApplication::applicationFilePath(),
                                              {QString::fromLatin1(kBuildArgument), "none"});
        QVERIFY(program.finished);
        QCOMPARE(program.exitCode, 0);
    }
};

// Run with kBuildArgument and a fault, the program only builds that window: it must not get past it.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Caught before qExec, which would take the argument for one of its own; argc is 3 because it
    // counts the program's name.
    if (argc == 3 && std::strcmp(argv[1], kBuildArgument) == 0) {
        FrmMain window(tableWith(QString::fromUtf8(argv[2])));
        return 0;
    }
    ControlBindingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "control_binding_test.moc"
