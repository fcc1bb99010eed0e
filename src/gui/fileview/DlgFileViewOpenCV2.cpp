/*
 * Ties the shared feature dialog to OpenCV features: GrpSim recomputes zip sides, and both tables
 * have the dialog as parent.
 */
#include "gui/fileview/DlgFileViewOpenCV2.h"

#include "data/GrpSim.h"

DFVOpenCVTableWidget2::DFVOpenCVTableWidget2(QWidget* parent) : DFVTableWidget(parent)
{
    buildMenu();
}

DlgFileViewOpenCV2::DlgFileViewOpenCV2(QWidget* parent)
    : DlgFileViewFeatureOf<FeatureOpenCV, ImgFeatureOpenCV>(&GrpSim::openCVFromZipEntries, parent)
{
    setUpDialog(new DFVOpenCVTableWidget2(this), new DFVOpenCVTableWidget2(this));
}
