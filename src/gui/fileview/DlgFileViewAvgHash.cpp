/*
 * Sets up the average hash dialog by handing its base the zip reading function and one table for
 * each side.
 */
#include "gui/fileview/DlgFileViewAvgHash.h"

#include "data/GrpSim.h"

DFVAvgHashTableWidget2::DFVAvgHashTableWidget2(QWidget* parent) : DFVTableWidget(parent)
{
    buildMenu();
}

DlgFileViewAvgHash::DlgFileViewAvgHash(QWidget* parent)
    : DlgFileViewFeatureOf<FeatureAvgHash, ImgFeatureAvgHash>(&GrpSim::avgHashFromZipEntries, parent)
{
    setUpDialog(new DFVAvgHashTableWidget2(this), new DFVAvgHashTableWidget2(this));
}
