// The check before the first delete after a load, and how the window answers meanwhile. A
// temporary folder gets `pairs` pairs of small files (the two files of a pair hold the same
// bytes, in folders of 1000); a Bin file data set of them (one row per pair) is saved to a data
// file and loaded into a Bin file frame (offscreen, row cap off) as the main window loads one,
// so that no node has a stamp. Then every row is selected (Select All) and deleted as the
// delete key does: the check computes every digest again in its worker, and the question that
// follows (every picture would lose its last copy) is answered Cancel, so that nothing moves.
// The same delete right after it finds every stamp fresh: its worker only compares them.
//
// A 10 ms timer ticks on the window's thread all the while; the bench prints the longest gap
// between its ticks (the window answers within 0.1 s while it stays below 100 ms) in each
// stretch: from the key to the check's progress box, while the box shows, and from the box's
// end to the question. It also prints the wall time of each stretch and the calls that asked
// the system about the nodes' files (StatTap) in the load, the view's fill and each delete.
//
//   bench_loadcheck [pairs, default 100000]

#include "StatTap.h"

#include "core/AuxEnum.h"
#include "core/DustBox.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/Data.h"
#include "data/ThreadDataSave.h"
#include "gui/frames/FrmFactory.h"
#include "gui/frames/FrmFileResult.h"
#include "gui/undo/CmdMng.h"
#include "modes/DataBinFile.h"
#include "support/ThreadRun.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// What the window showed at a tick of the timer.
enum class Shown
{
    Nothing,
    Check,   // the check's progress box
    Count,   // the progress box of the last-copy count that follows it (a large delete)
    Question // a message box (answered Cancel at once)
};

struct Tick
{
    qint64 ns;
    Shown shown;
};

// One delete driven as the delete key drives it, with the ticks of a 10 ms timer meanwhile.
struct DeleteRun
{
    std::vector<Tick> ticks;
    QStringList questions;
    long long statCalls = 0;
    bool checkShown = false;

    void drive(FrmFileResult* f)
    {
        QElapsedTimer clock;
        QPointer<QProgressDialog> check;
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            Shown shown = Shown::Nothing;
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* progress = qobject_cast<QProgressDialog*>(modal)) {
                // the first box is the check's; once it has gone, a box is the count's
                if (!checkShown)
                    check = progress;
                shown = progress == check ? Shown::Check : Shown::Count;
                checkShown = true;
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                shown = Shown::Question;
                questions << box->text();
                if (QAbstractButton* cancel = box->button(QMessageBox::Cancel))
                    cancel->click();
                else
                    box->reject();
            }
            ticks.push_back(Tick{clock.nsecsElapsed(), shown});
        });
        StatTap::reset();
        StatTap::setMode(StatTap::Mode::Count);
        clock.start();
        ticks.push_back(Tick{0, Shown::Nothing});
        timer.start();
        f->slotDelete();
        ticks.push_back(Tick{clock.nsecsElapsed(), Shown::Nothing});
        timer.stop();
        StatTap::setMode(StatTap::Mode::Off);
        statCalls = StatTap::calls();
    }

    // The stretches: [0, first check tick], (first, last check tick], (last check tick, first
    // question tick or the end]; with a count's box the last of these is cut at its first and
    // its last tick. Without a check the first stretch runs to the question.
    void report(const char* title) const
    {
        int first = -1, last = -1, countFirst = -1, countLast = -1, question = -1;
        for (int i = 0; i < int(ticks.size()); ++i) {
            if (ticks[i].shown == Shown::Check) {
                if (first < 0)
                    first = i;
                last = i;
            } else if (ticks[i].shown == Shown::Count) {
                if (countFirst < 0)
                    countFirst = i;
                countLast = i;
            } else if (ticks[i].shown == Shown::Question && question < 0) {
                question = i;
            }
        }
        const int end = question >= 0 ? question : int(ticks.size()) - 1;
        std::printf("%s: %lld calls for the nodes' files, %s\n", title, statCalls,
                    questions.isEmpty() ? "no question"
                                        : qPrintable(QStringLiteral("asked \"%1\"").arg(questions.first())));
        const auto stretch = [&](const char* name, int from, int to) {
            qint64 gap = 0;
            for (int i = from + 1; i <= to; ++i)
                gap = std::max(gap, ticks[i].ns - ticks[i - 1].ns);
            std::printf("  %-28s %9.1f ms wall, longest gap %7.1f ms\n", name,
                        double(ticks[to].ns - ticks[from].ns) / 1e6, double(gap) / 1e6);
        };
        if (first < 0) {
            stretch("key to question (no check)", 0, end);
        } else {
            stretch("key to the check's box", 0, first);
            stretch("while the box shows", first, last);
            if (countFirst > last) {
                stretch("box's end to the count's box", last, countFirst);
                stretch("while the count's box shows", countFirst, countLast);
                stretch("count's end to the question", countLast, end);
            } else {
                stretch("box's end to the question", last, end);
            }
            stretch("key to question, in all", 0, end);
        }
        if (question >= 0)
            stretch("after the question", end, int(ticks.size()) - 1);
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int pairs = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    QTemporaryDir tmp;
    IniMng* ini = IniMng::instance();
    ini->setString(IniKey::BIN_DIR, tmp.path());
    ini->setString(IniKey::CACHE_MEM_PATH, tmp.filePath(QStringLiteral("cache")));
    ini->setString(IniKey::LANG, QStringLiteral("en"));
    ini->setInt(IniKey::VIEW_LIMIT_EDGE, 0);
    ini->setInt(IniKey::VIEW_NODE_NAME, 2);
    ini->setInt(IniKey::COMP_TYPE, 1);
    ini->setInt(IniKey::NE_MAX, 0);
    ini->setBool(IniKey::TABLE_SORT, true);
    ini->setBool(IniKey::LOAD_SAFE, false);
    const QString box = tmp.filePath(QStringLiteral("dust"));
    QDir().mkpath(box);
    ini->setString(IniKey::DUST_PATH, box);

    const QString root = tmp.filePath(QStringLiteral("photos"));
    QElapsedTimer timer;
    timer.start();
    const QString dataFile = tmp.filePath(QStringLiteral("pairs.bf.ruvo"));
    {
        DataBinFile data;
        data.setDirBase(root);
        for (int i = 0; i < pairs; ++i) {
            const QString folder = root + QStringLiteral("/%1").arg(i / 1000);
            if (i % 1000 == 0)
                QDir().mkpath(folder);
            const QByteArray bytes = QByteArray::number(i).rightJustified(12, '0');
            Node* ends[2];
            for (int k = 0; k < 2; ++k) {
                const QString path = folder + (k == 0 ? QStringLiteral("/a%1.jpg") : QStringLiteral("/b%1.jpg")).arg(i);
                QFile file(path);
                if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
                    std::fprintf(stderr, "cannot write the fixture\n");
                    return 1;
                }
                file.close();
                ends[k] = newNodeForMode(data.modeNumber());
                ends[k]->nid = data.newNID();
                ends[k]->path = path;
                data.computeFeature(ends[k]);
                data.addNode(ends[k], 1);
            }
            data.newEdge(ends[0], ends[1], false);
        }
        ThreadDataSave save(&data, dataFile, true);
        const QStringList end = TestSupport::runDataFileThread(save);
        if (!save.succeeded()) {
            std::fprintf(stderr, "the save failed: %s\n", qPrintable(end.join(QStringLiteral("; "))));
            return 1;
        }
    }
    std::printf("bench_loadcheck: %d pairs of files made and saved to a data file in %.1f s\n", pairs,
                double(timer.elapsed()) / 1000.0);

    StatTap::setFolder(QFile::encodeName(root).constData());
    std::unique_ptr<Frm> frm(FrmFactory::creator(MatchMode::BIN_FILE)(0, nullptr, nullptr));
    auto* f = static_cast<FrmFileResult*>(frm.get());
    f->resize(800, 600);
    f->show();
    QCoreApplication::processEvents();
    // as the main window loads a file: into the frame's data set, then the view
    StatTap::reset();
    StatTap::setMode(StatTap::Mode::Count);
    timer.restart();
    if (!f->slotLoadAdd(dataFile)) {
        std::fprintf(stderr, "the load failed\n");
        return 1;
    }
    const qint64 loadMs = timer.restart();
    const long long loadCalls = StatTap::calls();
    StatTap::reset();
    f->slotReView();
    QCoreApplication::processEvents();
    const qint64 viewMs = timer.elapsed();
    StatTap::setMode(StatTap::Mode::Off);
    const long long viewCalls = StatTap::calls();
    QTableWidget* t = f->ui.table;
    std::printf("load %lld ms (%lld calls for the nodes' files, %d nodes, %d edges), view %lld ms (%lld calls, %d "
                "rows)\n",
                static_cast<long long>(loadMs), loadCalls, f->data()->nodeCount(0), f->data()->edgeCount(0),
                static_cast<long long>(viewMs), viewCalls, t->rowCount());

    t->setCurrentCell(0, FrmColumn::NameNA);
    f->slotSelectAll();
    DeleteRun first;
    first.drive(f);
    first.report("first delete after the load");
    if (!first.checkShown)
        std::printf("  NO CHECK RAN: the loaded rows were trusted as they were\n");

    t->setCurrentCell(0, FrmColumn::NameNA);
    f->slotSelectAll();
    DeleteRun again;
    again.drive(f);
    again.report("the same delete again (every stamp fresh)");

    std::printf("rows left %d of %d\n", t->rowCount(), pairs);
    frm.reset();
    CmdMng::shutdown();
    DustBox::releaseRuns();
    IniMng::release();
    return 0;
}
