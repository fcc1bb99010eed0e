// The Japanese catalogue as the program installs it at start-up: every text that the main
// window, its pages and the dialogs show is translated, and the texts the documentation gives
// in Japanese read exactly so.
#include "core/IniMng.h"
#include "core/ModeMng.h"
#include "core/StartUp.h"
#include "gui/dialogs/DlgDirEdit.h"
#include "gui/dialogs/DlgGroupSelect.h"
#include "gui/dialogs/DlgImageList.h"
#include "gui/dialogs/DlgImageViewer.h"
#include "gui/dialogs/DlgQuery.h"
#include "gui/fileview/DFVTableWidget.h"
#include "gui/fileview/DlgFileRenameDetailBase.h"
#include "gui/fileview/DlgFileViewAvgHash.h"
#include "gui/fileview/DlgFileViewBin2.h"
#include "gui/fileview/DlgFileViewOpenCV2.h"
#include "gui/frames/FrmFileResult.h"
#include "gui/frames/FrmGroupResult.h"
#include "gui/mainwindow/MWRuvoBase.h"
#include "gui/undo/CmdFileModes.h"
#include "gui/undo/CmdGroupModes.h"
#include "gui/undo/CmdMng.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <QTreeWidget>
#include <QXmlStreamReader>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Every text a user can read on root and its children, each with where it was found, in the
// order of the object tree (the same for two builds of the same widget).
QStringList shownTexts(QWidget* root)
{
    QStringList out;
    auto add = [&out](const QObject* o, const char* what, const QString& text) {
        if (!text.isEmpty())
            out << QStringLiteral("%1 %2 %3\t%4")
                       .arg(QLatin1String(o->metaObject()->className()), o->objectName(), QLatin1String(what), text);
    };
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (w->isWindow())
            add(w, "title", w->windowTitle());
        add(w, "tip", w->toolTip());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            // the standard buttons of a button box are named by Qt's own catalogue, which
            // start-up loads for the system's locale
            if (!qobject_cast<QDialogButtonBox*>(b->parentWidget()))
                add(b, "text", b->text());
        } else if (auto* l = qobject_cast<QLabel*>(w))
            add(l, "text", l->text());
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            add(g, "title", g->title());
        else if (auto* m = qobject_cast<QMenu*>(w))
            add(m, "title", m->title());
        else if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                add(c, "item", c->itemText(i));
        else if (auto* t = qobject_cast<QTableWidget*>(w))
            for (int i = 0; i < t->columnCount(); ++i)
                add(t, "header", t->horizontalHeaderItem(i) ? t->horizontalHeaderItem(i)->text() : QString());
        else if (auto* t = qobject_cast<QTreeWidget*>(w))
            for (int i = 0; i < t->columnCount(); ++i)
                add(t, "header", t->headerItem()->text(i));
    }
    for (const QAction* a : root->findChildren<QAction*>()) {
        if (a->isSeparator())
            continue;
        add(a, "text", a->text());
        add(a, "statusTip", a->statusTip());
    }
    return out;
}

// English words in a text that is not Japanese already: a text like that must change when
// the Japanese catalogue is installed. Mode names of the settings ("ファイル - FAST"),
// numbers, sizes ("128 x 128") and signs ("<->") read the same in both languages, and so do
// the program's name, the name of the XOR difference image and the renumbering preview's
// "From" and "To" headers, which are never translated.
bool readsAsEnglish(const QString& text)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    static const QRegularExpression cjk(QStringLiteral("[\\x{3040}-\\x{30ff}\\x{4e00}-\\x{9fff}]"));
    static const QRegularExpression kept(QStringLiteral("^(Ruvo|Xor( x\\d)?|From|To)$"));
    return text.contains(word) && !text.contains(cjk) && !text.contains(kept);
}

QDialog* dialog(const QString& which)
{
    if (which == "DlgImageViewer")
        return new DlgImageViewer;
    if (which == "DlgImageList")
        return new DlgImageList;
    if (which == "DlgDirEdit")
        return new DlgDirEdit;
    if (which == "DlgQuery")
        return new DlgQuery;
    if (which == "DlgGroupSelect")
        return new DlgGroupSelect;
    if (which == "DlgFileViewBin2")
        return new DlgFileViewBin2;
    if (which == "DlgFileViewAvgHash")
        return new DlgFileViewAvgHash;
    if (which == "DlgFileViewOpenCV2")
        return new DlgFileViewOpenCV2;
    if (which == "DlgFileRenameDetailBase")
        return new DlgFileRenameDetailBase;
    return nullptr;
}

} // namespace

class TestJapaneseTexts : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;

    // The settings are the defaults (LANG "ja" among them) but for the program's folder and
    // the folder categoriser's page; lang "en" stands for an ini that asks for English.
    // Returns the catalogue start-up installed.
    QString startIn(const QString& lang)
    {
        for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        CmdMng::shutdown();
        ModeMng::release();
        IniMng::release();
        IniMng::instance()->setString(IniKey::BIN_DIR, tmp.path());
        IniMng::instance()->setString(IniKey::DUST_PATH, tmp.filePath("dust"));
        IniMng::instance()->setString(IniKey::CACHE_MEM_PATH, tmp.filePath("cache"));
        IniMng::instance()->setBool(IniKey::FRM_RE_DIRE, true);
        if (!lang.isEmpty())
            IniMng::instance()->setString(IniKey::LANG, lang);
        return StartUp::installTranslators(QCoreApplication::instance());
    }

    std::function<QWidget*()> maker(const QString& which)
    {
        if (which == "main window")
            return []() -> QWidget* { return new MWRuvoBase; };
        return [which]() -> QWidget* { return dialog(which); };
    }

private slots:
    void cleanup()
    {
        startIn("en");
        CmdMng::shutdown();
        IniMng::release();
    }

    void defaultSettingsInstallTheJapaneseCatalogue()
    {
        QCOMPARE(startIn(QString()), QStringLiteral(":/ruvo_ja.qm"));
        QCOMPARE(startIn("en"), QStringLiteral(":/ruvo_en.qm"));
    }

    // Built once in English and once in Japanese, a widget shows the same texts in the same
    // places, and each text in English words has become another. A text that bypasses the
    // catalogue, or one the catalogue lacks, stays English and fails here.
    void everyShownTextIsTranslated_data()
    {
        QTest::addColumn<QString>("which");
        // the window holds the menus, tool bars and status bar, and every mode's page with
        // its context menu (the file and group pages and the folder categoriser)
        QTest::newRow("main window") << "main window";
        QTest::newRow("image viewer") << "DlgImageViewer";
        QTest::newRow("image list") << "DlgImageList";
        QTest::newRow("folder-name editor") << "DlgDirEdit";
        QTest::newRow("query images") << "DlgQuery";
        QTest::newRow("group chooser") << "DlgGroupSelect";
        QTest::newRow("MD5 file view") << "DlgFileViewBin2";
        QTest::newRow("AvgHash file view") << "DlgFileViewAvgHash";
        QTest::newRow("keypoint file view") << "DlgFileViewOpenCV2";
        QTest::newRow("renumbering") << "DlgFileRenameDetailBase";
    }
    void everyShownTextIsTranslated()
    {
        QFETCH(QString, which);
        startIn("en");
        std::unique_ptr<QWidget> en(maker(which)());
        QVERIFY(en);
        const QStringList english = shownTexts(en.get());
        en.reset();

        QCOMPARE(startIn(QString()), QStringLiteral(":/ruvo_ja.qm"));
        std::unique_ptr<QWidget> ja(maker(which)());
        const QStringList japanese = shownTexts(ja.get());

        QCOMPARE(japanese.size(), english.size());
        QStringList untranslated;
        for (int i = 0; i < english.size(); ++i) {
            const QString place = english.at(i).section('\t', 0, 0);
            QCOMPARE(japanese.at(i).section('\t', 0, 0), place);
            const QString text = english.at(i).section('\t', 1);
            if (readsAsEnglish(text) && japanese.at(i).section('\t', 1) == text)
                untranslated << english.at(i);
        }
        QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join('\n')));
    }

    // Buttons whose words the documentation gives in Japanese (for the file viewer's buttons
    // of the same names, which the viewer and the folder-name editor share).
    void documentedJapaneseTexts_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("text");
        QTest::newRow("viewer LvUp") << "DlgImageViewer"
                                     << "btnEdgeLvUp"
                                     << "類似レベル+1";
        QTest::newRow("viewer LvDown") << "DlgImageViewer"
                                       << "btnEdgeLvDown"
                                       << "類似レベル-1";
        QTest::newRow("viewer Ignore") << "DlgImageViewer"
                                       << "btnIgnore"
                                       << "スキップ";
        QTest::newRow("viewer Del A,B") << "DlgImageViewer"
                                        << "btnDeleteAB"
                                        << "削除LR";
        QTest::newRow("file view LvUp") << "DlgFileViewBin2"
                                        << "btnEdgeLvUp"
                                        << "類似レベル+1";
        QTest::newRow("file view Apply") << "DlgFileViewAvgHash"
                                         << "renameDirA2Button"
                                         << "適用";
        QTest::newRow("folder-name editor Apply") << "DlgDirEdit"
                                                  << "btnRename"
                                                  << "適用";
        QTest::newRow("folder-name editor Close") << "DlgDirEdit"
                                                  << "btnClose"
                                                  << "閉じる";
    }
    void documentedJapaneseTexts()
    {
        QFETCH(QString, which);
        QFETCH(QString, objectName);
        QFETCH(QString, text);
        startIn(QString());
        std::unique_ptr<QWidget> w(maker(which)());
        auto* b = w->findChild<QAbstractButton*>(objectName);
        QVERIFY2(b, qPrintable(objectName));
        QCOMPARE(b->text(), text);
    }

    // The three file views share their texts: the table menus and the column headers read as
    // documented in each of them, the base's texts reaching every mode's own classes.
    void fileViewsShareTheirTexts_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("MD5") << "DlgFileViewBin2";
        QTest::newRow("AvgHash") << "DlgFileViewAvgHash";
        QTest::newRow("keypoint") << "DlgFileViewOpenCV2";
    }
    void fileViewsShareTheirTexts()
    {
        QFETCH(QString, which);
        startIn(QString());
        std::unique_ptr<QWidget> w(maker(which)());
        auto* view = qobject_cast<DlgFileViewCore*>(w.get());
        QVERIFY(view);
        QCOMPARE(view->windowTitle(), QStringLiteral("ファイルビューア"));
        for (DFVTableWidget* table : {view->tableA, view->tableB}) {
            QCOMPARE(table->actView->text(), QStringLiteral("表示"));
            QCOMPARE(table->actRename->text(), QStringLiteral("改名 ..."));
            QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("サムネイル"));
            QCOMPARE(table->horizontalHeaderItem(5)->text(), QStringLiteral("対応ファイル名"));
        }
    }

    void pagesContextMenusInJapanese()
    {
        startIn(QString());
        std::unique_ptr<MWRuvoBase> w(new MWRuvoBase);
        FrmFileResult* file = nullptr;
        FrmGroupResult* group = nullptr;
        for (Frm* f : w->frames()) {
            if (!file)
                file = qobject_cast<FrmFileResult*>(f);
            if (!group)
                group = qobject_cast<FrmGroupResult*>(f);
        }
        QVERIFY(file && group);
        auto texts = [](QWidget* page) {
            QStringList t;
            for (QMenu* m : page->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
                for (QAction* a : m->actions())
                    t << a->text();
            return t;
        };
        QVERIFY2(texts(file).contains("画像ビューア"), qPrintable(texts(file).join(", ")));
        QVERIFY2(texts(file).contains("ノード改名"), qPrintable(texts(file).join(", ")));
        QVERIFY2(texts(group).contains("ファイルビューア"), qPrintable(texts(group).join(", ")));
        QVERIFY2(texts(group).contains("ZIP圧縮/展開 ..."), qPrintable(texts(group).join(", ")));
    }

    // Every entry of the catalogue's source is translated and keeps what the program fills in
    // or the user types: each %n of the English, its line breaks, and its accelerator letter
    // (written "(&F)" behind a Japanese word).
    void catalogueEntriesKeepPlaceholdersAndAccelerators()
    {
        QFile ts(QStringLiteral(RUVO_JA_TS));
        QVERIFY(ts.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&ts);
        QString context, source, translation;
        bool finished = true;
        int entries = 0;
        QStringList faults;
        static const QRegularExpression placeholder(QStringLiteral("%\\d"));
        static const QRegularExpression accelerator(QStringLiteral("&([A-Za-z])"));
        auto placeholders = [](const QString& t) {
            QStringList found;
            for (auto it = placeholder.globalMatch(t); it.hasNext();)
                found << it.next().captured();
            found.sort();
            return found;
        };
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("name"))
                context = xml.readElementText();
            else if (xml.isStartElement() && xml.name() == QLatin1String("source"))
                source = xml.readElementText();
            else if (xml.isStartElement() && xml.name() == QLatin1String("translation")) {
                finished = xml.attributes().value(QLatin1String("type")).isEmpty();
                translation = xml.readElementText();
            } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
                ++entries;
                const QString where = context + QStringLiteral(": ") + source;
                if (!finished || translation.isEmpty())
                    faults << where + QStringLiteral(" (not translated)");
                if (placeholders(translation) != placeholders(source))
                    faults << where + QStringLiteral(" (placeholders)");
                if (translation.count('\n') != source.count('\n'))
                    faults << where + QStringLiteral(" (line breaks)");
                const QRegularExpressionMatch acc = accelerator.match(source);
                if (acc.hasMatch() && !translation.contains(QStringLiteral("(&%1)").arg(acc.captured(1).toUpper())))
                    faults << where + QStringLiteral(" (accelerator)");
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // the window alone shows several hundred texts
        QVERIFY2(entries > 500, qPrintable(QString::number(entries)));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // The status texts of the load and save workers, each under its worker's class name (the
    // readers of every mode and data-file version share one piece of code that looks them up
    // under the running reader's name).
    void workerStatusTexts_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("text");
        QTest::newRow("current reader") << "ThreadDataLoad"
                                        << "%1 load end"
                                        << "%1 読み込み終了";
        QTest::newRow("5_0 reader") << "ThreadDataLoad_5_0"
                                    << "ERR UnSupport Format %1"
                                    << "エラー 未対応の形式です %1";
        QTest::newRow("old Bin file reader") << "ThreadBinFileLoad"
                                             << "ERR Failed Open File %1"
                                             << "エラー ファイルを開けません %1";
        QTest::newRow("old AvgHash group reader") << "ThreadAvgHashGroupLoad"
                                                  << "%1 load abort"
                                                  << "%1 読み込み中止";
        QTest::newRow("data file writer") << "ThreadDataSave"
                                          << "%1 save end"
                                          << "%1 保存終了";
        QTest::newRow("csv writer") << "ThreadDataSaveCSV"
                                    << "ERR Failed Write File %1"
                                    << "エラー ファイルに書き込めません %1";
    }
    void workerStatusTexts()
    {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, text);
        startIn(QString());
        QCOMPARE(QCoreApplication::translate(context.toLatin1().constData(), source.toLatin1().constData()), text);
    }

    void undoCommandTexts_data()
    {
        // the command is named here and made in the test, once the catalogue is installed
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("text");
        QTest::newRow("file delete") << "BF"
                                     << "ファイル削除 /p/a.jpg";
        QTest::newRow("file rename") << "CF"
                                     << "ファイル改名 /p/b.jpg";
        QTest::newRow("folder swap") << "BGswap"
                                     << "フォルダ名交換 /p/x, /p/y";
        QTest::newRow("file list rename") << "OpenCVGlist"
                                          << "ファイルリスト改名(a.jpg,b.jpg > 1.jpg,2.jpg)";
        QTest::newRow("file move") << "AvgHashmove"
                                   << "ファイル移動 a.jpg,b.jpg";
        QTest::newRow("file rename in a folder") << "BGrename"
                                                 << "ファイル改名(a.jpg > c.jpg)";
    }
    void undoCommandTexts()
    {
        QFETCH(QString, shown);
        QFETCH(QString, text);
        startIn(QString());
        std::unique_ptr<CmdBase> cmd;
        if (shown == "BF")
            cmd.reset(new CmdBFNodeDelete("/p/a.jpg", 0, 0));
        else if (shown == "CF")
            cmd.reset(new CmdAvgHashFileNodeRename("/p/a.jpg", "/p/b.jpg", 0));
        else if (shown == "BGswap")
            cmd.reset(new CmdBGDirSwap("/p/x", "/p/y", 0));
        else if (shown == "OpenCVGlist")
            cmd.reset(new CmdOpenCVGFileListRename("/p", {"a.jpg", "b.jpg"}, {"1.jpg", "2.jpg"}, 0));
        else if (shown == "AvgHashmove")
            cmd.reset(new CmdAvgHashGroupFileMoveBetweenDir("/p", "/q", {"a.jpg", "b.jpg"}, 0));
        else if (shown == "BGrename")
            cmd.reset(new CmdBGFileRename("/p", "a.jpg", "c.jpg", 0));
        QVERIFY(cmd);
        QCOMPARE(cmd->text(), text);
    }
};

QTEST_MAIN(TestJapaneseTexts)
#include "TestJapaneseTexts.moc"
