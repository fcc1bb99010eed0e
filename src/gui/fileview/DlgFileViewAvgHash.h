#pragma once

// The file view of the AvgHash group mode: the files of the two groups of a row, paired by the
// similarity of their average hashes.

#include "features/FeatureAvgHash.h"
#include "features/ImgFeatureAvgHash.h"
#include "gui/fileview/DFVTableWidget.h"
#include "gui/fileview/DlgFileViewFeature.h"

// The file table of the AvgHash group mode's file view.
class DFVAvgHashTableWidget2 : public DFVTableWidget
{
    Q_OBJECT
public:
    explicit DFVAvgHashTableWidget2(QWidget* parent = nullptr);
};

class DlgFileViewAvgHash : public DlgFileViewFeatureOf<FeatureAvgHash, ImgFeatureAvgHash>
{
    Q_OBJECT
public:
    explicit DlgFileViewAvgHash(QWidget* parent = nullptr);
};
