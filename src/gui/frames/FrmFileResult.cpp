/*
 * Adds the image viewer's menu entry, and wires the edits before the link to the viewer.
 */
#include "gui/frames/FrmFileResult.h"

FrmFileResult::FrmFileResult(QWidget* parent) : FrmResult(parent) {}

void FrmFileResult::buildViewerEntry()
{
    actDlgImageViewer = addMenuAction(QT_TR_NOOP("DlgImageViewer"), nullptr, true);
}

void FrmFileResult::connectLayoutEntries()
{
    connectEdits();
    connectViewerLink();
}
