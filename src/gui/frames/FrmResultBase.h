#pragma once

// The form that every result frame shares: a QTableWidget "table" filling the frame through a
// QGridLayout "gridLayout", two columns with the headers "c1" and "c2" until the frame widens
// it to the FrmColumn set. Each result frame holds a Ui_FrmResultBase as its member ui and
// calls ui.setupUi(this) first in its constructor.

#include "gui/frames/FrmColumn.h"
#include "ui_FrmResultBase.h"
