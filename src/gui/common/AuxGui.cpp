#include "gui/common/AuxGui.h"
