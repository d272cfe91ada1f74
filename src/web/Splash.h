#pragma once

#include "ui/Page.h"

namespace kesu::web {

// The brand the product picture chooses (Identity: 1 Miniset, 2 Cleanspan,
// 3 Calder).
inline constexpr int kCalderIdentity = 3;

// The entry page every session shows first: the banner and the navigation
// bar, which here also holds the product picture that enters the sizing page.
class TSplashForm final : public ui::TPage {
 public:
  explicit TSplashForm(ui::TWebApplication& app);

  // The product picture: Identity 3 (Calder), then a new sizing page.
  void ProductPictureClick(const ui::TEventParams& params);
};

}  // namespace kesu::web
