/*
 * Binds the command templates of CmdGroupOf.h to three frame classes and two text classes. A text
 * class must offer these seven static functions, because the templates' text() methods call them
 * by name. Each redo and undo passes text() to FrmRegistry::call, so the wording follows the
 * fields as they are then, including paths a frame wrote back. The frame class picks the registry,
 * so OpenCV and AvgHash commands stay separate types despite their common texts.
 */
#pragma once

// The undo commands of the three group modes: Bin group (17), OpenCV group (19) and AvgHash
// group (21). They differ only in their frame class and their texts; the AvgHash group
// commands read as the OpenCV group ones.

#include "gui/frames/FrmAvgHashGroupResultBase.h"
#include "gui/frames/FrmBinGroupResultBase.h"
#include "gui/frames/FrmOpenCVGroupResultBase.h"
#include "gui/undo/CmdGroupOf.h"

// The texts of the Bin group commands ("BG ...").
struct CmdBGTexts
{
    static QString dirDelete(const QString& path);
    // Gets only the new path, which after a redo is the one the group really got.
    static QString dirRename(const QString& newPath);
    // Gets the paths from before the swap, not the swapped ones.
    static QString dirSwap(const QString& pathA, const QString& pathB);
    // fname is relative to the group folder, which the text does not name.
    static QString fileDelete(const QString& fname);
    static QString fileListRename(const QStringList& oldNames, const QStringList& newNames);
    // Gets the names in the source folder, narrowed to the files that really moved once a step has
    // moved only some.
    static QString fileMove(const QStringList& names);
    static QString fileRename(const QString& oldName, const QString& newName);
};

// The texts of the OpenCV and AvgHash group commands ("OpenCVG ...").
struct CmdOpenCVGTexts
{
    static QString dirDelete(const QString& path);
    static QString dirRename(const QString& newPath);
    static QString dirSwap(const QString& pathA, const QString& pathB);
    static QString fileDelete(const QString& fname);
    // Lists all old names, then all new ones, not pairs: "from a.png,b.png to 1.png,2.png".
    static QString fileListRename(const QStringList& oldNames, const QStringList& newNames);
    static QString fileMove(const QStringList& names);
    static QString fileRename(const QString& oldName, const QString& newName);
};

using CmdBGDirDelete = CmdGroupDirDeleteOf<FrmBinGroupResultBase, CmdBGTexts>;
using CmdBGDirRename = CmdGroupDirRenameOf<FrmBinGroupResultBase, CmdBGTexts>;
using CmdBGDirSwap = CmdGroupDirSwapOf<FrmBinGroupResultBase, CmdBGTexts>;
using CmdBGFileDelete = CmdGroupFileDeleteOf<FrmBinGroupResultBase, CmdBGTexts>;
using CmdBGFileListRename = CmdGroupFileListRenameOf<FrmBinGroupResultBase, CmdBGTexts>;
using CmdBGFileMoveBetweenDir = CmdGroupFileMoveBetweenDirOf<FrmBinGroupResultBase, CmdBGTexts>;
using CmdBGFileRename = CmdGroupFileRenameOf<FrmBinGroupResultBase, CmdBGTexts>;

using CmdOpenCVGDirDelete = CmdGroupDirDeleteOf<FrmOpenCVGroupResultBase, CmdOpenCVGTexts>;
using CmdOpenCVGDirRename = CmdGroupDirRenameOf<FrmOpenCVGroupResultBase, CmdOpenCVGTexts>;
using CmdOpenCVGDirSwap = CmdGroupDirSwapOf<FrmOpenCVGroupResultBase, CmdOpenCVGTexts>;
using CmdOpenCVGFileDelete = CmdGroupFileDeleteOf<FrmOpenCVGroupResultBase, CmdOpenCVGTexts>;
using CmdOpenCVGFileListRename = CmdGroupFileListRenameOf<FrmOpenCVGroupResultBase, CmdOpenCVGTexts>;
using CmdOpenCVGFileMoveBetweenDir = CmdGroupFileMoveBetweenDirOf<FrmOpenCVGroupResultBase, CmdOpenCVGTexts>;
using CmdOpenCVGFileRename = CmdGroupFileRenameOf<FrmOpenCVGroupResultBase, CmdOpenCVGTexts>;

using CmdAvgHashGroupDirDelete = CmdGroupDirDeleteOf<FrmAvgHashGroupResultBase, CmdOpenCVGTexts>;
using CmdAvgHashGroupDirRename = CmdGroupDirRenameOf<FrmAvgHashGroupResultBase, CmdOpenCVGTexts>;
using CmdAvgHashGroupDirSwap = CmdGroupDirSwapOf<FrmAvgHashGroupResultBase, CmdOpenCVGTexts>;
using CmdAvgHashGroupFileDelete = CmdGroupFileDeleteOf<FrmAvgHashGroupResultBase, CmdOpenCVGTexts>;
using CmdAvgHashGroupFileListRename = CmdGroupFileListRenameOf<FrmAvgHashGroupResultBase, CmdOpenCVGTexts>;
using CmdAvgHashGroupFileMoveBetweenDir = CmdGroupFileMoveBetweenDirOf<FrmAvgHashGroupResultBase, CmdOpenCVGTexts>;
using CmdAvgHashGroupFileRename = CmdGroupFileRenameOf<FrmAvgHashGroupResultBase, CmdOpenCVGTexts>;
