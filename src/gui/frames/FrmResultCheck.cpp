// A row is checked against the disk before it is acted on: a delete trusts the pairs of the
// node, and a file that another program changed after the search (or the load) may make the
// node the last copy of a picture.

#include "gui/frames/FrmResult.h"

#include "core/AuxLog.h"
#include "data/Data.h"
#include "data/Edge.h"
#include "gui/common/AuxGui.h"

#include <QColor>
#include <QMessageBox>
#include <QMutexLocker>
#include <QTableWidgetItem>
#include <QTimer>

#include <algorithm>

namespace {

// The most lines of one list in the box; the rest are counted.
constexpr int kBoxLines = 20;

} // namespace

bool FrmResult::rowStillHolds(Node* node, RowEdit edit)
{
    // what has no fresh stamp is computed again first, in a worker (once the delete's question
    // has run it for every doomed node, this is a stat of each, or nothing for the nodes that
    // the same delete has just looked at)
    Data* ds = data();
    const QList<Node*> partners = ds->connectedNodes(node, Data::SIDE_BOTH);
    const auto seenNow = [this](Node* n) { return checkingNow && checkedNow.contains(n); };
    const bool allSeen = seenNow(node) && std::all_of(partners.cbegin(), partners.cend(), seenNow);
    if (!allSeen && !verifyBeforeDelete({node}, edit))
        return false;
    const auto onDisk = [&](Node* n) { return seenNow(n) ? Data::DiskState::Unchanged : ds->checkOnDisk(n); };
    const QString refused = copyNode(node)->path;
    bool holds = true;
    const auto fails = [&](Node* n, FileChange change) {
        holds = false;
        const QString path = copyNode(n)->path;
        markChangedRows(n, path, change);
        tellChangedFile(refused, path, change, edit);
    };
    const auto check = [&](Node* n) {
        const Data::DiskState state = onDisk(n);
        if (state != Data::DiskState::Unchanged)
            fails(n, state == Data::DiskState::Gone ? FileChange::Gone : FileChange::Changed);
        return state == Data::DiskState::Unchanged;
    };
    // a node without a digest (its file could not be read) claims nothing about its bytes
    const bool nodeHolds = check(node) && featureSize(copyNode(node).get()) > 0;
    for (Node* p : partners) {
        // a partner that is gone is no copy, and the delete's last-copy question has counted it
        // so: its rows are marked, and the delete goes on as the user answered
        const Data::DiskState state = onDisk(p);
        if (state == Data::DiskState::Gone) {
            markChangedRows(p, copyNode(p)->path, FileChange::Gone);
            continue;
        }
        if (state != Data::DiskState::Unchanged) {
            fails(p, FileChange::Changed);
            continue;
        }
        if (!nodeHolds || !ds->checksContentsOnDisk() || featureSize(copyNode(p).get()) == 0)
            continue;
        // both hold their digests: a pair whose row says "copy" must have one digest
        const Edge* e = ds->edgeBetween(node, p, Data::SIDE_BOTH);
        if (e && !e->key.isEmpty() && !pairStillMatches(node, p))
            fails(p, FileChange::NoCopy);
    }
    return holds;
}

void FrmResult::markChangedRows(Node* node, const QString& path, FileChange change)
{
    QMutexLocker lock(&mutex);
    const QString tip = (change == FileChange::Gone     ? trc("Gone since the search: %1")
                         : change == FileChange::NoCopy ? trc("No copy of its pair: %1")
                                                        : trc("Changed since the search: %1"))
                            .arg(path);
    for (QTableWidgetItem* item : itemsOfNode(node)) {
        AuxGui::setItemColor(item, QColor(Qt::black), QColor(255, 190, 110));
        item->setToolTip(tip);
    }
}

void FrmResult::tellChangedFile(const QString& refused, const QString& changed, FileChange change, RowEdit edit)
{
    const char* what = change == FileChange::Gone     ? "is gone since the search or the load"
                       : change == FileChange::NoCopy ? "is no copy of it, its digest differs"
                                                      : "has changed since the search or the load";
    const bool move = edit == RowEdit::Move;
    AuxLog::warning(QStringLiteral("%1: %2 of %3 refused, %4 %5")
                        .arg(QLatin1String(metaObject()->className()),
                             move ? QStringLiteral("move") : QStringLiteral("delete"), refused, changed,
                             QLatin1String(what)));
    if (changedRefused.isEmpty() && changedNotMoved.isEmpty() && changedFiles.isEmpty())
        QTimer::singleShot(0, this, &FrmResult::flushChangedFiles);
    QStringList& list = move ? changedNotMoved : changedRefused;
    if (!list.contains(refused))
        list.append(refused);
    if (!changedFiles.contains(changed))
        changedFiles.append(changed);
    changedHow.insert(changed, change);
}

void FrmResult::flushChangedFiles()
{
    if (changedFiles.isEmpty())
        return;
    const auto lines = [this](const QStringList& list) {
        QStringList out = list.mid(0, kBoxLines);
        if (list.size() > kBoxLines)
            out.append(trc("... and %1 more").arg(list.size() - kBoxLines));
        return out.join(QLatin1Char('\n'));
    };
    QStringList changed;
    for (const QString& path : qAsConst(changedFiles)) {
        const FileChange how = changedHow.value(path);
        changed.append((how == FileChange::Gone     ? trc("%1 (gone)")
                        : how == FileChange::NoCopy ? trc("%1 (no copy)")
                                                    : trc("%1 (changed)"))
                           .arg(path));
    }
    // a move only says so; a delete as ever
    const bool moves = changedRefused.isEmpty();
    const QString status =
        moves
            ? (changedFiles.size() == 1 ? trc("Not moved: %1 changed since the search").arg(changedFiles.first())
                                        : trc("Not moved: %1 files changed since the search").arg(changedFiles.size()))
            : (changedFiles.size() == 1
                   ? trc("Not deleted: %1 changed since the search").arg(changedFiles.first())
                   : trc("Not deleted: %1 files changed since the search").arg(changedFiles.size()));
    QString text = trc("These files changed after the search or the load, so the rows that pair them "
                       "no longer say what the files hold:") +
                   QLatin1Char('\n') + lines(changed);
    if (!changedRefused.isEmpty())
        text += QStringLiteral("\n\n") + trc("Not deleted:") + QLatin1Char('\n') + lines(changedRefused);
    if (!changedNotMoved.isEmpty())
        text += QStringLiteral("\n\n") + trc("Not moved:") + QLatin1Char('\n') + lines(changedNotMoved);
    text += QStringLiteral("\n\n") + trc("ReTarget reads the files again and brings the rows up to date.");
    changedFiles.clear();
    changedHow.clear();
    changedRefused.clear();
    changedNotMoved.clear();
    emit sig_StatusMessage(status);
    showChangedFilesBox(trc("Changed since the search"), text);
}

void FrmResult::showChangedFilesBox(const QString& title, const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
