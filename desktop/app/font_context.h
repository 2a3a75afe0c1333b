#pragma once
// A GUI context of its own with the formula fonts installed and built, for typesetting without a
// window (the self-test, tests and benchmarks). The context that was current before is current
// again once it ends.

#include <memory>

#include "app/atlas_fonts.h"

struct ImGuiContext;

namespace ob::desktop {

class FontContext {
 public:
  FontContext();
  ~FontContext();
  FontContext(const FontContext&) = delete;
  FontContext& operator=(const FontContext&) = delete;

  const typeset::FontService& fonts() const { return *service_; }

 private:
  ImGuiContext* previous_;
  ImGuiContext* context_;
  std::unique_ptr<AtlasFontService> service_;
};

}  // namespace ob::desktop
