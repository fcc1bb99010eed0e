/*
 * Streams an edge as id, key and level, so writer and reader must keep that order; the legacy
 * reader differs in taking the key as text.
 */
#include "data/Edge.h"

#include "core/Platform.h"
#include "data/Node.h"

#include <QTextCodec>

void Edge::readLegacy(QDataStream& s)
{
    qint32 id = 0;
    QString text;
    qint8 lv = 0;
    s >> id >> text >> lv;
    eid = id;
    key = Platform::localCodec()->fromUnicode(text);
    level = quint8(lv);
}

qint64 Edge::memSize() const
{
    return memSizeOfBytes(key) + 5;
}

QDataStream& operator<<(QDataStream& s, const Edge& e)
{
    s << qint32(e.eid) << e.key << qint8(e.level);
    return s;
}

QDataStream& operator>>(QDataStream& s, Edge& e)
{
    qint32 id = 0;
    QByteArray key;
    qint8 lv = 0;
    s >> id >> key >> lv;
    e.eid = id;
    e.key = key;
    // Undoes the sign: level 200 is written as -56 and comes back as 200.
    e.level = quint8(lv);
    return s;
}
