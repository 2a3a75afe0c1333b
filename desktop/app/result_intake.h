#pragma once
// The start of every frame: the workers' waiting messages are taken in, and what belongs to the
// open page's newest computation is moved into the page.

#include <vector>

#include "app/app_state.h"

namespace ob::desktop {

// Drains the channel without waiting. A result is applied only when its id is the newest
// computation's (ids change with every computation and every page, so a result never lands on
// another page); re-rasterised figures only when they are also of the theme on show.
void take_results(App& app);

// The page's figures made from a message's figures, in their order: a texture for each one
// with a picture.
std::vector<PageFigure> upload_figures(const TextureMaker& make_texture, std::vector<FigureItem> figures);

}  // namespace ob::desktop
