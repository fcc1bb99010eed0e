// A row is checked against the disk before it is acted on: a delete trusts the pairs of the
// node, and a file that another program changed after the search (or the load) may make the
// node the last copy of a picture.

#include "gui/frames/FrmResult.h"

#include "core/AuxLog.h"
#include "data/Data.h"
#include "gui/common/AuxGui.h"

#include <QColor>
#include <QMessageBox>
#include <QMutexLocker>
#include <QTableWidgetItem>
#include <QTimer>

namespace {

// The most lines of one list in the box; the rest are counted.
constexpr int kBoxLines = 20;

} // namespace

bool FrmResult::rowStillHolds(Node* node)
{
    Data* ds = data();
    QList<Node*> nodes{node};
    nodes += ds->connectedNodes(node, Data::SIDE_BOTH);
    const QString refused = copyNode(node)->path;
    bool holds = true;
    for (Node* n : qAsConst(nodes)) {
        const Data::DiskState state = ds->checkOnDisk(n);
        if (state == Data::DiskState::Unchanged)
            continue;
        holds = false;
        const bool gone = state == Data::DiskState::Gone;
        const QString path = copyNode(n)->path;
        markChangedRows(n, path, gone);
        tellChangedFile(refused, path, gone);
    }
    return holds;
}

void FrmResult::markChangedRows(Node* node, const QString& path, bool gone)
{
    QMutexLocker lock(&mutex);
    const QString tip = (gone ? trc("Gone since the search: %1") : trc("Changed since the search: %1")).arg(path);
    for (QTableWidgetItem* item : itemsOfNode(node)) {
        AuxGui::setItemColor(item, QColor(Qt::black), QColor(255, 190, 110));
        item->setToolTip(tip);
    }
}

void FrmResult::tellChangedFile(const QString& refused, const QString& changed, bool gone)
{
    AuxLog::warning(QStringLiteral("%1: delete of %2 refused, %3 %4 since the search or the load")
                        .arg(QLatin1String(metaObject()->className()), refused, changed,
                             gone ? QStringLiteral("is gone") : QStringLiteral("has changed")));
    if (changedRefused.isEmpty() && changedFiles.isEmpty())
        QTimer::singleShot(0, this, &FrmResult::flushChangedFiles);
    if (!changedRefused.contains(refused))
        changedRefused.append(refused);
    if (!changedFiles.contains(changed))
        changedFiles.append(changed);
    if (gone)
        changedGone.insert(changed);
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
    for (const QString& path : qAsConst(changedFiles))
        changed.append((changedGone.contains(path) ? trc("%1 (gone)") : trc("%1 (changed)")).arg(path));
    const QString status = changedFiles.size() == 1
                               ? trc("Not deleted: %1 changed since the search").arg(changedFiles.first())
                               : trc("Not deleted: %1 files changed since the search").arg(changedFiles.size());
    const QString text = trc("These files changed after the search or the load, so the rows that pair them "
                             "no longer say what the files hold:") +
                         QLatin1Char('\n') + lines(changed) + QStringLiteral("\n\n") + trc("Not deleted:") +
                         QLatin1Char('\n') + lines(changedRefused) + QStringLiteral("\n\n") +
                         trc("Search again, or use ReNode on these rows, to bring them up to date.");
    changedFiles.clear();
    changedGone.clear();
    changedRefused.clear();
    emit sig_StatusMessage(status);
    showChangedFilesBox(trc("Changed since the search"), text);
}

void FrmResult::showChangedFilesBox(const QString& title, const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
