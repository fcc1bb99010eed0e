#pragma once

// Which frame class a mode entry of each matching mode gets. A frame class is added here once
// it exists; a mode without one gives its entries no frame (the window then never calls a
// frame for them). Tests put frames of their own in place.

#include "core/AuxEnum.h"

class Frm;
class ImgFeatureAvgHash;
class ImgFeatureOpenCV;

namespace FrmFactory {

// Makes the frame of entry frameIndex (no parent). The creator takes over the extractors it is
// given (it hands them to its data set); at most one of them is not null.
using Creator = Frm* (*)(int frameIndex, ImgFeatureAvgHash* avgHash, ImgFeatureOpenCV* openCV);

// The creator of mode's frames; null when mode has no frame class.
Creator creator(MatchMode mode);
// Puts c in place for mode (null removes it); returns the creator it replaced.
Creator setCreator(MatchMode mode, Creator c);

} // namespace FrmFactory
