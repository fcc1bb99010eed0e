// The group frames' link to the file view, driven through the dialog as a user would after a
// real MD5 group search: what each request does on disk and on the undo list, the walk from
// row to row, and that the dialog never hands the frame a node the data set gave up.

#include "core/AuxEnum.h"
#include "core/AuxFile.h"
#include "core/DustBox.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/Data.h"
#include "data/Edge.h"
#include "features/ImgFeatureAvgHash.h"
#include "gui/common/PushButtonExt.h"
#include "gui/dialogs/DlgImageViewer.h"
#include "gui/fileview/DFVTableWidget.h"
#include "gui/fileview/DlgFileRenameDetailBase.h"
#include "gui/fileview/DlgFileViewBin2.h"
#include "gui/frames/FrmAvgHashGroupResultBase.h"
#include "gui/frames/FrmBinGroupResultBase.h"
#include "gui/undo/CmdMng.h"

#include "support/TestSupport.h"

#include <QAction>
#include <QDateTime>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <functional>
#include <memory>

#include <unistd.h>

namespace {

IniMng* ini()
{
    return IniMng::instance();
}

// The file view with its prompts answered by the test.
class View : public DlgFileViewBin2
{
public:
    std::function<void(QStringList& from, QStringList& to)> renumberEdit;
    QStringList answers;  // the input box's answers in turn; none left: Cancel
    QStringList refusals; // "title: text" of each refusal box

protected:
    QString askText(const QString&, const QString&, const QString&, bool* ok) override
    {
        *ok = !answers.isEmpty();
        return *ok ? answers.takeFirst() : QString();
    }
    void tellRefusal(const QString& title, const QString& text) override { refusals << title + ": " + text; }
    bool runRenumber(const QString&, QStringList& from, QStringList& to) override
    {
        if (!renumberEdit)
            return false;
        renumberEdit(from, to);
        return true;
    }
};

// The last-copy questions the frame asked ("title|text"), and the answer it gets.
QStringList lastCopyAsked;
bool lastCopyOk = true;

class Frame : public FrmBinGroupResultBase
{
public:
    Frame() : FrmBinGroupResultBase(4) {}
    View* view() const { return static_cast<View*>(dlgFileView); }
    using FrmGroupResult::heldNode;
    QStringList boxes; // the boxes of files changed since the search: title, a line end, text

protected:
    DlgFileViewCore* newFileViewDialog() override { return new View; }
    bool askLastCopy(const QString& title, const QString& text) override
    {
        lastCopyAsked << title + "|" + text;
        return lastCopyOk;
    }
    void showChangedFilesBox(const QString& title, const QString& text) override { boxes << title + "\n" + text; }
};

} // namespace

class TestFrmGroupFileView : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    QString root; // the searched tree
    QString dust;

    // Three folders of the same three pictures: three pairs, three rows.
    bool makeTree()
    {
        for (const char* d : {"photos/trip", "backup/trip_copy", "backup/old"}) {
            for (int i = 1; i <= 3; ++i) {
                if (!TestSupport::makeImage(QString("%1/%2/p%3.png").arg(root, d).arg(i), 24, 24, i))
                    return false;
            }
        }
        return true;
    }

    std::unique_ptr<Frame> searched()
    {
        auto f = std::make_unique<Frame>();
        f->slotAddTarget({root});
        if (!QTest::qWaitFor([&] { return !f->workerRunning(); }, 60000))
            return nullptr;
        return f;
    }

    // The file view opened on row r.
    static View* open(Frame& f, int r)
    {
        f.ui.table->setCurrentCell(r, FrmColumn::NameE);
        f.slotDlgFileView();
        return f.view();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        ini()->setString(IniKey::LANG, "en");
        ini()->setString(IniKey::BIN_DIR, tmp.path());
        ini()->setInt(IniKey::COMP_TYPE, 1);
        ini()->setBool(IniKey::B_UNION_DUST, true);
        ini()->setBool(IniKey::VIEW_FILE_INFO_DETAIL, true);
    }

    void init()
    {
        static int n = 0;
        const QString base = tmp.filePath(QString("t%1").arg(++n));
        root = base + "/tree";
        dust = base + "/dust";
        QDir().mkpath(dust);
        ini()->setString(IniKey::DUST_PATH, dust);
        ini()->setBool(IniKey::HIDE_FILE_VIEW_DIFF_SIM_VAL, false);
        QVERIFY(makeTree());
        CmdMng::clear();
    }

    void cleanup()
    {
        if (existsDlgImageViewer())
            getDlgImageViewer()->hide();
    }

    void openShowsPairedFiles()
    {
        auto f = searched();
        QVERIFY(f);
        QCOMPARE(f->ui.table->rowCount(), 3);
        QVERIFY(f->actDlgFileView->isEnabled());
        View* v = open(*f, 1);
        QVERIFY(v && v->isVisible() && v->isEnabled());
        QCOMPARE(f->iIVRow, 1);
        QCOMPARE(v->fnameListA, (QStringList{"p1.png", "p2.png", "p3.png"}));
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(v->tableA->item(r, DlgFileViewCore::COL_SIMV)->text(), QString("1"));
            QCOMPARE(v->tableA->item(r, DlgFileViewCore::COL_ANOTHER)->text(), v->fnameListB.at(r));
        }
        // the dialog's pair is the row's
        QCOMPARE(v->nodeList.value(0), static_cast<void*>(f->mItemNode.value(f->ui.table->item(1, FrmColumn::NameNA))));
    }

    // Window > "FileView" and "ImageView" open their windows on the current row, the file
    // view never opened before; without a current row the status bar says so.
    void windowEntriesShowTheCurrentRow_data()
    {
        QTest::addColumn<bool>("imageView");
        QTest::newRow("FileView") << false;
        QTest::newRow("ImageView") << true;
    }
    void windowEntriesShowTheCurrentRow()
    {
        QFETCH(bool, imageView);
        auto f = searched();
        QVERIFY(f);
        QSignalSpy message(f.get(), &Frame::sig_StatusMessage);
        auto entry = [&] { imageView ? f->slotWindowImageView() : f->slotWindowFileView(); };
        f->ui.table->setCurrentItem(nullptr);
        entry();
        QCOMPARE(message.count(), 1);
        QCOMPARE(message.at(0).at(0).toString(), QString("Select a row first"));
        QVERIFY(!f->view());

        f->ui.table->setCurrentCell(2, FrmColumn::NameE);
        entry();
        QVERIFY(f->view() && f->view()->isVisible());
        QCOMPARE(f->iIVRow, 2);
        QCOMPARE(existsDlgImageViewer() && getDlgImageViewer()->isVisible(), imageView);
        QCOMPARE(message.count(), 1);

        // closed, then asked for again on another row
        f->view()->close();
        if (existsDlgImageViewer())
            getDlgImageViewer()->close();
        f->ui.table->setCurrentCell(0, FrmColumn::NameE);
        entry();
        QVERIFY(f->view()->isVisible());
        QCOMPARE(f->iIVRow, 0);
        QCOMPARE(existsDlgImageViewer() && getDlgImageViewer()->isVisible(), imageView);
        if (imageView)
            QCOMPARE(getDlgImageViewer()->strPathA.startsWith(f->view()->strDpathA), true);
    }

    void renameFolderAndUndo()
    {
        auto f = searched();
        QVERIFY(f);
        View* v = open(*f, 0);
        QVERIFY(v);
        const QString oldPath = v->strDpathA;
        const QString newPath = QFileInfo(oldPath).path() + "/renamed";
        v->ui.teditDname2A->setFocus();
        v->ui.teditDname2A->selectAll();
        QTest::keyClicks(v->ui.teditDname2A, "renamed");
        v->ui.renameDirA2Button->click();
        QVERIFY(QFileInfo(newPath).isDir());
        QVERIFY(!QFileInfo::exists(oldPath));
        QCOMPARE(CmdMng::undoCount(), 1);
        // the frame refilled the dialog with the new name
        QCOMPARE(v->strDpathA, newPath);
        QVERIFY(CmdMng::undo(1));
        QVERIFY(QFileInfo(oldPath).isDir());
        QVERIFY(!QFileInfo::exists(newPath));
        QCOMPARE(v->strDpathA, oldPath);
    }

    // 1 -> 2, 2 -> 3, 3 -> 1: every name is taken by another file of the folder
    void renumberPermutationLosesNoFile()
    {
        auto f = searched();
        QVERIFY(f);
        View* v = open(*f, 0);
        QVERIFY(v);
        const QString dir = v->strDpathA;
        const QMap<QString, QByteArray> before = TestSupport::filesBelow(dir);
        QCOMPARE(before.size(), 3);
        v->renumberEdit = [](QStringList& from, QStringList& to) {
            from = QStringList{"p1.png", "p2.png", "p3.png"};
            to = QStringList{"p2.png", "p3.png", "p1.png"};
        };
        v->tableA->actReNumber->trigger();
        const QMap<QString, QByteArray> after = TestSupport::filesBelow(dir);
        QCOMPARE(after.size(), 3);
        QCOMPARE(after.value("p2.png"), before.value("p1.png"));
        QCOMPARE(after.value("p3.png"), before.value("p2.png"));
        QCOMPARE(after.value("p1.png"), before.value("p3.png"));
        QCOMPARE(CmdMng::undoCount(), 1);
        QVERIFY(CmdMng::undo(1));
        QCOMPARE(TestSupport::filesBelow(dir), before);
    }

    void deleteFileAndUndo()
    {
        auto f = searched();
        QVERIFY(f);
        View* v = open(*f, 0);
        QVERIFY(v);
        const QString dir = v->strDpathB;
        v->tableB->setCurrentCell(1, DlgFileViewCore::COL_NAME);
        const QString name = v->tableB->item(1, DlgFileViewCore::COL_NAME)->text();
        v->tableB->actDelete->trigger();
        QVERIFY(!QFileInfo::exists(dir + "/" + name));
        QCOMPARE(TestSupport::filesBelow(dust + "/" + DustBox::runName()).size(), 1);
        // refilled: B lists two files, and A's file without its partner is marked
        QCOMPARE(v->fnameListB.size(), 2);
        QCOMPARE(v->tableA->item(1, DlgFileViewCore::COL_SIMV)->text(), QString("--"));
        QVERIFY(CmdMng::undo(1));
        QVERIFY(QFileInfo::exists(dir + "/" + name));
        QCOMPARE(v->fnameListB.size(), 3);
    }

    // The view pairs a member with the other folder's files of its digest: a member is deleted
    // only while it and those copies still have that digest; else it stays and the box names
    // the file that changed.
    void memberDeleteChecksItsCopies_data()
    {
        QTest::addColumn<QString>("edit"); // which file gets other bytes: "none", "copy" or "member"
        QTest::addColumn<bool>("deleted");
        QTest::newRow("unchanged") << "none" << true;
        QTest::newRow("its copy has other bytes") << "copy" << false;
        QTest::newRow("the member itself has other bytes") << "member" << false;
    }
    void memberDeleteChecksItsCopies()
    {
        QFETCH(QString, edit);
        QFETCH(bool, deleted);
        auto f = searched();
        QVERIFY(f);
        View* v = open(*f, 0);
        QVERIFY(v);
        v->tableB->setCurrentCell(1, DlgFileViewCore::COL_NAME);
        const QString name = v->tableB->item(1, DlgFileViewCore::COL_NAME)->text();
        const QString member = v->strDpathB + "/" + name;
        const QString copy = v->strDpathA + "/" + name; // the same picture in every folder
        QCOMPARE(TestSupport::readFile(copy), TestSupport::readFile(member));
        const QString changed = edit == "copy" ? copy : member;
        if (edit != "none")
            QVERIFY(TestSupport::writeFile(changed, "other bytes"));
        v->tableB->actDelete->trigger();
        QCOMPARE(!QFileInfo::exists(member), deleted);
        QCOMPARE(CmdMng::undoCount(), deleted ? 1 : 0);
        QCoreApplication::processEvents();
        if (deleted) {
            QVERIFY(f->boxes.isEmpty());
            return;
        }
        QTRY_COMPARE(f->boxes.size(), 1);
        QVERIFY2(f->boxes.first().contains("\n" + changed + " (changed)\n"), qPrintable(f->boxes.first()));
    }

    void moveFilesBetweenFolders()
    {
        auto f = searched();
        QVERIFY(f);
        View* v = open(*f, 0);
        QVERIFY(v);
        const QString a = v->strDpathA, b = v->strDpathB;
        v->tableA->clearSelection();
        v->tableA->item(0, DlgFileViewCore::COL_NAME)->setSelected(true);
        QSignalSpy message(f.get(), &FrmResult::sig_StatusMessage);
        v->ui.moveFileRight->click();
        QVERIFY(!QFileInfo::exists(a + "/p1.png"));
        QVERIFY(QFileInfo::exists(b + "/p1(1).png"));
        QVERIFY(CmdMng::undo(1));
        QVERIFY(QFileInfo::exists(a + "/p1.png"));
        QVERIFY(!QFileInfo::exists(b + "/p1(1).png"));
    }

    // A folder moved next to the other one, where its name is taken, takes the next free
    // "(n)" name and the status text says it.
    void moveOntoATakenNameIsSaid()
    {
        auto f = searched();
        QVERIFY(f);
        int row = -1;
        for (int r = 0; r < f->ui.table->rowCount() && row < 0; ++r) {
            const QString a = f->ui.table->item(r, FrmColumn::NameNA)->text();
            const QString b = f->ui.table->item(r, FrmColumn::NameNB)->text();
            if (QFileInfo(a).path() != QFileInfo(b).path())
                row = r;
        }
        QVERIFY(row >= 0);
        View* v = open(*f, row);
        QVERIFY(v);
        const QString a = v->strDpathA;
        const QString taken = QFileInfo(v->strDpathB).path() + "/" + QFileInfo(a).fileName();
        QVERIFY(QDir().mkpath(taken));
        QSignalSpy message(f.get(), &FrmResult::sig_StatusMessage);
        v->ui.moveDirRight->click();
        QVERIFY(!QFileInfo::exists(a));
        QVERIFY(QFileInfo(taken + "(1)").isDir());
        QCOMPARE(TestSupport::filesBelow(taken + "(1)").size(), 3);
        QVERIFY(!message.isEmpty());
        QCOMPARE(message.last().at(0).toString(),
                 taken + " was taken: the new name is " + QFileInfo(a).fileName() + "(1)");
        QVERIFY(CmdMng::undo(1));
        QVERIFY(QFileInfo(a).isDir());
    }

    // A name typed in one side's field and lent to the other side by "┌>", "‹┐", "└>" or
    // "‹┘", or used by Apply, goes through the one name check: a path or a dot name renames
    // nothing, pushes no command, and the user is told why.
    void typedNamesAreChecked_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        const QString slash = "Rename(invalid name): A file name cannot hold \"/\".";
        QTest::newRow("B's text lent at A's start") << "rnDirAEButton"
                                                    << "teditDname2B"
                                                    << "../../escape" << slash;
        QTest::newRow("B's text lent at A's end") << "rnDirASButton"
                                                  << "teditDname2B"
                                                  << "../../escape" << slash;
        QTest::newRow("A's text lent at B's start") << "rnDirBEButton"
                                                    << "teditDname2A"
                                                    << "../../escape" << slash;
        QTest::newRow("A's text lent at B's end") << "rnDirBSButton"
                                                  << "teditDname2A"
                                                  << "../../escape" << slash;
        QTest::newRow("Apply of a path") << "renameDirB2Button"
                                         << "teditDname2B"
                                         << "x/y" << slash;
        QTest::newRow("Apply of dot dot") << "renameDirA2Button"
                                          << "teditDname2A"
                                          << ".."
                                          << "Rename(invalid name): \"..\" is not a file name.";
        QTest::newRow("a backslash") << "rnDirAEButton"
                                     << "teditDname2B"
                                     << "a\\b"
                                     << "Rename(invalid name): A file name cannot hold \"\\\".";
    }
    void typedNamesAreChecked()
    {
        QFETCH(QString, button);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        auto f = searched();
        QVERIFY(f);
        View* v = open(*f, 0);
        QVERIFY(v);
        const QMap<QString, QByteArray> before = TestSupport::filesBelow(tmp.path());
        auto* edit = v->findChild<QTextEdit*>(field);
        auto* push = v->findChild<QPushButton*>(button);
        QVERIFY(edit && push);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        push->click();
        QCOMPARE(v->refusals, QStringList{refusal});
        QCOMPARE(CmdMng::undoCount(), 0);
        QCOMPARE(TestSupport::filesBelow(tmp.path()), before);
        // a plain name typed there is lent as it stands
        v->refusals.clear();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, "plain");
        push->click();
        QCOMPARE(v->refusals, QStringList());
        QCOMPARE(CmdMng::undoCount(), 1);
    }

    // After a rename or a swap in a table sorted by A's name, the dialog still shows its pair,
    // at the row the sort moved it to; the next edit in the dialog acts on that pair.
    void fileViewFollowsItsPairInASortedTable_data()
    {
        QTest::addColumn<bool>("swap");
        QTest::newRow("rename") << false;
        QTest::newRow("swap") << true;
    }
    void fileViewFollowsItsPairInASortedTable()
    {
        QFETCH(bool, swap);
        auto f = searched();
        QVERIFY(f);
        QTableWidget* t = f->ui.table;
        t->setSortingEnabled(true);
        t->sortByColumn(FrmColumn::NameNA, Qt::AscendingOrder);
        View* v = open(*f, 0);
        QVERIFY(v);
        Node* a = f->mItemNode.value(t->item(0, FrmColumn::NameNA));
        Node* b = f->mItemNode.value(t->item(0, FrmColumn::NameNB));
        const QString pathA = v->strDpathA, pathB = v->strDpathB;
        if (swap) {
            v->ui.swapNameButton->click();
        } else {
            // a name that sorts after every other folder
            v->ui.teditDname2A->setFocus();
            v->ui.teditDname2A->selectAll();
            QTest::keyClicks(v->ui.teditDname2A, "~last");
            v->ui.renameDirA2Button->click();
        }
        QCOMPARE(CmdMng::undoCount(), 1);
        const int row = f->rowOfNodePair(a, b);
        QVERIFY(row > 0); // the sort moved the pair's row
        QCOMPARE(f->iIVRow, row);
        QCOMPARE(v->nodeList, (QList<void*>{a, b}));
        if (swap) {
            QCOMPARE(QFileInfo(v->strDpathA).fileName(), QFileInfo(pathB).fileName());
            QCOMPARE(QFileInfo(v->strDpathB).fileName(), QFileInfo(pathA).fileName());
        } else {
            QCOMPARE(v->strDpathA, QFileInfo(pathA).path() + "/~last");
            QCOMPARE(v->strDpathB, pathB);
        }
        // so an undo from the Edit menu brings the dialog back to the pair's old names
        QVERIFY(CmdMng::undo(1));
        QCOMPARE(v->nodeList, (QList<void*>{a, b}));
        QCOMPARE(v->strDpathA, pathA);
        QCOMPARE(v->strDpathB, pathB);
    }

    // Moving every file of A into B ends the pair: its row goes and the dialog is hidden, not
    // filled with the next pair. The undo brings the files and the row back.
    void moveThatEndsThePairHidesTheDialog()
    {
        auto f = searched();
        QVERIFY(f);
        View* v = open(*f, 0);
        QVERIFY(v && v->isVisible());
        Node* a = static_cast<Node*>(v->nodeList.value(0));
        Node* b = static_cast<Node*>(v->nodeList.value(1));
        const QString dirA = v->strDpathA;
        v->tableA->selectAll();
        v->ui.moveFileRight->click();
        QCOMPARE(CmdMng::undoCount(), 1);
        QVERIFY(TestSupport::filesBelow(dirA).isEmpty());
        QCOMPARE(f->rowOfNodePair(a, b), -1);
        QVERIFY(!v->isVisible());
        QVERIFY(CmdMng::undo(1));
        QCOMPARE(TestSupport::filesBelow(dirA).size(), 3);
        QVERIFY(f->rowOfNodePair(a, b) >= 0);
    }

    // The names the disk holds are the user's, whatever they hold: folders and a file named
    // with a "\" (as an archive made on Windows unpacks here) are deleted, renamed, exchanged,
    // moved and lent as they stand, and an unchanged Apply does nothing. Only typed text is
    // checked, with a box; an emptied field lends nothing but its "_". In the wanted paths
    // {A} and {B} stand for the two folders, {PA} and {PB} for their parents, {a}, {b} and
    // {pa} for the names.
    void namesOnDiskAreHandled_data()
    {
        QTest::addColumn<QString>("action"); // a button, or "delete" / "rename" of A's x\y.png
        QTest::addColumn<QString>("field");  // a name field emptied, then typed into; "" for none
        QTest::addColumn<QString>("typed");  // the typed text, or the new file name for "rename"
        QTest::addColumn<QString>("present");
        QTest::addColumn<QString>("gone");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("delete") << "delete" << "" << "" << "{PA}" << "{A}/x\\y.png" << "";
        QTest::newRow("rename") << "rename" << "" << "z.png" << "{A}/z.png" << "{A}/x\\y.png" << "";
        QTest::newRow("Apply unchanged") << "renameDirA2Button" << "" << "" << "{A}" << "" << "";
        QTest::newRow("swap") << "swapNameButton" << "" << "" << "{PA}/{b}" << "{A}" << "";
        QTest::newRow("move next to B") << "moveDirRight" << "" << "" << "{PB}/{a}" << "{A}" << "";
        QTest::newRow("parent name in front") << "addDirAEButton" << "" << "" << "{PA}/{pa}_{a}" << "{A}" << "";
        QTest::newRow("parent name as name") << "setDirAButton" << "" << "" << "{PA}/{pa}" << "{A}" << "";
        QTest::newRow("B's name at A's start") << "rnDirAEButton" << "" << "" << "{PA}/{b}_{a}" << "{A}" << "";
        QTest::newRow("B's name at A's end") << "rnDirASButton" << "" << "" << "{PA}/{a}_{b}" << "{A}" << "";
        QTest::newRow("A's name at B's start") << "rnDirBEButton" << "" << "" << "{PB}/{a}_{b}" << "{B}" << "";
        QTest::newRow("A's name at B's end") << "rnDirBSButton" << "" << "" << "{PB}/{b}_{a}" << "{B}" << "";
        QTest::newRow("emptied B lent at A's start")
            << "rnDirAEButton" << "teditDname2B" << "" << "{PA}/_{a}" << "{A}" << "";
        QTest::newRow("emptied B lent at A's end")
            << "rnDirASButton" << "teditDname2B" << "" << "{PA}/{a}_" << "{A}" << "";
        QTest::newRow("emptied A lent at B's start")
            << "rnDirBEButton" << "teditDname2A" << "" << "{PB}/_{b}" << "{B}" << "";
        QTest::newRow("emptied A lent at B's end")
            << "rnDirBSButton" << "teditDname2A" << "" << "{PB}/{b}_" << "{B}" << "";
        QTest::newRow("a typed backslash is refused")
            << "renameDirA2Button" << "teditDname2A" << "a\\b" << "{A}" << ""
            << "Rename(invalid name): A file name cannot hold \"\\\".";
        QTest::newRow("a typed emptied name is refused")
            << "renameDirA2Button" << "teditDname2A" << "" << "{A}" << ""
            << "Rename(invalid name): The name is empty.";
    }
    void namesOnDiskAreHandled()
    {
        QFETCH(QString, action);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, present);
        QFETCH(QString, gone);
        QFETCH(QString, refusal);
        QVERIFY(QDir(root).rename("photos", "pho\\tos"));
        const QStringList dirs{"pho\\tos/tr\\ip", "backup/trip\\copy", "backup/ol\\d"};
        QVERIFY(QDir(root).rename("pho\\tos/trip", dirs.at(0)));
        QVERIFY(QDir(root).rename("backup/trip_copy", dirs.at(1)));
        QVERIFY(QDir(root).rename("backup/old", dirs.at(2)));
        for (const QString& d : dirs)
            QVERIFY(QDir(root + "/" + d).rename("p1.png", "x\\y.png"));
        auto f = searched();
        QVERIFY(f);
        QCOMPARE(f->ui.table->rowCount(), 3);
        // a pair whose folders lie in different parents
        View* v = nullptr;
        for (int r = 0; r < 3 && !v; ++r) {
            View* w = open(*f, r);
            if (w && AuxFile::parentPath(w->strDpathA) != AuxFile::parentPath(w->strDpathB))
                v = w;
        }
        QVERIFY(v);
        const QString a = v->strDpathA, b = v->strDpathB;
        const QString pa = AuxFile::parentPath(a), pb = AuxFile::parentPath(b);
        auto expand = [&](QString t) {
            return t.replace("{A}", a)
                .replace("{B}", b)
                .replace("{PA}", pa)
                .replace("{PB}", pb)
                .replace("{pa}", AuxFile::fileName(pa))
                .replace("{a}", AuxFile::fileName(a))
                .replace("{b}", AuxFile::fileName(b));
        };
        QVERIFY(v->fnameListA.contains("x\\y.png"));
        const QMap<QString, QByteArray> before = TestSupport::filesBelow(tmp.path());
        const QMap<QString, QByteArray> tree = TestSupport::filesBelow(root);
        if (!field.isEmpty()) {
            auto* edit = v->findChild<QTextEdit*>(field);
            QVERIFY(edit);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, typed);
        }
        if (action == "delete" || action == "rename") {
            v->tableA->setCurrentCell(v->fnameListA.indexOf("x\\y.png"), DlgFileViewCore::COL_NAME);
            v->answers = QStringList{typed};
            (action == "delete" ? v->tableA->actDelete : v->tableA->actRename)->trigger();
        } else {
            auto* push = v->findChild<QPushButton*>(action);
            QVERIFY(push);
            push->click();
        }
        QCOMPARE(v->refusals, refusal.isEmpty() ? QStringList() : QStringList{refusal});
        QVERIFY2(QFileInfo::exists(expand(present)), qPrintable(expand(present)));
        if (!gone.isEmpty())
            QVERIFY2(!QFileInfo::exists(expand(gone)), qPrintable(expand(gone)));
        const bool changes = !gone.isEmpty();
        QCOMPARE(CmdMng::undoCount(), changes ? 1 : 0);
        if (!changes)
            QCOMPARE(TestSupport::filesBelow(tmp.path()), before);
        // every change goes back with its undo
        if (changes) {
            QVERIFY(CmdMng::undo(1));
            QCOMPARE(TestSupport::filesBelow(root), tree);
        }
    }

    // Members in a sub-folder of a group are named by their path inside it ("sub/p4.png"):
    // the file view deletes and renames them; a new name that leaves the folder is asked again.
    void subFolderMembersAreEdited()
    {
        for (const char* d : {"photos/trip", "backup/trip_copy"})
            QVERIFY(TestSupport::makeImage(QString("%1/%2/sub/p4.png").arg(root, d), 24, 24, 4));
        auto f = searched();
        QVERIFY(f);
        int r0 = -1;
        for (int r = 0; r < f->ui.table->rowCount() && r0 < 0; ++r) {
            View* v = open(*f, r);
            if (v && v->fnameListA.contains("sub/p4.png") && v->fnameListB.contains("sub/p4.png"))
                r0 = r;
        }
        QVERIFY(r0 >= 0);
        View* v = open(*f, r0);
        const QString dirA = v->strDpathA, dirB = v->strDpathB;
        const QByteArray content = TestSupport::filesBelow(dirA).value("sub/p4.png");
        QVERIFY(!content.isEmpty());
        // rename: a path out of the group is refused first, then a name inside its sub-folder
        v->tableA->setCurrentCell(v->fnameListA.indexOf("sub/p4.png"), DlgFileViewCore::COL_NAME);
        v->answers = QStringList{"../p4.png", "sub/p5.png"};
        v->tableA->actRename->trigger();
        QCOMPARE(CmdMng::undoCount(), 1);
        QCOMPARE(TestSupport::filesBelow(dirA).value("sub/p5.png"), content);
        QVERIFY(!QFileInfo::exists(dirA + "/sub/p4.png"));
        QVERIFY(!QFileInfo::exists(QFileInfo(dirA).path() + "/p4.png"));
        QVERIFY(v->fnameListA.contains("sub/p5.png"));
        // delete: into the dust box, and back with the undo
        v->tableB->setCurrentCell(v->fnameListB.indexOf("sub/p4.png"), DlgFileViewCore::COL_NAME);
        v->tableB->actDelete->trigger();
        QCOMPARE(CmdMng::undoCount(), 2);
        QVERIFY(!QFileInfo::exists(dirB + "/sub/p4.png"));
        QCOMPARE(TestSupport::filesBelow(dust + "/" + DustBox::runName()).size(), 1);
        QVERIFY(CmdMng::undo(1));
        QVERIFY(QFileInfo::exists(dirB + "/sub/p4.png"));
    }

    // "ReNumber ..." with the renumbering dialog's own names: a member of a sub-folder gets its
    // new number in that sub-folder, also one whose name holds "\\" (the disk's), and the undo
    // brings every old name back.
    void renumberKeepsSubFolderMembersInPlace_data()
    {
        QTest::addColumn<QString>("sub");
        QTest::newRow("plain sub-folder") << "sub";
        QTest::newRow("backslash in the sub-folder") << "s\\ub";
    }
    void renumberKeepsSubFolderMembersInPlace()
    {
        QFETCH(QString, sub);
        for (const char* d : {"photos/trip", "backup/trip_copy"})
            QVERIFY(TestSupport::makeImage(QString("%1/%2/%3/p4.png").arg(root, d, sub), 24, 24, 4));
        auto f = searched();
        QVERIFY(f);
        View* v = nullptr;
        for (int r = 0; r < f->ui.table->rowCount(); ++r) {
            v = open(*f, r);
            if (v && v->fnameListA.contains(sub + "/p4.png"))
                break;
            v = nullptr;
        }
        QVERIFY(v);
        const QString dir = v->strDpathA;
        const QMap<QString, QByteArray> before = TestSupport::filesBelow(dir);
        QCOMPARE(before.keys(), (QStringList{"p1.png", "p2.png", "p3.png", sub + "/p4.png"}));
        v->renumberEdit = [dir](QStringList& from, QStringList& to) {
            DlgFileRenameDetailBase dlg;
            dlg.setData(dir, &from, &to);
            dlg.startSpin->setValue(5);
        };
        v->tableA->actReNumber->trigger();
        const QMap<QString, QByteArray> after = TestSupport::filesBelow(dir);
        QCOMPARE(after.keys(), (QStringList{"p5.png", "p6.png", "p7.png", sub + "/p8.png"}));
        QCOMPARE(after.value(sub + "/p8.png"), before.value(sub + "/p4.png"));
        QCOMPARE(after.value("p5.png"), before.value("p1.png"));
        QCOMPARE(CmdMng::undoCount(), 1);
        QVERIFY(CmdMng::undo(1));
        QCOMPARE(TestSupport::filesBelow(dir), before);
    }

    void answersWalkToTheNextRow()
    {
        auto f = searched();
        QVERIFY(f);
        View* v = open(*f, 0);
        QVERIFY(v);
        Data* ds = f->data();
        Node* a = f->mItemNode.value(f->ui.table->item(0, FrmColumn::NameNA));
        Node* b = f->mItemNode.value(f->ui.table->item(0, FrmColumn::NameNB));
        const int level = ds->findEdge(a, b)->level;
        v->ui.btnEdgeLvUp->click();
        QCOMPARE(int(ds->findEdge(a, b)->level), level + 1);
        QVERIFY(ds->isModified());
        QCOMPARE(f->iIVRow, 1);
        QVERIFY(v->isVisible());
        v->ui.btnEdgeLvDown->click();
        QCOMPARE(f->iIVRow, 2);
        // Ignore on the last row: hidden, no row
        v->ui.btnIgnore->click();
        QCOMPARE(f->iIVRow, -1);
        QVERIFY(!v->isVisible());
        // Close hides and forgets the row
        open(*f, 1);
        v->ui.btnClose->click();
        QVERIFY(!v->isVisible());
        QCOMPARE(f->iIVRow, -1);
    }

    void walkStopsWhereTheMatchKindChanges()
    {
        auto f = searched();
        QVERIFY(f);
        ini()->setBool(IniKey::HIDE_FILE_VIEW_DIFF_SIM_VAL, true);
        // row 1 shows a match of another kind than row 0
        f->ui.table->item(1, FrmColumn::NameE)->setText("1:0..100");
        View* v = open(*f, 0);
        QVERIFY(v);
        v->ui.btnIgnore->click();
        QCOMPARE(f->iIVRow, -1);
        QVERIFY(!v->isVisible());
        ini()->setBool(IniKey::HIDE_FILE_VIEW_DIFF_SIM_VAL, false);
        open(*f, 0);
        v->ui.btnIgnore->click();
        QCOMPARE(f->iIVRow, 1);
    }

    void deleteNodeShowsTheNextPair()
    {
        auto f = searched();
        QVERIFY(f);
        View* v = open(*f, 0);
        QVERIFY(v);
        const QString gone = v->strDpathB;
        QTest::mousePress(static_cast<QWidget*>(v->deleteABButtonExt), Qt::RightButton);
        QVERIFY(!QFileInfo::exists(gone));
        QCOMPARE(CmdMng::undoCount(), 1);
        // one pair is left: the dialog shows it
        QCOMPARE(f->ui.table->rowCount(), 1);
        QVERIFY(v->isVisible() && v->isEnabled());
        QCOMPARE(f->iIVRow, 0);
        QVERIFY(v->strDpathA != gone && v->strDpathB != gone);
        QVERIFY(CmdMng::undo(1));
        QVERIFY(QFileInfo(gone).isDir());
    }

    void vanishedFolderIsDroppedOnOpen()
    {
        auto f = searched();
        QVERIFY(f);
        Node* a = f->mItemNode.value(f->ui.table->item(0, FrmColumn::NameNA));
        NodeBinGroup copy;
        f->dataSet.getNode(a, &copy);
        QVERIFY(QDir(copy.path).removeRecursively());
        f->ui.table->setCurrentCell(0, FrmColumn::NameE);
        f->slotDlgFileView();
        QVERIFY(!f->view() || !f->view()->isVisible());
        QVERIFY(!f->dataSet.findNode(copy.path, 1));
        QCOMPARE(CmdMng::undoCount(), 0);
    }

    // A group deleted elsewhere while the dialog shows it: the dialog is emptied, and a request
    // that still carries the old pointer is refused.
    void deletedNodeIsNeverUsed()
    {
        auto f = searched();
        QVERIFY(f);
        View* v = open(*f, 0);
        QVERIFY(v);
        void* stale = v->nodeList.value(0);
        const QString path = v->strDpathA;
        f->deleteNode(static_cast<Node*>(stale));
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!f->heldNode(stale));
        QVERIFY(!v->isEnabled());
        const int commands = CmdMng::undoCount();
        emit v->sig_renameNode(stale, path + "_x");
        emit v->sig_deleteFile(stale, "p1.png");
        emit v->sig_renameFileAll(stale, {"a.png", "b.png", "c.png"});
        emit v->sig_returnDeleteNode(stale);
        QCOMPARE(CmdMng::undoCount(), commands);
    }

    void deleteKeyTakesBothSidesOfARow()
    {
        auto f = searched();
        QVERIFY(f);
        QTableWidget* t = f->ui.table;
        t->clearSelection();
        t->setCurrentCell(0, FrmColumn::NameNA);
        t->item(0, FrmColumn::NameNA)->setSelected(true);
        t->item(0, FrmColumn::NameNB)->setSelected(true);
        f->slotDelete();
        QCOMPARE(CmdMng::undoCount(), 1); // one step for the row
        QCOMPARE(t->rowCount(), 0);
        QVERIFY(lastCopyAsked.isEmpty()); // the third folder keeps the pictures
    }

    // Select All and the delete key over more folders than the undo list holds commands, then
    // the two-sided delete of a row whose folders are the only copies: each asks once; Cancel
    // moves nothing; OK moves them all as one undo step, which one Undo brings back with every
    // file's bytes and time, and one Redo sends again.
    void folderDeletesAreOneStepAndAsk_data()
    {
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<int>("pairs");
        QTest::newRow("Select All, 12 pairs") << true << 12;
        QTest::newRow("a row, its both sides") << false << 1;
    }
    void folderDeletesAreOneStepAndAsk()
    {
        QFETCH(bool, selectAll);
        QFETCH(int, pairs);
        QVERIFY(QDir(root).removeRecursively());
        for (int i = 0; i < pairs; ++i) {
            for (const char* side : {"a", "b"}) {
                for (int k = 1; k <= 2; ++k)
                    QVERIFY(TestSupport::makeImage(QString("%1/%2/g%3/p%4.png").arg(root, side).arg(i).arg(k), 24, 24,
                                                   100 * i + k));
            }
        }
        const QMap<QString, QByteArray> before = TestSupport::filesBelow(root, QDir::Files);
        QMap<QString, QDateTime> times;
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            times.insert(it.key(), QFileInfo(root + "/" + it.key()).lastModified());
        auto f = searched();
        QVERIFY(f);
        QTableWidget* t = f->ui.table;
        QCOMPARE(t->rowCount(), pairs);
        const auto selectThem = [&] {
            t->clearSelection();
            if (selectAll) {
                f->slotSelectAll();
                return;
            }
            t->setCurrentCell(0, FrmColumn::NameNA);
            t->item(0, FrmColumn::NameNA)->setSelected(true);
            t->item(0, FrmColumn::NameNB)->setSelected(true);
        };
        // the two pictures of each pair, counted once though both folders go
        const QString text =
            QString("Delete|%1 pictures would lose their last copy. Delete all the same?").arg(2 * pairs);
        lastCopyAsked.clear();
        lastCopyOk = false;
        selectThem();
        f->slotDelete();
        QCOMPARE(lastCopyAsked, QStringList{text});
        QCOMPARE(TestSupport::filesBelow(root, QDir::Files), before);
        QCOMPARE(CmdMng::undoCount(), 0);

        lastCopyAsked.clear();
        lastCopyOk = true;
        selectThem();
        f->slotDelete();
        QCOMPARE(lastCopyAsked, QStringList{text});
        QVERIFY(TestSupport::filesBelow(root, QDir::Files).isEmpty());
        QCOMPARE(CmdMng::undoCount(), 1);
        QCOMPARE(t->rowCount(), 0);

        QVERIFY(CmdMng::undo(1));
        QCOMPARE(TestSupport::filesBelow(root, QDir::Files), before);
        for (auto it = times.cbegin(); it != times.cend(); ++it)
            QCOMPARE(QFileInfo(root + "/" + it.key()).lastModified(), it.value());
        QCOMPARE(t->rowCount(), pairs);
        QVERIFY(CmdMng::redo(1));
        QVERIFY(TestSupport::filesBelow(root, QDir::Files).isEmpty());
        QVERIFY(CmdMng::undo(1));
        QCOMPARE(TestSupport::filesBelow(root, QDir::Files), before);
        lastCopyOk = true;
    }

    // "Del A,B" of the file view when the other folders of the group have gone from the disk
    // meanwhile: asked first; Cancel moves nothing, OK moves folder A as one undo step.
    void fileViewDeleteOfTheLastCopyAsks_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("cancel") << false;
        QTest::newRow("OK") << true;
    }
    void fileViewDeleteOfTheLastCopyAsks()
    {
        QFETCH(bool, ok);
        auto f = searched();
        QVERIFY(f);
        View* v = open(*f, 0);
        QVERIFY(v);
        const QString a = v->strDpathA;
        for (const char* d : {"photos/trip", "backup/trip_copy", "backup/old"}) {
            const QString dir = root + "/" + d;
            if (dir != a)
                QVERIFY(QDir(dir).removeRecursively());
        }
        lastCopyAsked.clear();
        lastCopyOk = ok;
        v->ui.deleteDirAButton->click();
        QCOMPARE(lastCopyAsked, QStringList{"Delete|3 pictures would lose their last copy. Delete all the same?"});
        QCOMPARE(QFileInfo(a).isDir(), !ok);
        QCOMPARE(CmdMng::undoCount(), ok ? 1 : 0);
        lastCopyOk = true;
        if (ok) {
            QVERIFY(CmdMng::undo(1));
            QVERIFY(QFileInfo(a + "/p1.png").isFile());
        }
    }

    // On the folder page each picture of a doomed folder needs a match (the same digest) in a
    // partner of its own rows that stays on disk; whatever the row says, every picture without
    // one counts, and the folder's files that are not pictures are named. Files are
    // "folder/name" (an image of that seed, "=text" for other bytes); edit changes the disk after
    // the search.
    void folderPicturesNeedAMatch_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QStringList>("doomed");
        QTest::addColumn<QString>("text"); // empty: no question
        const QString ask = "Delete|%1 Delete all the same?";
        QTest::newRow("1:1:0 partner stays")
            << QStringList{"A/p1.png=1", "A/p2.png=2", "B/p1.png=1", "B/p2.png=2"} << "" << QStringList{"A"} << "";
        QTest::newRow("both folders of a 1:1:0 row, each picture once")
            << QStringList{"A/p1.png=1", "A/p2.png=2", "B/p1.png=1", "B/p2.png=2"} << "" << QStringList{"A", "B"}
            << ask.arg("2 pictures would lose their last copy.");
        QTest::newRow("subset row 0:1") << QStringList{"photos/p1.png=1", "photos/p2.png=2", "photos/p3.png=3",
                                                       "photos/p4.png=4", "exact/p1.png=1"}
                                        << "" << QStringList{"photos"}
                                        << ask.arg("3 pictures would lose their last copy.");
        QTest::newRow("partner lacks a picture 0:0")
            << QStringList{"A/p1.png=1", "A/p2.png=2", "A/p3.png=3", "B/p1.png=1", "B/p2.png=2", "B/q9.png=9"} << ""
            << QStringList{"A"} << ask.arg("1 picture would lose its last copy.");
        QTest::newRow("files that are not pictures")
            << QStringList{"A/p1.png=1",        "A/p2.png=2", "A/clip.mp4=movie",
                           "A/notes.txt=notes", "B/p1.png=1", "B/p2.png=2"}
            << "" << QStringList{"A"} << ask.arg("2 files that are not pictures would lose their last copy.");
        QTest::newRow("a picture and a file that is not one")
            << QStringList{"A/p1.png=1", "A/p2.png=2", "A/p3.png=3", "A/sub/notes.txt=notes",
                           "B/p1.png=1", "B/p2.png=2"}
            << "" << QStringList{"A"}
            << ask.arg("1 picture and 1 other file that is not a picture would lose their last copy.");
        QTest::newRow("partner now a link to the doomed folder")
            << QStringList{"A/p1.png=1", "A/p2.png=2", "B/p1.png=1", "B/p2.png=2"} << "B links to A" << QStringList{"A"}
            << ask.arg("2 pictures would lose their last copy.");
        QTest::newRow("partner gone") << QStringList{"A/p1.png=1", "A/p2.png=2", "B/p1.png=1", "B/p2.png=2"} << "B gone"
                                      << QStringList{"A"} << ask.arg("2 pictures would lose their last copy.");
        // another name of a doomed picture is no copy of it, picture by picture; a second name
        // of a file that stays is one
        const QStringList pair{"A/p1.png=1", "A/p2.png=2", "B/p1.png=1", "B/p2.png=2"};
        QTest::newRow("partner's pictures hard links to the doomed ones")
            << pair << "B/* hard to A" << QStringList{"A"} << ask.arg("2 pictures would lose their last copy.");
        QTest::newRow("one partner picture a hard link to a doomed one")
            << pair << "B/p1.png hard to A" << QStringList{"A"} << ask.arg("1 picture would lose its last copy.");
        QTest::newRow("partner's pictures links to the doomed ones")
            << pair << "B/* soft to A" << QStringList{"A"} << ask.arg("2 pictures would lose their last copy.");
        QTest::newRow("partner's pictures hard links to files outside that stay")
            << pair << "B/* hard to outside" << QStringList{"A"} << "";
    }
    void folderPicturesNeedAMatch()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, edit);
        QFETCH(QStringList, doomed);
        QFETCH(QString, text);
        QVERIFY(QDir(root).removeRecursively());
        for (const QString& file : files) {
            const QString path = root + "/" + file.section('=', 0, 0);
            const QString what = file.section('=', 1);
            bool seed = false;
            const int n = what.toInt(&seed);
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QVERIFY(seed ? TestSupport::makeImage(path, 24, 24, n) : TestSupport::writeFile(path, what.toUtf8()));
        }
        auto f = searched();
        QVERIFY(f);
        QVERIFY(f->ui.table->rowCount() > 0);
        if (edit == "B links to A") {
            QVERIFY(QDir(root + "/B").removeRecursively());
            QVERIFY(QFile::link(root + "/A", root + "/B"));
        } else if (edit == "B gone") {
            QVERIFY(QDir(root + "/B").removeRecursively());
        } else if (!edit.isEmpty()) {
            // "<folder>/<name or *> <hard or soft> to <folder>": the pictures named become hard
            // links or links to the pictures of that name in the other folder ("outside": fresh
            // copies of their own out of the searched tree)
            const QRegularExpressionMatch m = QRegularExpression("^(\\w+)/(\\S+) (hard|soft) to (\\w+)$").match(edit);
            QVERIFY2(m.hasMatch(), qPrintable(edit));
            const QString dir = root + "/" + m.captured(1);
            const QStringList names =
                m.captured(2) == "*" ? QDir(dir).entryList(QDir::Files, QDir::Name) : QStringList{m.captured(2)};
            const QString to = m.captured(4) == "outside" ? root + "/../outside" : root + "/" + m.captured(4);
            QVERIFY(QDir().mkpath(to));
            for (const QString& name : names) {
                const QString from = dir + "/" + name;
                const QString target = to + "/" + name;
                if (m.captured(4) == "outside")
                    QVERIFY(QFile::copy(from, target));
                QVERIFY(QFile::remove(from));
                if (m.captured(3) == "hard")
                    QCOMPARE(::link(QFile::encodeName(target).constData(), QFile::encodeName(from).constData()), 0);
                else
                    QVERIFY(QFile::link(target, from));
            }
        }
        const QMap<QString, QByteArray> before = TestSupport::filesBelow(root, QDir::Files);
        QTableWidget* t = f->ui.table;
        t->clearSelection();
        for (const QString& d : doomed) {
            Node* node = f->data()->findNode(root + "/" + d, 1);
            QVERIFY(node);
            f->itemsOfNode(node).first()->setSelected(true);
        }
        lastCopyAsked.clear();
        lastCopyOk = false;
        f->slotDelete();
        lastCopyOk = true;
        QCOMPARE(lastCopyAsked, text.isEmpty() ? QStringList() : QStringList{text});
        if (!text.isEmpty())
            QCOMPARE(TestSupport::filesBelow(root, QDir::Files), before); // cancelled: nothing moved
        for (const QString& d : doomed)                                   // no question: the delete went on
            QVERIFY2(QFileInfo::exists(root + "/" + d) == !text.isEmpty(), qPrintable(f->boxes.join('\n')));
    }

    // A picture deleted in the file view from one folder keeps its copy in the other; deleted
    // then from the other too, it would be the last one: asked first, and Cancel keeps it.
    void fileViewFileDeleteOfTheLastCopyAsks()
    {
        QVERIFY(QDir(root + "/backup/old").removeRecursively());
        auto f = searched();
        QVERIFY(f);
        QCOMPARE(f->ui.table->rowCount(), 1);
        View* v = open(*f, 0);
        QVERIFY(v);
        void* a = v->nodeList.value(0);
        void* b = v->nodeList.value(1);
        const QString fileA = v->strDpathA + "/p1.png";
        const QString fileB = v->strDpathB + "/p1.png";
        lastCopyAsked.clear();
        lastCopyOk = false;
        emit v->sig_deleteFile(a, "p1.png");
        QVERIFY(lastCopyAsked.isEmpty()); // B holds p1.png
        QVERIFY(!QFileInfo::exists(fileA));
        QCOMPARE(CmdMng::undoCount(), 1);

        emit v->sig_deleteFile(b, "p1.png");
        QCOMPARE(lastCopyAsked, QStringList{"Delete|1 picture would lose its last copy. Delete all the same?"});
        QVERIFY(QFileInfo(fileB).isFile());
        QCOMPARE(CmdMng::undoCount(), 1);

        // another picture still has its copy in A: no question
        lastCopyAsked.clear();
        emit v->sig_deleteFile(b, "p2.png");
        QVERIFY(lastCopyAsked.isEmpty());
        QVERIFY(!QFileInfo::exists(v->strDpathB + "/p2.png"));
        lastCopyOk = true;
    }

    void featureFramesHaveTheirDialog()
    {
        FrmAvgHashGroupResultBase f(6);
        QVERIFY(f.actDlgFileView->isEnabled());
        // an empty table opens nothing
        f.slotDlgFileView();
        QVERIFY(!f.dlgFileView);
    }
};

QTEST_MAIN(TestFrmGroupFileView)
#include "TestFrmGroupFileView.moc"
