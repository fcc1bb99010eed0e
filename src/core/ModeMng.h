#pragma once

// The mode registry: for every MatchMode number (0 to 21) its display name, its
// explanation, the suffix of its data files and the tag that opens them ("RUVO_" + tag +
// "_" + version). Names and explanations are translated (context "QObject") when the
// registry is built, that is at the first look-up, so the catalogue installed at start-up
// decides their language; they do not follow a later language change until release().
//
// The OpenCV modes (13 to 15) have no name here: their mode entries take name, explanation
// and suffix from the ACT_MODE_OPENCV<n>_ETC settings; their suffix ".ocv%1.ruvo" carries a
// placeholder.
//
// The look-ups may be called from any thread (the data-file threads ask for tags).

#include "core/AuxEnum.h"

#include <QString>
#include <QStringList>

class ModeMng
{
public:
    // A number outside 0 to 21 gives the empty text.
    static QString name(int mode);
    static QString explain(int mode);
    static QString suffix(int mode);
    static QString tag(int mode);

    static QString name(MatchMode mode) { return name(int(mode)); }
    static QString explain(MatchMode mode) { return explain(int(mode)); }
    static QString suffix(MatchMode mode) { return suffix(int(mode)); }
    static QString tag(MatchMode mode) { return tag(int(mode)); }

    // Deletes the registry; the next look-up builds it again (translating afresh).
    static void release();

private:
    ModeMng();
    enum Column
    {
        NAME,
        EXPLAIN,
        SUFFIX,
        TAG
    };
    static QString lookUp(Column column, int mode);

    QStringList sName;
    QStringList sExplain;
    QStringList sSuffix;
    QStringList sTag;
};
