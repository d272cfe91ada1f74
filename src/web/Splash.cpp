/*
 * Builds the entry page: a banner with background and logo pictures, then the navigation bar, into
 * which the product picture is added with its click handler bound here. A click sets the session
 * identity to the Calder value and shows a new sizing page, fully wired by CreateSizingPage.
 * Constructing the page also sets the session's entry-page preference flags.
 */
#include "web/Splash.h"

#include <memory>
#include <string>

#include "ui/WebApplication.h"
#include "web/SizingPageWiring.h"
#include "workflow/Navigation.h"
#include "workflow/UserSessionUnit.h"

namespace kesu::web {

TSplashForm::TSplashForm(ui::TWebApplication& app) : TPage(app, "TSplashForm") {
  Title = "Kesu ball valve sizing";
  // Each picture source is this installed-files URL followed by the file name.
  const std::string files = ui::TWebApplication::ApplicationFilesURL();

  auto& banner = Add<ui::TRegion>("BannerRegion");
  banner.CssClass = "banner";
  auto& background = Add<ui::TPicture>("BackgroundPicture", &banner);
  background.Src = files + "Background3.jpg";
  auto& strip = Add<ui::TRegion>("LogoStrip", &banner);
  strip.CssClass = "logostrip";
  auto& logo = Add<ui::TPicture>("LogoPicture", &strip);
  logo.Src = files + "MakerLogo.svg";
  logo.AltText = "Kesu valve sizing";

  // The product picture is added with the bar as its parent, so it appears inside the navigation
  // bar.
  auto& bar = AddNavigationBar(*this);
  auto& product = Add<ui::TPicture>("ProductPicture", &bar);
  product.Src = files + "PendleArrowandValve3.png";
  product.AltText = "Ball control valve sizing";
  product.Hint = "Size a ball control valve";
  Bind("ProductPicture", "click", [this](const ui::TEventParams& p) { ProductPictureClick(p); });

  // Building the entry page sets the session's preference flags.
  CurrentSession().SetEntryPagePreferences();
}

void TSplashForm::ProductPictureClick(const ui::TEventParams&) {
  // The identity is set before the new page is created and shown.
  CurrentSession().Identity = kCalderIdentity;
  WebApplication().ShowPage(CreateSizingPage(WebApplication()));
}

}  // namespace kesu::web
