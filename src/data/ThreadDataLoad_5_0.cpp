/*
 * Adapts the inherited loader to 5_0 files by overriding only the steps where that layout differs;
 * the prologue and node entries still pass through the base methods, with adjustments before or
 * after the call.
 */
#include "data/ThreadDataLoad_5_0.h"

#include "core/ModeMng.h"
#include "data/Data.h"
#include "data/Edge.h"
#include "data/Node.h"

#include <QDataStream>

ThreadDataLoad_5_0::ThreadDataLoad_5_0(Data* data, QString fpath) : ThreadDataLoad(data, std::move(fpath)) {}

QStringList ThreadDataLoad_5_0::magics(int mode)
{
    const QString tag = ModeMng::tag(mode);
    // A mode with an empty tag gets an empty list, so no malformed magic is ever offered for it.
    return tag.isEmpty() ? QStringList() : QStringList{QStringLiteral("RUVO_") + tag + QStringLiteral("_5_0")};
}

bool ThreadDataLoad_5_0::readPrologue(QDataStream& ds, Reading& r)
{
    if (data->isGroupLayout())
        return failed(r, QStringLiteral("magic"),
                      QStringLiteral("the group modes' version 5_0 has a layout of its own"));
    // Set before the base prologue runs, so the flag already holds for that step and later ones.
    r.windowsPaths = true;
    return ThreadDataLoad::readPrologue(ds, r);
}

bool ThreadDataLoad_5_0::readModeHeader(const QString& version, QDataStream& ds, Reading& r)
{
    if (version != QLatin1String("5_0"))
        return false;
    keepModeHeader(ds, false, r);
    return true;
}

Node* ThreadDataLoad_5_0::readNodeEntry(QDataStream& ds, Reading& r, bool& placeholder)
{
    // The base method's own placeholder verdict is overwritten, except when it returns null.
    Node* node = ThreadDataLoad::readNodeEntry(ds, r, placeholder);
    // a node whose feature was never computed still has its path, and is loaded
    if (node)
        placeholder = node->path.isEmpty();
    return node;
}

void ThreadDataLoad_5_0::readEdgeRecord(QDataStream& ds, Edge& e)
{
    e.readLegacy(ds);
}
