#pragma once
// The figure with its picture now lives in the raster library; the window's files still name it
// here until their includes follow.

#include "raster/figure_item.h"
