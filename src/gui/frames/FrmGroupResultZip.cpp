// Zip and unzip of the group frames' nodes: a folder group becomes a zip archive beside it, a
// zip group a folder, on disk and in the data set. No undo: the original waits in the dust box.

#include "gui/frames/FrmGroupResult.h"

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "core/AuxZip.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/Data.h"
#include "data/Edge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <memory>

namespace {

// Takes back what a conversion made: the new archive, or the new folder with its contents.
void removeMade(const QString& made, bool folderMade)
{
    if (made.isEmpty())
        return;
    const bool gone = folderMade ? (!QFileInfo::exists(made) || QDir(made).removeRecursively())
                                 : (!QFileInfo::exists(made) || QFile::remove(made));
    if (!gone)
        AuxLog::error(QStringLiteral("Zip: could not take back %1").arg(made));
}

// A long entry (a path past the system's limit) is shown by its start and end.
QString shownEntry(const QString& entry)
{
    constexpr int MAX_SHOWN = 160;
    if (entry.size() <= MAX_SHOWN)
        return entry;
    return entry.left(MAX_SHOWN / 2) + QStringLiteral("...") + entry.right(MAX_SHOWN / 2);
}

} // namespace

QString FrmGroupResult::zipRefusalText(const AuxZip::ZipRefusal& refusal) const
{
    const QString entry = shownEntry(refusal.entry);
    switch (refusal.kind) {
    case AuxZip::ZipRefusal::None:
        break;
    case AuxZip::ZipRefusal::Unreadable:
        return trc("cannot be read whole: %1").arg(entry);
    case AuxZip::ZipRefusal::NotText:
        return trc("holds a name that is not valid text: %1").arg(entry);
    case AuxZip::ZipRefusal::Link:
        return trc("holds a link, which an archive cannot keep: %1").arg(entry);
    case AuxZip::ZipRefusal::Special:
        return trc("holds a fifo, socket or device: %1").arg(entry);
    case AuxZip::ZipRefusal::TooLarge:
        return trc("holds a file over 4 GiB: %1").arg(entry);
    case AuxZip::ZipRefusal::Failed:
        return trc("the archive could not be written whole");
    case AuxZip::ZipRefusal::Changed:
        return trc("changed while it was packed: %1").arg(entry);
    case AuxZip::ZipRefusal::ControlName:
        return trc("holds a name with a control character: %1").arg(entry);
    case AuxZip::ZipRefusal::NoRoom:
        return trc("holds more than may be unpacked there (the size limit or the free space)");
    case AuxZip::ZipRefusal::Unsafe:
        return trc("holds an entry that would leave its folder: %1").arg(entry);
    }
    return QString();
}

void FrmGroupResult::slotPopupFileZip()
{
    if (refuseNodeEdit())
        return;
    const int compType = IniMng::getInt(IniKey::COMP_TYPE);
    QList<Node*> pending;
    {
        QMutexLocker lock(&mutex);
        pending = selectedNodes();
    }
    Data* ds = data();
    bool askZip = true, askUnzip = true;
    QStringList failures;
    for (Node* node : qAsConst(pending)) {
        // a node that an earlier turn dropped, or a query image: nothing to convert
        if (!ds->containsNodeLocked(node, 0) || ds->sideOfNode(node) != Data::SIDE_SELF)
            continue;
        const std::unique_ptr<Node> copy = copyNode(node);
        const bool folder = isFolderNode(*copy);
        if (folder ? !AuxFile::isDir(copy->path)
                   : !(AuxFile::isSuffix(copy->path, QStringLiteral("zip")) && QFileInfo(copy->path).isFile()))
            continue;
        // the boxes run before the lock is taken: rows of a running job may arrive meanwhile
        bool& ask = folder ? askZip : askUnzip;
        if (ask) {
            const bool ok = folder ? askConfirm(trc("zip confirm"), trc("from dir to zip, OK?"))
                                   : askConfirm(trc("unzip confirm"), trc("from zip to dir, OK?"));
            if (!ok)
                break;
            ask = false;
            if (!ds->containsNodeLocked(node, 0))
                continue;
        }
        convertGroup(node, copy->path, folder, compType, failures);
    }
    if (!failures.isEmpty())
        tell(trc("Zip/UnZip"), trc("Failed, the original is kept:\n%1").arg(failures.join(QLatin1Char('\n'))));
}

bool FrmGroupResult::convertGroup(Node* node, const QString& path, bool folder, int compType, QStringList& failures)
{
    // the new archive or folder first, in full; the original stays where it is until then
    QString made;
    AuxZip::ZipRefusal refusal;
    const bool ok = folder ? AuxZip::zip(path, made, &refusal)
                           : AuxZip::unzip(path, made, true, nullptr, AuxZip::MAX_UNZIP_SIZE, &refusal);
    if (!ok) {
        AuxLog::error(QStringLiteral("Zip: %1 of %2 failed").arg(folder ? "zip" : "unzip", path));
        removeMade(made, !folder);
        const QString why = zipRefusalText(refusal);
        failures << (why.isEmpty() ? path : path + QStringLiteral("\n    ") + why);
        return false;
    }
    Data* ds = data();
    QMutexLocker lock(&mutex);
    const std::unique_ptr<Node> old = copyNode(node);
    const QList<Edge*> oldEdges = ds->edgesOfNodes({node}, 1) + ds->edgesOfNodes({node}, 2);
    removeNodeRows(node);
    if (!discardGroupNode(node)) {
        // the original could not go into the dust box: the copy goes, the node and its rows stay
        removeMade(made, !folder);
        for (Edge* edge : oldEdges) {
            if (ds->containsEdgeLocked(edge, 0))
                addEdge_unlock(edge);
        }
        updateAlwaysDataInfo();
        failures << path;
        return false;
    }
    delete node;
    Node* fresh = ds->newNodeFromPath(made);
    if (fresh) {
        const std::unique_ptr<Node> kept = copyNode(fresh);
        kept->nid = old->nid;
        kept->level = old->level;
        ds->setNode(fresh, kept.get());
        QList<Edge*> edges;
        for (Node* partner : ds->candidateNodes(fresh, compType)) {
            if (Edge* edge = ds->newEdge(fresh, partner, false))
                edges.append(edge);
        }
        for (Edge* edge : qAsConst(edges))
            addEdge_unlock(edge);
    } else {
        AuxLog::info(QStringLiteral("Zip: %1 holds no image, no node made").arg(made));
    }
    updateAlwaysDataInfo();
    return true;
}
