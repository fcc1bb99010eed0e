#pragma once

// The file view of the OpenCV group mode: the files of the two groups of a row, paired by the
// similarity of their keypoint histograms.

#include "features/FeatureOpenCV.h"
#include "features/ImgFeatureOpenCV.h"
#include "gui/fileview/DFVTableWidget.h"
#include "gui/fileview/DlgFileViewFeature.h"

// The file table of the OpenCV group mode's file view.
class DFVOpenCVTableWidget2 : public DFVTableWidget
{
    Q_OBJECT
public:
    explicit DFVOpenCVTableWidget2(QWidget* parent = nullptr);
};

class DlgFileViewOpenCV2 : public DlgFileViewFeatureOf<FeatureOpenCV, ImgFeatureOpenCV>
{
    Q_OBJECT
public:
    explicit DlgFileViewOpenCV2(QWidget* parent = nullptr);
};
