// The folder-name editor: the chain of path parts, the composed names and their refusals,
// the order of its requests, the keys and the settings it keeps.
#include "core/IniMng.h"
#include "gui/dialogs/DlgDirEdit.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {

// The editor with its message box answered by the test, and every request recorded in one
// list, in the order it was emitted.
class Dlg : public DlgDirEdit
{
public:
    // Each entry is "title|text", so one string comparison covers both.
    QStringList boxes;
    QStringList events;

    Dlg()
    {
        // Sender and receiver live in the same thread, so these connections run directly: events
        // is complete as soon as a simulated click returns.
        connect(this, &DlgDirEdit::sig_renamePath, this,
                [this](const QString& from, const QString& to) { events << "rename " + from + " -> " + to; });
        connect(this, &DlgDirEdit::sig_returnPrev, this, [this] { events << "prev"; });
        connect(this, &DlgDirEdit::sig_returnNext, this, [this] { events << "next"; });
        connect(this, &DlgDirEdit::sig_returnClose, this, [this] { events << "close"; });
    }
    // The lookups go by object name and give null when nothing matches, so renaming a widget in
    // the form breaks the tests that use it.
    QTreeWidget* tree() const { return findChild<QTreeWidget*>("dtree"); }
    QLineEdit* edit() const { return findChild<QLineEdit*>("editDname"); }
    QPushButton* button(const char* name) const { return findChild<QPushButton*>(name); }

    // The chain's texts from the top item down, the current one in brackets.
    QString chain() const
    {
        // Follows the first child at each level, since the path is a single branch with one part
        // per level. An empty tree gives an empty string. A top part that is itself "/" shows as a
        // doubled slash: "/", "p", "q", "r" with q current becomes "//p/[q]/r".
        QStringList parts;
        QTreeWidgetItem* item = tree()->topLevelItemCount() ? tree()->topLevelItem(0) : nullptr;
        while (item) {
            parts << (item == tree()->currentItem() ? "[" + item->text(0) + "]" : item->text(0));
            item = item->childCount() ? item->child(0) : nullptr;
        }
        return parts.join('/');
    }

protected:
    // Replaces the message box, which would otherwise wait for a user and stall the test run.
    void showInformation(const QString& title, const QString& text) override { boxes << title + "|" + text; }
};

} // namespace

// QtTest runs init() before and cleanup() after every test function, and again for each data row.
// Each Dlg is a local of its test, so it is destroyed before cleanup() releases the settings.
class TestDlgDirEdit : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> tmp;
    QString root; // A
    QString dirC; // A/B/C

private slots:
    void init()
    {
        // Replacing the pointer deletes the previous test's folder tree, so names made there
        // cannot count as taken here.
        tmp.reset(new QTemporaryDir);
        // Released before the language is set, so that the setting lands in the new instance. The
        // expected English texts, such as "No Selected Item", rely on it.
        IniMng::release();
        IniMng::instance()->setString(IniKey::LANG, "en");
        root = tmp->filePath("A");
        dirC = root + "/B/C";
        QVERIFY(QDir().mkpath(dirC));
    }
    void cleanup() { IniMng::release(); }

    void form()
    {
        Dlg d;
        QCOMPARE(d.objectName(), QStringLiteral("DlgDirEditBase"));
        QCOMPARE(d.windowTitle(), QStringLiteral("DlgDirEdit"));
        // The built size, which holds only while no saved geometry is in the settings;
        // frameCloseEmitsNothingAndKeepsGeometry() stores another one.
        QCOMPARE(d.size(), QSize(546, 227));
        QVERIFY(d.windowFlags() & Qt::Tool);
        QCOMPARE(d.tree()->headerItem()->text(0), QStringLiteral("Tree"));
        QVERIFY(d.tree()->alternatingRowColors());
        const QList<QPair<const char*, QString>> texts = {{"btnPrev", "Prev"},
                                                          {"btnNext", "Next"},
                                                          {"btnAddS", QString::fromUtf8("└>")},
                                                          {"btnSet", QString::fromUtf8("↓")},
                                                          {"btnAddE", QString::fromUtf8("<┘")},
                                                          {"btnRename", "Apply"},
                                                          {"btnClose", "Close"}};
        for (const auto& t : texts)
            QCOMPARE(d.button(t.first)->text(), t.second);
        QVERIFY(d.dirPath().isEmpty());
        QCOMPARE(d.tree()->topLevelItemCount(), 0);
    }

    // ---- the chain ----

    void chain_data()
    {
        // The dir and rootName columns are relative to the temporary folder. In the expected chain
        // the part just above the folder itself is current, because that is the one the compose
        // buttons use. A folder directly below the root has no such part, so nothing is in
        // brackets.
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("rootName");
        QTest::addColumn<QString>("chain");
        QTest::addColumn<QString>("name");
        QTest::newRow("two levels below the root") << "A/B/C"
                                                   << "A"
                                                   << "[B]/C"
                                                   << "C";
        QTest::newRow("directly below the root") << "A/B"
                                                 << "A"
                                                 << "B"
                                                 << "B";
        // The path from A/B/x to A/B/C is "../C", so the step upwards becomes a part of its own.
        QTest::newRow("not below the root") << "A/B/C"
                                            << "A/B/x"
                                            << "[..]/C"
                                            << "C";
    }
    void chain()
    {
        QFETCH(QString, dir);
        QFETCH(QString, rootName);
        QFETCH(QString, chain);
        QFETCH(QString, name);
        // The root has to exist, since a missing one makes the chain show the whole path; this
        // call is what creates A/B/x.
        QVERIFY(QDir().mkpath(tmp->filePath(rootName)));
        Dlg d;
        d.setDir(tmp->filePath(dir), tmp->filePath(rootName));
        QCOMPARE(d.chain(), chain);
        QCOMPARE(d.edit()->text(), name);
        // Loading a folder must not send a request, or an owner that answers requests with
        // setDir() would be called back in a loop.
        QVERIFY(d.events.isEmpty());
    }

    void missingRootShowsTheWholePath()
    {
        Dlg d;
        // The folder /p/q/r need not exist: the chain is built from the path's text.
        d.setDir("/p/q/r", tmp->filePath("missing"));
        QCOMPARE(d.chain(), QStringLiteral("//p/[q]/r"));
        QCOMPARE(d.edit()->text(), QStringLiteral("r"));
    }

    // ---- composed names ----

    void composedNames_data()
    {
        // Each row starts from folder C with part B current. The two are joined by an underscore,
        // in the order the button stands for, and the result stays in the parent folder A/B.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("taken"); // made below A/B first, to be skipped
        QTest::addColumn<QString>("target");
        QTest::newRow("part before the name") << "btnAddS"
                                              << ""
                                              << "A/B/B_C";
        QTest::newRow("part in place of the name") << "btnSet"
                                                   << ""
                                                   << "A/B/B";
        QTest::newRow("part after the name") << "btnAddE"
                                             << ""
                                             << "A/B/C_B";
        QTest::newRow("taken target gets (1)") << "btnAddS"
                                               << "B_C"
                                               << "A/B/B_C(1)";
        // B and B(1) both exist, so the number goes up until a free name is found: B(2).
        QTest::newRow("taken targets get (2)") << "btnSet"
                                               << "B,B(1)"
                                               << "A/B/B(2)";
    }
    void composedNames()
    {
        QFETCH(QString, button);
        QFETCH(QString, taken);
        QFETCH(QString, target);
        // Skipping empty parts makes an empty column create nothing; otherwise the loop would run
        // once with an empty name.
        for (const QString& t : taken.split(',', Qt::SkipEmptyParts))
            QVERIFY(QDir().mkpath(root + "/B/" + t));
        Dlg d;
        d.setDir(dirC, root);
        QTest::mouseClick(d.button(button.toLatin1()), Qt::LeftButton);
        // the rename comes before the request for the next folder
        QCOMPARE(d.events, QStringList({"rename " + dirC + " -> " + tmp->filePath(target), "next"}));
        QVERIFY(d.boxes.isEmpty());
        // the dialog waits for its owner
        QCOMPARE(d.dirPath(), dirC);
    }

    void applyAsksWithoutNext()
    {
        Dlg d;
        d.setDir(dirC, root);
        d.edit()->setText("new name");
        QTest::mouseClick(d.button("btnRename"), Qt::LeftButton);
        QCOMPARE(d.events, QStringList({"rename " + dirC + " -> " + root + "/B/new name"}));
        // The dialog still shows the old folder because nobody called setDir(), so Return in the
        // name field asks for the same rename a second time.
        d.events.clear();
        QTest::keyClick(d.edit(), Qt::Key_Return);
        QCOMPARE(d.events, QStringList({"rename " + dirC + " -> " + root + "/B/new name"}));
    }

    void unchangedNameAsksNothing()
    {
        Dlg d;
        d.setDir(dirC, root);
        QTest::mouseClick(d.button("btnRename"), Qt::LeftButton);
        QVERIFY(d.events.isEmpty());
        // a part equal to the name: no rename, but on to the next folder
        QVERIFY(QDir().mkpath(root + "/C/C"));
        // The chain is [C]/C, so btnSet composes the name the folder already has. That folder must
        // not count as a taken target, which would turn the request into a rename to C(1).
        d.setDir(root + "/C/C", root);
        QTest::mouseClick(d.button("btnSet"), Qt::LeftButton);
        QCOMPARE(d.events, QStringList({"next"}));
    }

    void refusedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("dot") << ".";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("slash") << "x/y";
        QTest::newRow("leading slash") << "/etc";
        QTest::newRow("dot dot slash") << "../x";
        QTest::newRow("backslash") << "x\\y";
        // Put together from a QChar because a plain string literal would be cut off at the NUL,
        // leaving the valid name "x".
        QTest::newRow("NUL") << QString("x") + QChar(0) + "y";
    }
    void refusedNames()
    {
        QFETCH(QString, name);
        Dlg d;
        d.setDir(dirC, root);
        d.edit()->setText(name);
        QTest::mouseClick(d.button("btnRename"), Qt::LeftButton);
        QVERIFY(d.events.isEmpty());
        QCOMPARE(d.boxes.size(), 1);
        QVERIFY(d.boxes.first().startsWith("Attention|Invalid Folder Name"));
        // The static check has to agree with what the dialog refuses.
        QVERIFY(!DlgDirEdit::isValidName(name));
    }

    void refusedPartSendsNothing()
    {
        // a folder beside the root: its chain starts with "..", which must not become a name
        QVERIFY(QDir().mkpath(tmp->filePath("Z")));
        Dlg d;
        d.setDir(tmp->filePath("Z"), root);
        QCOMPARE(d.chain(), QStringLiteral("[..]/Z"));
        QTest::mouseClick(d.button("btnSet"), Qt::LeftButton);
        // The missing "next" matters as much as the missing rename: after a refusal the editor
        // stays on the folder.
        QVERIFY(d.events.isEmpty());
        QCOMPARE(d.boxes.size(), 1);
        // with a root that does not exist the top part is the file-system root "/"
        d.boxes.clear();
        d.setDir("/p", tmp->filePath("missing"));
        QCOMPARE(d.chain(), QStringLiteral("[/]/p"));
        QTest::mouseClick(d.button("btnSet"), Qt::LeftButton);
        QVERIFY(d.events.isEmpty());
        QCOMPARE(d.boxes.size(), 1);
    }

    void noSelectedItem()
    {
        Dlg d;
        // B lies directly below the root, so its chain has one part and none is current. Each
        // compose button then shows its own box and does not move on.
        d.setDir(root + "/B", root);
        for (const char* b : {"btnAddS", "btnSet", "btnAddE"})
            QTest::mouseClick(d.button(b), Qt::LeftButton);
        QCOMPARE(d.boxes, QStringList({"Attention|No Selected Item", "Attention|No Selected Item",
                                       "Attention|No Selected Item"}));
        QVERIFY(d.events.isEmpty());
    }

    void userPicksAnotherPart()
    {
        QVERIFY(QDir().mkpath(root + "/B/C/D"));
        Dlg d;
        d.setDir(root + "/B/C/D", root);
        QCOMPARE(d.chain(), QStringLiteral("B/[C]/D"));
        // Picking B instead of the preset C changes the composed name from D_C to D_B.
        d.tree()->setCurrentItem(d.tree()->topLevelItem(0));
        QTest::mouseClick(d.button("btnAddE"), Qt::LeftButton);
        QCOMPARE(d.events, QStringList({"rename " + root + "/B/C/D -> " + root + "/B/C/D_B", "next"}));
    }

    // ---- navigation ----

    void navigation()
    {
        Dlg d;
        d.setDir(dirC, root);
        QTest::mouseClick(d.button("btnPrev"), Qt::LeftButton);
        QTest::mouseClick(d.button("btnNext"), Qt::LeftButton);
        // The shortcut slots must send the same requests as the two buttons, which is why prev and
        // next appear twice.
        d.slotShortCurPrev();
        d.slotShortCurNext();
        QTest::mouseClick(d.button("btnClose"), Qt::LeftButton);
        QCOMPARE(d.events, QStringList({"prev", "next", "prev", "next", "close"}));
        // the owner hides it
        QVERIFY(d.isHidden());
    }

    void arrowKeys()
    {
        Dlg d;
        d.setDir(dirC, root);
        d.show();
        // Keyboard focus takes effect only in an active window, so the keys have to wait for it.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // Takes the focus away from the tree and the name field, as a focused tree uses Up and
        // Down to move its current item.
        d.button("btnClose")->setFocus();
        QTest::keyClick(&d, Qt::Key_Up);
        QTest::keyClick(&d, Qt::Key_Down);
        QCOMPARE(d.events, QStringList({"prev", "next"}));
    }

    void frameCloseEmitsNothingAndKeepsGeometry()
    {
        Dlg d;
        d.setDir(dirC, root);
        d.show();
        d.resize(600, 250);
        d.move(40, 50);
        // Closing by the window frame differs from btnClose: it sends no "close" request, but it
        // does store the geometry.
        QVERIFY(d.close());
        QVERIFY(d.events.isEmpty());
        QCOMPARE(IniMng::getInt(IniKey::DLG_DIR_EDIT_W), 600);
        QCOMPARE(IniMng::getInt(IniKey::DLG_DIR_EDIT_H), 250);

        Dlg again;
        again.show();
        QCOMPARE(again.size(), QSize(600, 250));
        // Compared with the first dialog's actual position rather than with 40, 50, as a window
        // system may place a window elsewhere than asked.
        QCOMPARE(again.pos(), d.pos());
    }

    void singleton()
    {
        DlgDirEdit* d = getDlgDirEdit();
        QVERIFY(d);
        QCOMPARE(getDlgDirEdit(), d);
        // Without a parent, no other widget deletes the shared editor while callers still hold its
        // pointer.
        QVERIFY(!d->parent());
    }
};

QTEST_MAIN(TestDlgDirEdit)
#include "TestDlgDirEdit.moc"
