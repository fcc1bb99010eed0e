#pragma once

// The three file-layout result pages as the page tests run them: the settings store, the
// modes with their row names, and one data row per mode.

#include "core/AuxEnum.h"
#include "core/IniMng.h"

#include <QString>
#include <QtTest>

namespace TestSupport {

inline IniMng* ini()
{
    return IniMng::instance();
}

constexpr int kFileModes[] = {int(MatchMode::BIN_FILE), int(MatchMode::OPENCV_FILE), int(MatchMode::AVGHASH_FILE)};

inline QString fileModeName(int mode)
{
    return mode == int(MatchMode::BIN_FILE) ? "Bin" : (mode == int(MatchMode::OPENCV_FILE) ? "OpenCV" : "AvgHash");
}

// A data column "mode" with one row per file mode, named by fileModeName.
inline void addFileModeColumn()
{
    QTest::addColumn<int>("mode");
    for (int mode : kFileModes)
        QTest::newRow(qPrintable(fileModeName(mode))) << mode;
}

} // namespace TestSupport
