// The question before a delete that would leave a picture of the shown result without a copy on
// disk. A copy is what a node's own rows show: there is no chain through other rows (a-b and b-c
// make c no copy of a), and another name of the same file is none. The disk is asked at the
// moment of the delete (Platform::DoomedEntries), never what a walk or a data file recorded.

#include "gui/frames/FrmGroupResult.h"
#include "gui/frames/FrmResult.h"

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "core/PlatformFile.h"
#include "data/Data.h"
#include "data/GroupSource.h"

#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QMessageBox>
#include <QPair>
#include <QProgressDialog>
#include <QSet>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVector>

#include <algorithm>
#include <memory>

namespace {

struct RowPartner
{
    Node* node;
    QString simText;
};

// The partners of the doomed nodes through their own rows, in row order: one walk over the
// rows.
QHash<Node*, QList<RowPartner>> rowPartners(const FrmResult::ShownRows& shown, const QSet<Node*>& doomed)
{
    QHash<Node*, QList<RowPartner>> out;
    for (const FrmResult::ShownRow& row : shown.rows) {
        Node* a = shown.itemNode.value(row.a, nullptr);
        Node* b = shown.itemNode.value(row.b, nullptr);
        if (!a || !b || a == b)
            continue;
        const bool da = doomed.contains(a);
        const bool db = doomed.contains(b);
        if (!da && !db)
            continue;
        if (da)
            out[a].append({b, row.simText});
        if (db)
            out[b].append({a, row.simText});
    }
    return out;
}

} // namespace

FrmResult::ShownRows FrmResult::shownRows() const
{
    ShownRows out;
    out.itemNode = mItemNode;
    if (checkingNow)
        out.checked = checkedNow;
    const int rows = ui.table->rowCount();
    out.rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QTableWidgetItem* a = ui.table->item(r, FrmColumn::NameNA);
        QTableWidgetItem* b = ui.table->item(r, FrmColumn::NameNB);
        if (!a || !b)
            continue;
        const QTableWidgetItem* sim = ui.table->item(r, FrmColumn::NameE);
        out.rows.append({a, b, sim ? sim->text() : QString()});
    }
    return out;
}

FrmResult::LostCopies FrmResult::lostCopies(const QList<Node*>& doomed)
{
    return countLostCopies(doomed, shownRows(), nullptr);
}

// ---- the file layout ----

bool FrmResult::rowIsCopy(Node*, Node*, const QString& simText)
{
    bool ok = false;
    const float v = simText.toFloat(&ok);
    return ok && !(v < float(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE)));
}

FrmResult::LostCopies FrmResult::countLostCopies(const QList<Node*>& doomed, const ShownRows& rows,
                                                 CountProgress* progress)
{
    LostCopies lost;
    Data* ds = data();
    // a step for each doomed node looked at on disk, and one for each counted
    if (progress)
        progress->total = 2 * doomed.size();
    // the paths of the nodes met, each read once; a kept pointer the data set gave up is no
    // copy and is never read
    QHash<Node*, QString> paths;
    const auto pathOf = [&](Node* node) -> QString {
        auto it = paths.find(node);
        if (it == paths.end()) {
            QString path;
            const auto seen = rows.checked.constFind(node);
            if (seen != rows.checked.constEnd()) {
                path = seen->path; // held and read a moment ago, in this delete
            } else if (ds->containsNodeLocked(node, 0)) {
                Node plain;
                ds->getNode(node, &plain);
                path = plain.path;
            }
            it = paths.insert(node, path);
        }
        return it.value();
    };

    Platform::DoomedEntries disk;
    // what the check before this question has just seen is not looked at again
    for (auto it = rows.checked.cbegin(); it != rows.checked.cend(); ++it)
        disk.seen(it->path, it->status);
    QSet<Node*> doomedSet;
    QVector<QPair<QString, Node*>> going; // held, each once, on disk now; with its path
    for (Node* node : doomed) {
        if (progress && !progress->step())
            return lost;
        if (doomedSet.contains(node))
            continue;
        const QString path = pathOf(node);
        if (path.isEmpty())
            continue;
        doomedSet.insert(node);
        if (disk.addDoomed(path))
            going.append({path, node});
    }
    if (going.isEmpty())
        return lost;
    // in path order, so that the count does not depend on the order of the selection
    std::sort(going.begin(), going.end());

    const QHash<Node*, QList<RowPartner>> partners = rowPartners(rows, doomedSet);
    QSet<Node*> countedFiles; // the lost files counted as a picture of their own
    for (const auto& entry : qAsConst(going)) {
        if (progress && !progress->step())
            return lost;
        Node* node = entry.second;
        bool keeps = false;
        bool counted = false;
        for (const RowPartner& p : partners.value(node)) {
            // a doomed partner counted before holds this very picture
            if (doomedSet.contains(p.node)) {
                counted = counted || (countedFiles.contains(p.node) && rowIsCopy(node, p.node, p.simText));
                continue;
            }
            const QString path = pathOf(p.node);
            if (path.isEmpty() || !rowIsCopy(node, p.node, p.simText))
                continue;
            if (disk.stays(path)) {
                keeps = true;
                break;
            }
        }
        if (keeps || counted)
            continue;
        countedFiles.insert(node);
        ++lost.pictures;
    }
    return lost;
}

bool FrmResult::confirmDelete(const QList<Node*>& doomed)
{
    if (doomed.isEmpty())
        return true;
    // a worker in its slot refuses every delete: no question for nothing
    if (refuseNodeEdit())
        return false;
    if (!verifyBeforeDelete(doomed))
        return false;
    if (doomed.size() <= kCheckedHere)
        return askLostCopies(lostCopies(doomed), doomed.size());
    LostCopies lost;
    if (!countLostCopiesInWorker(doomed, lost)) {
        AuxLog::info(QStringLiteral("%1: the last-copy count of a delete of %2 nodes stopped: nothing deleted")
                         .arg(QLatin1String(metaObject()->className()))
                         .arg(doomed.size()));
        emit sig_StatusMessage(trc("Delete stopped: nothing was deleted"));
        return false;
    }
    return askLostCopies(lost, doomed.size());
}

bool FrmResult::countLostCopiesInWorker(const QList<Node*>& doomed, LostCopies& lost)
{
    // what the count needs from the table, taken here; the rest is read in the worker
    const ShownRows rows = shownRows();
    CountProgress state;
    state.total = 2 * doomed.size();
    LostCopies counted;
    const std::unique_ptr<QThread> worker(
        QThread::create([this, &doomed, &rows, &state, &counted] { counted = countLostCopies(doomed, rows, &state); }));

    // the shape of the check's box, which has just closed
    QProgressDialog progress(trc("Checking the files against the rows..."), trc("Stop"), 0, state.total, this);
    progress.setWindowTitle(trc("Delete"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    connect(&progress, &QProgressDialog::canceled, &progress, [&state] { state.stop = true; });
    // the worker only moves a counter: the box reads it now and then
    QTimer poll;
    poll.setInterval(50);
    connect(&poll, &QTimer::timeout, &progress, [&progress, &state] {
        if (progress.wasCanceled())
            return;
        const int total = state.total;
        if (progress.maximum() != total)
            progress.setMaximum(total);
        progress.setValue(std::min(int(state.done), total));
    });
    QEventLoop loop;
    connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    openCountProgress(progress);
    worker->start();
    poll.start();
    loop.exec();
    worker->wait();
    poll.stop();
    if (progress.wasCanceled() || state.stop)
        return false;
    lost = counted;
    return true;
}

void FrmResult::openCountProgress(QProgressDialog& progress)
{
    progress.setValue(0);
}

bool FrmResult::askLostCopies(const LostCopies& lost, int count)
{
    if (lost.isEmpty())
        return true;
    // the user may take his time: what the delete has seen so far is looked at again after the
    // answer
    checkedNow.clear();
    const bool ok = askLastCopy(trc("Delete"), lastCopyText(lost.pictures, lost.others));
    AuxLog::info(QStringLiteral("%1: a delete of %2 would leave %3 pictures and %4 other files without a copy: %5")
                     .arg(QLatin1String(metaObject()->className()))
                     .arg(count)
                     .arg(lost.pictures)
                     .arg(lost.others)
                     .arg(ok ? QStringLiteral("deleted as asked") : QStringLiteral("cancelled, nothing moved")));
    return ok;
}

bool FrmResult::askLastCopy(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok | QMessageBox::Cancel, this);
    // a key pressed on in a hurry keeps the files
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

// ---- the group layout ----

namespace {

// The files below a folder that its group does not pair: the pictures the group does not list
// (added since the search) and every other file (a video, notes). Links are not followed and
// not counted: what they lead to stays.
void countUnpairedFiles(const QString& dpath, const QString& rel, const QSet<QString>& images, int& pictures,
                        int& others)
{
    for (const Platform::FolderEntry& e : Platform::listFolder(dpath)) {
        if (e.link)
            continue;
        const QString name = QFile::decodeName(e.name);
        const QString below = rel.isEmpty() ? name : rel + QLatin1Char('/') + name;
        if (e.kind == Platform::EntryKind::Dir) {
            countUnpairedFiles(dpath + QLatin1Char('/') + name, below, images, pictures, others);
            continue;
        }
        if (images.contains(below))
            continue;
        if (e.kind == Platform::EntryKind::Regular && AuxFile::isImageFile(name))
            ++pictures;
        else
            ++others;
    }
}

} // namespace

FrmResult::LostCopies FrmGroupResult::countLostCopies(const QList<Node*>& doomed, const ShownRows& shown,
                                                      CountProgress* progress)
{
    LostCopies lost;
    Data* ds = data();
    // a step for each doomed group looked at on disk, one for each whose pictures are marked,
    // and one for each counted
    if (progress)
        progress->total = 3 * doomed.size();
    // the copies of the groups met, each made (and completed) once
    QHash<Node*, std::shared_ptr<Node>> copies;
    const auto copyOf = [&](Node* node, Node* partner) -> Node* {
        auto it = copies.find(node);
        if (it == copies.end()) {
            std::shared_ptr<Node> copy;
            if (ds->containsNodeLocked(node, 0))
                copy = pictureCopy(node, partner);
            it = copies.insert(node, copy);
        }
        return it.value().get();
    };

    Platform::DoomedEntries disk;
    QSet<Node*> doomedSet;
    QList<QPair<QString, Node*>> going; // in path order, as in the file layout
    for (Node* node : doomed) {
        if (progress && !progress->step())
            return lost;
        if (doomedSet.contains(node) || !ds->containsNodeLocked(node, 0))
            continue;
        doomedSet.insert(node);
        Node plain;
        ds->getNode(node, &plain);
        if (disk.addDoomed(plain.path))
            going.append({plain.path, node});
    }
    if (going.isEmpty())
        return lost;
    std::sort(going.begin(), going.end());

    const QHash<Node*, QList<RowPartner>> partners = rowPartners(shown, doomedSet);
    // every picture of a doomed folder goes with it: a partner's picture that is another name
    // of one (a hard link) is no copy, whichever doomed folder holds it
    for (const auto& entry : qAsConst(going)) {
        if (progress && !progress->step())
            return lost;
        const QList<RowPartner> rows = partners.value(entry.second);
        const Node* copy = copyOf(entry.second, rows.isEmpty() ? nullptr : rows.first().node);
        if (!copy || !isFolderNode(*copy))
            continue;
        for (const QString& name : fileViewNames(*copy))
            disk.addDoomedFile(copy->path + QLatin1Char('/') + name);
    }
    // the pictures of each doomed group taken so far that were counted as lost pictures of their own
    QHash<Node*, QVector<bool>> countedOf;
    for (const auto& entry : qAsConst(going)) {
        if (progress && !progress->step())
            return lost;
        Node* node = entry.second;
        QList<Node*> others;
        for (const RowPartner& p : partners.value(node)) {
            if (!others.contains(p.node))
                others.append(p.node);
        }
        Node* copy = copyOf(node, others.value(0, nullptr));
        if (!copy)
            continue;
        const QStringList images = fileViewNames(*copy);
        QVector<bool> kept(images.size(), false);
        QVector<bool> counted(images.size(), false);
        for (Node* other : qAsConst(others)) {
            const bool otherDoomed = doomedSet.contains(other);
            if (otherDoomed && !countedOf.contains(other))
                continue; // taken later, or not on disk: no copy either way
            Node* theirs = copyOf(other, node);
            if (!theirs || (!otherDoomed && !disk.stays(theirs->path)))
                continue;
            const QVector<int> match = pictureCopies(*copy, *theirs);
            // in a folder that stays, the match itself must stay: a hard link or a link to a
            // doomed picture is none (an archive's entries are its own)
            const QStringList theirNames =
                !otherDoomed && isFolderNode(*theirs) ? fileViewNames(*theirs) : QStringList();
            for (int i = 0; i < match.size() && i < images.size(); ++i) {
                const int j = match.at(i);
                if (j < 0)
                    continue;
                if (otherDoomed) {
                    if (countedOf.value(other).value(j, false))
                        counted[i] = true;
                } else if (!kept.at(i)) {
                    kept[i] = theirNames.isEmpty() ||
                              (j < theirNames.size() && disk.stays(theirs->path + QLatin1Char('/') + theirNames.at(j)));
                }
            }
        }
        QVector<bool> countedHere(images.size(), false);
        for (int i = 0; i < images.size(); ++i) {
            countedHere[i] = !kept.at(i) && !counted.at(i);
            if (countedHere.at(i))
                ++lost.pictures;
        }
        countedOf.insert(node, countedHere);

        // what the group does not pair goes with it too
        if (isFolderNode(*copy)) {
            const QSet<QString> listed(images.cbegin(), images.cend());
            countUnpairedFiles(copy->path, QString(), listed, lost.pictures, lost.others);
        } else {
            lost.others += copy->fileNames().size() - images.size();
        }
    }
    return lost;
}

bool FrmGroupResult::confirmFileDelete(Node* node, const QString& fname)
{
    Data* ds = data();
    if (!ds->containsNodeLocked(node, 0))
        return true;
    const QHash<Node*, QList<RowPartner>> partners = rowPartners(shownRows(), {node});
    const QList<RowPartner> rows = partners.value(node);
    const std::unique_ptr<Node> copy = pictureCopy(node, rows.isEmpty() ? nullptr : rows.first().node);
    if (!copy)
        return true;
    const int i = fileViewNames(*copy).indexOf(fname);
    Platform::DoomedEntries disk;
    // a name the view does not show as a picture, or a file already gone, loses no picture
    if (i < 0 || !isFolderNode(*copy) || !disk.addDoomed(copy->path + QLatin1Char('/') + fname))
        return true;
    QSet<Node*> asked;
    for (const RowPartner& p : rows) {
        if (asked.contains(p.node) || !ds->containsNodeLocked(p.node, 0))
            continue;
        asked.insert(p.node);
        const std::unique_ptr<Node> theirs = pictureCopy(p.node, node);
        if (!theirs)
            continue;
        const int j = pictureCopies(*copy, *theirs).value(i, -1);
        if (j < 0)
            continue;
        // the match itself must stay: a file of a folder, or the archive (or query file) whole
        const QString match =
            isFolderNode(*theirs) ? theirs->path + QLatin1Char('/') + fileViewNames(*theirs).at(j) : theirs->path;
        if (disk.stays(match))
            return true;
    }
    return askLostCopies({1, 0}, 1);
}
