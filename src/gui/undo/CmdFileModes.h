#pragma once

// The undo commands of the three file modes: Bin file (mode 1), OpenCV file (13) and AvgHash
// file (20). They differ only in their frame class and their text.

#include "gui/frames/FrmAvgHashFileResultBase.h"
#include "gui/frames/FrmBinFileResultBase.h"
#include "gui/frames/FrmOpenCVFileResultBase.h"
#include "gui/undo/CmdNodeOf.h"

class CmdBFNodeDelete : public CmdNodeDeleteOf<FrmBinFileResultBase>
{
public:
    using CmdNodeDeleteOf::CmdNodeDeleteOf;
    QString text() const override;
};

class CmdBFNodeRename : public CmdNodeRenameOf<FrmBinFileResultBase>
{
public:
    using CmdNodeRenameOf::CmdNodeRenameOf;
    QString text() const override;
};

class CmdOpenCVFNodeDelete : public CmdNodeDeleteOf<FrmOpenCVFileResultBase>
{
public:
    using CmdNodeDeleteOf::CmdNodeDeleteOf;
    QString text() const override;
};

class CmdOpenCVFNodeRename : public CmdNodeRenameOf<FrmOpenCVFileResultBase>
{
public:
    using CmdNodeRenameOf::CmdNodeRenameOf;
    QString text() const override;
};

class CmdAvgHashFileNodeDelete : public CmdNodeDeleteOf<FrmAvgHashFileResultBase>
{
public:
    using CmdNodeDeleteOf::CmdNodeDeleteOf;
    QString text() const override;
};

class CmdAvgHashFileNodeRename : public CmdNodeRenameOf<FrmAvgHashFileResultBase>
{
public:
    using CmdNodeRenameOf::CmdNodeRenameOf;
    QString text() const override;
};
