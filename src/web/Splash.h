#pragma once

#include "ui/Page.h"

namespace kesu::web {

// The entry page every session shows first: the banner and the navigation
// bar, which here also holds the product picture that enters the sizing page.
class TSplashForm final : public ui::TPage {
 public:
  explicit TSplashForm(ui::TWebApplication& app);

  // The product picture: Identity 3 (Calder), then a new sizing page.
  void ProductPictureClick(const ui::TEventParams& params);
};

}  // namespace kesu::web
