// A large delete from a Bin file frame and its undo, against the moves of the same files
// alone. A temporary folder gets `pairs` pairs of small files (the two files of a pair hold
// the same bytes, in folders of 1000); the frame (offscreen, row cap off, sorted by the names
// of side A) shows one row per pair. First the files of side A are moved into a folder and
// back by plain renames, one by one, as the floor of any delete; then side A is selected and
// deleted as the delete key does (one undo step), and undone. Reports each time and the rows
// before and after; the undo must give back every row, sorted as before.
//
//   bench_bigdelete [pairs, default 10000] [step, default 1]
//
// Run it at 1000, 10000 and 100000 pairs to see the growth; the last two lines give each time
// as a multiple of the renames alone.
//
// With a step above 1 only the A file of every step-th row goes: the rows that go are spread
// over the table instead of forming one stretch.

#include "core/AuxEnum.h"
#include "core/DustBox.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "core/Platform.h"
#include "data/Data.h"
#include "gui/frames/FrmFactory.h"
#include "gui/frames/FrmFileResult.h"
#include "gui/undo/CmdMng.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

QStringList columnTexts(QTableWidget* t, int column)
{
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r)
        out << t->item(r, column)->text();
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int pairs = argc > 1 ? atoi(argv[1]) : 10000;
    const int step = argc > 2 ? qMax(1, atoi(argv[2])) : 1;
    QTemporaryDir tmp;
    IniMng* ini = IniMng::instance();
    ini->setString(IniKey::BIN_DIR, tmp.path());
    ini->setString(IniKey::LANG, QStringLiteral("en"));
    ini->setInt(IniKey::VIEW_LIMIT_EDGE, 0);
    ini->setInt(IniKey::VIEW_NODE_NAME, 2);
    ini->setInt(IniKey::COMP_TYPE, 1);
    ini->setBool(IniKey::TABLE_SORT, true);
    ini->setBool(IniKey::B_UNION_DUST, true);
    const QString box = tmp.filePath(QStringLiteral("dust"));
    QDir().mkpath(box);
    ini->setString(IniKey::DUST_PATH, box);

    const QString root = tmp.filePath(QStringLiteral("photos"));
    QStringList sideA;
    QStringList sideB;
    for (int i = 0; i < pairs; ++i) {
        const QString folder = root + QStringLiteral("/%1").arg(i / 1000);
        if (i % 1000 == 0)
            QDir().mkpath(folder);
        const QByteArray bytes = QByteArray::number(i).rightJustified(12, '0');
        for (const QString& name : {QStringLiteral("/a%1.jpg"), QStringLiteral("/b%1.jpg")}) {
            QFile f(folder + name.arg(i));
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
                std::fprintf(stderr, "cannot write the fixture\n");
                return 1;
            }
        }
        sideA << folder + QStringLiteral("/a%1.jpg").arg(i);
        sideB << folder + QStringLiteral("/b%1.jpg").arg(i);
    }

    // the floor: every file of side A renamed away and back, one by one
    const QString aside = tmp.filePath(QStringLiteral("aside"));
    QDir().mkpath(aside);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < pairs; ++i)
        Platform::renameNoReplace(sideA.at(i), aside + QStringLiteral("/a%1.jpg").arg(i));
    const qint64 floorOut = timer.elapsed();
    timer.restart();
    for (int i = 0; i < pairs; ++i)
        Platform::renameNoReplace(aside + QStringLiteral("/a%1.jpg").arg(i), sideA.at(i));
    const qint64 floorBack = timer.elapsed();

    std::unique_ptr<Frm> frm(FrmFactory::creator(MatchMode::BIN_FILE)(0, nullptr, nullptr));
    auto* f = static_cast<FrmFileResult*>(frm.get());
    Data* d = f->data();
    d->setDirBase(root);
    for (int i = 0; i < pairs; ++i) {
        Node* a = newNodeForMode(d->modeNumber());
        Node* b = newNodeForMode(d->modeNumber());
        a->path = sideA.at(i);
        b->path = sideB.at(i);
        d->computeFeature(a);
        d->computeFeature(b);
        d->addNode(a, 1);
        d->addNode(b, 1);
        d->newEdge(a, b, false);
    }
    f->resize(800, 600);
    f->show();
    f->slotReView();
    f->ui.table->sortByColumn(FrmColumn::NameNA, Qt::AscendingOrder);
    QCoreApplication::processEvents();
    QTableWidget* t = f->ui.table;
    const int rowsBefore = t->rowCount();
    const QStringList orderBefore = columnTexts(t, FrmColumn::NameNA);

    t->clearSelection();
    t->setCurrentCell(0, FrmColumn::NameNA);
    if (step == 1) {
        t->selectColumn(FrmColumn::NameNA);
    } else {
        for (int r = 0; r < rowsBefore; r += step)
            t->setRangeSelected(QTableWidgetSelectionRange(r, FrmColumn::NameNA, r, FrmColumn::NameNA), true);
    }
    timer.restart();
    f->slotDelete();
    const qint64 deleteMs = timer.elapsed();
    const int rowsAfter = t->rowCount();
    const int inDust = QDir(box + QLatin1Char('/') + DustBox::runName()).entryList(QDir::Files).size();
    const int steps = CmdMng::undoCount();

    timer.restart();
    CmdMng::undo(1);
    const qint64 undoMs = timer.elapsed();
    const bool same = columnTexts(t, FrmColumn::NameNA) == orderBefore;

    std::printf("bench_bigdelete: %d pairs, %d rows, every %d. row\n", pairs, rowsBefore, step);
    std::printf("  rename side A away   %lld ms (all %d files)\n", static_cast<long long>(floorOut), pairs);
    std::printf("  rename side A back   %lld ms\n", static_cast<long long>(floorBack));
    std::printf("  delete side A        %lld ms (%d rows left, %d files in the dust box, %d undo steps)\n",
                static_cast<long long>(deleteMs), rowsAfter, inDust, steps);
    std::printf("  undo                 %lld ms (%d rows, %s)\n", static_cast<long long>(undoMs), t->rowCount(),
                same ? "sorted as before" : "NOT as before");
    // the delete against the renames away, the undo against the renames back
    std::printf("  delete / renames     %.2f\n", double(deleteMs) / double(qMax<qint64>(1, floorOut)));
    std::printf("  undo / renames       %.2f\n", double(undoMs) / double(qMax<qint64>(1, floorBack)));
    CmdMng::shutdown();
    DustBox::releaseRuns();
    return 0;
}
