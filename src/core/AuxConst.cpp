/*
 * Maps an edge key to a cell colour and tooltip by its leading text. A table function supplies the
 * entries and findMatchStyle picks one, returning a pointer into the table it was given.
 */
#include "core/AuxConst.h"

#include <QObject>

namespace AuxConst {

const QVector<MatchStyle>& binGroupMatchStyles()
{
    // Built on the first call and kept until the program ends, so pointers to entries stay valid.
    // No matchText here begins another, so a key fits at most one entry.
    static const QVector<MatchStyle> styles = {
        {"1:1:1", QColor(QStringLiteral("#32cd32")),
         QT_TRANSLATE_NOOP("FrmBinGroupResultBase", "same md5, same fname, same dname")},
        {"1:1:0", QColor(QStringLiteral("#c0ffc0")),
         QT_TRANSLATE_NOOP("FrmBinGroupResultBase", "same md5, same fname, diff dname")},
        {"1:0", QColor(QStringLiteral("#ffffc0")), QT_TRANSLATE_NOOP("FrmBinGroupResultBase", "same md5, diff fname")},
        {"0:1", QColor(QStringLiteral("#ffd0a0")), QT_TRANSLATE_NOOP("FrmBinGroupResultBase", "other include another")},
        {"0:0", QColor(QStringLiteral("#ffc0c0")), QT_TRANSLATE_NOOP("FrmBinGroupResultBase", "same part file")},
    };
    return styles;
}

const QVector<MatchStyle>& binFileMatchStyles()
{
    // Key "1:1:0" would match "1:1" here, so a group key needs the group table.
    static const QVector<MatchStyle> styles = {
        {"1:1", QColor(QStringLiteral("#c0ffc0")),
         QT_TRANSLATE_NOOP("FrmBinFileResultBase", "same feature, same fname")},
        {"1:0", QColor(QStringLiteral("#ffffc0")),
         QT_TRANSLATE_NOOP("FrmBinFileResultBase", "same feature, diff fname")},
        {"0:0", QColor(QStringLiteral("#ffc0c0")), QT_TRANSLATE_NOOP("FrmBinFileResultBase", "diff feature")},
    };
    return styles;
}

const MatchStyle* findMatchStyle(const QVector<MatchStyle>& styles, const QByteArray& key)
{
    // An empty key matches no entry of either table above and gives null.
    for (const MatchStyle& s : styles) {
        if (key.startsWith(s.matchText))
            return &s;
    }
    return nullptr;
}

const MatchStyle* findMatchStyle(const QVector<MatchStyle>& styles, const QString& key)
{
    for (const MatchStyle& s : styles) {
        if (key.startsWith(QLatin1String(s.matchText)))
            return &s;
    }
    return nullptr;
}

} // namespace AuxConst
