#pragma once

// Program-wide constants: fixed texts of the image viewer, the match colours of the Bin
// result frames and 2 pi.

#include <QColor>
#include <QString>
#include <QVector>
#include <QtGlobal>
#include <cmath>

namespace AuxConst {

// 2 pi, as twice the arc cosine of -1.
inline const double PI2 = 2.0 * std::acos(-1.0);

// Texts the image viewer shows. They are never translated.
inline const QString STR_FILE_NOT_FOUND = QStringLiteral("File Not Found");
inline const QString STR_LOW_MEMORY = QStringLiteral("Low Memory");
inline const QString STR_OUT_OF_MEMORY = QStringLiteral("Out of memory: %1 x %2"); // width, height

// Background colour and tooltip of a similarity cell whose edge key begins with matchText.
// The tooltip is a source text: the frame passes it through its own translation function.
struct MatchStyle
{
    const char* matchText;
    QColor color;
    const char* toolTip;
};

// The Bin group frame's classes, in the order in which a key is tested.
const QVector<MatchStyle>& binGroupMatchStyles();
// The Bin file frame's classes, in the order in which a key is tested.
const QVector<MatchStyle>& binFileMatchStyles();

// The first style whose matchText begins the key; null when none does.
const MatchStyle* findMatchStyle(const QVector<MatchStyle>& styles, const QByteArray& key);
const MatchStyle* findMatchStyle(const QVector<MatchStyle>& styles, const QString& key);

} // namespace AuxConst
