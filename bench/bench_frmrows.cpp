// Fills a result frame's table the way a running search does: the sort locked and off,
// then one addEdge_unlock per new edge under the frame lock, then the sort applied once at
// the end. Reports the time of the fill, of the final sort, and the time per row at 25%, 50%
// and 100% of the fill (times per row that stay level mean the fill stays linear). Then
// rebuilds the same table with slotReView, as a changed view setting does, sorted by the name
// cells of side A (the table sorts itself at the end), and reports the rebuild and the paint
// after it; then once more with sorting off.
//
//   bench_frmrows [edge count, default 100000]
//                 [bin | opencv | avghash | bingroup | opencvgroup | avghashgroup, default bin]
//
// The group kinds fill the table of a group frame: pairs of folders, with the match code or
// the three-value similarity of the group modes (a gradient in every similarity cell).

#include "core/AuxEnum.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/Data.h"
#include "data/NodeBinFile.h"
#include "gui/frames/FrmFactory.h"
#include "gui/frames/FrmResult.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

Node* addNode(Data* d, const QString& path)
{
    Node* n = newNodeForMode(d->modeNumber());
    n->nid = d->newNID();
    n->path = path;
    n->level = 1;
    if (auto* bin = dynamic_cast<NodeBinFile*>(n))
        bin->md5 = QByteArray::number(n->nid).leftJustified(16, '.');
    d->addNode(n, 1);
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? atoi(argv[1]) : 100000;
    const QString kind = argc > 2 ? QString::fromLatin1(argv[2]) : QStringLiteral("bin");
    const QMap<QString, MatchMode> kinds{{"opencv", MatchMode::OPENCV_FILE},
                                         {"avghash", MatchMode::AVGHASH_FILE},
                                         {"bingroup", MatchMode::BIN_GROUP},
                                         {"opencvgroup", MatchMode::OPENCV_GROUP},
                                         {"avghashgroup", MatchMode::AVGHASH_GROUP}};
    const MatchMode mode = kinds.value(kind, MatchMode::BIN_FILE);
    const bool group =
        mode == MatchMode::BIN_GROUP || mode == MatchMode::OPENCV_GROUP || mode == MatchMode::AVGHASH_GROUP;
    const QByteArray key = mode == MatchMode::BIN_FILE    ? QByteArray("1:0")
                           : mode == MatchMode::BIN_GROUP ? QByteArray("1:1:0")
                           : group                        ? QByteArray("0.95/0.90/0.90")
                                                          : QByteArray("0.95");
    QTemporaryDir tmp;
    IniMng* ini = IniMng::instance();
    ini->setString(IniKey::BIN_DIR, tmp.path());
    ini->setInt(IniKey::VIEW_LIMIT_EDGE, 0);
    ini->setInt(IniKey::VIEW_NODE_NAME, 2);
    ini->setBool(IniKey::TABLE_SORT, true);
    ini->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_LOW, 0.0);

    std::unique_ptr<Frm> frm(FrmFactory::creator(mode)(0, nullptr, nullptr));
    auto* f = static_cast<FrmResult*>(frm.get());
    Data* d = f->data();
    d->setDirBase(QStringLiteral("/photos"));
    QList<Edge*> edges;
    for (int i = 0; i < count; ++i) {
        const QString suffix = group ? QString() : QStringLiteral(".jpg");
        Node* a = addNode(d, QStringLiteral("/photos/%1/a%2").arg(i % 100).arg(i) + suffix);
        Node* b = addNode(d, QStringLiteral("/photos/%1/b%2").arg(i % 97).arg(i) + suffix);
        auto* e = new Edge(d->newEID(), key, 1);
        d->addEdge(a, b, e, 1);
        edges.append(e);
    }
    f->resize(800, 600);
    f->show();
    QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    f->lockTableSortForThread();
    f->setTableSortingDisable();
    f->ui.table->setUpdatesEnabled(false);
    qint64 marks[3] = {0, 0, 0};
    for (int i = 0; i < count; ++i) {
        f->mutex.lock();
        f->addEdge_unlock(edges.at(i));
        f->mutex.unlock();
        if (i + 1 == count / 4)
            marks[0] = timer.nsecsElapsed();
        else if (i + 1 == count / 2)
            marks[1] = timer.nsecsElapsed();
    }
    marks[2] = timer.nsecsElapsed();
    const qint64 fillMs = timer.elapsed();
    f->unlockTableSortForThread();
    f->setTableSortingEnable();
    f->ui.table->setUpdatesEnabled(true);
    QCoreApplication::processEvents();
    const qint64 totalMs = timer.elapsed();

    std::printf("bench_frmrows %s: %d edges, %d rows\n", qPrintable(kind), count, f->ui.table->rowCount());
    std::printf("  fill            %lld ms\n", static_cast<long long>(fillMs));
    std::printf("  sort and paint  %lld ms\n", static_cast<long long>(totalMs - fillMs));
    f->ui.table->sortByColumn(FrmColumn::NameNA, Qt::AscendingOrder);
    QCoreApplication::processEvents();
    timer.restart();
    f->slotReView();
    const qint64 reviewMs = timer.elapsed();
    QCoreApplication::processEvents();
    const qint64 reviewTotalMs = timer.elapsed();
    std::printf("  rebuild         %lld ms (%d rows, sorted by name)\n", static_cast<long long>(reviewMs),
                f->ui.table->rowCount());
    std::printf("  rebuild paint   %lld ms\n", static_cast<long long>(reviewTotalMs - reviewMs));
    f->ui.table->setSortingEnabled(false);
    timer.restart();
    f->slotReView();
    std::printf("  rebuild         %lld ms (unsorted)\n", static_cast<long long>(timer.elapsed()));
    const int at[3] = {count / 4, count / 2, count};
    for (int k = 0; k < 3; ++k) {
        const qint64 from = k ? marks[k - 1] : 0;
        const int rows = at[k] - (k ? at[k - 1] : 0);
        std::printf("  rows %7d..%7d: %.2f us per row\n", k ? at[k - 1] : 0, at[k],
                    rows > 0 ? double(marks[k] - from) / 1000.0 / rows : 0.0);
    }
    return 0;
}
