/*
 * Words the file commands for display. Each text is built anew from the path the command holds at
 * that moment; a delete names its path, a rename only the new one.
 */
#include "gui/undo/CmdFileModes.h"

#include <QObject>

QString CmdBFNodeDelete::text() const
{
    return QObject::tr("BF Node Delete %1").arg(path);
}

QString CmdBFNodeRename::text() const
{
    return QObject::tr("BF Node Rename to %1").arg(newPath);
}

// the OpenCV and AvgHash file modes share their texts
QString CmdOpenCVFNodeDelete::text() const
{
    return QObject::tr("CF Node Delete %1").arg(path);
}

QString CmdOpenCVFNodeRename::text() const
{
    return QObject::tr("CF Node Rename to %1").arg(newPath);
}

QString CmdAvgHashFileNodeDelete::text() const
{
    return QObject::tr("CF Node Delete %1").arg(path);
}

QString CmdAvgHashFileNodeRename::text() const
{
    return QObject::tr("CF Node Rename to %1").arg(newPath);
}
