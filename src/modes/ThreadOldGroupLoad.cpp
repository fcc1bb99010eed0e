#include "modes/ThreadOldGroupLoad.h"

#include "core/AuxFile.h"
#include "core/AuxLog.h"
#include "data/GroupSource.h"
#include "data/Node.h"

#include <QDir>

ThreadOldGroupLoad::ThreadOldGroupLoad(Data* data, QString fpath) : ThreadOldFileLoad(data, std::move(fpath)) {}

Node* ThreadOldGroupLoad::readNodeEntry(QDataStream& ds, Reading& r, bool& placeholder)
{
    Node* node = ThreadOldFileLoad::readNodeEntry(ds, r, placeholder);
    if (!node || placeholder || node->path.isEmpty() || zipBelowBase() || isFolder(node))
        return node;
    QString p = node->path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A drive or server path is placed (or dropped) like any other; a relative one is made
    // absolute here, so that the base folder is not put before it.
    if (!QDir::isAbsolutePath(p) && !isWindowsRooted(p))
        node->path = AuxFile::absolutePath(p);
    return node;
}

bool ThreadOldGroupLoad::acceptNode(const Reading& r, const Node* node) const
{
    const QString cls = QString::fromLatin1(metaObject()->className());
    if (r.loadSafe && isFeatureless(node)) {
        AuxLog::info(QStringLiteral("%1 %2: group %3 skipped: it has no feature").arg(cls, fpath, node->path));
        return false;
    }
    const QStringList names = node->fileNames();
    for (const QString& name : names) {
        if (!GroupSource::isSafeEntryName(name)) {
            AuxLog::warning(QStringLiteral("%1 %2: group %3 refused: its file name \"%4\" leads outside it")
                                .arg(cls, fpath, node->path, name));
            return false;
        }
    }
    return true;
}
