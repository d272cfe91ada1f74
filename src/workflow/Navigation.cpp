#include "workflow/Navigation.h"

#include <string>

#include "ui/WebApplication.h"
#include "workflow/BrandSites.h"

namespace kesu {

namespace {

using ui::TEventParams;

void BindNewWindow(ui::TPage& page, const char* control, std::string url, const char* window) {
  page.Bind(control, "click", [&page, url = std::move(url), window](const TEventParams&) {
    page.WebApplication().AddToInitProc(
        ui::NewWindowScript(url, window, brand::kLinkWindowOptions));
  });
}

ui::TLabel& AddLink(ui::TPage& page, ui::TRegion& bar, const char* name, const char* caption) {
  auto& label = page.Add<ui::TLabel>(name, &bar);
  label.Caption = caption;
  return label;
}

}  // namespace

ui::TRegion& AddNavigationBar(ui::TPage& page, ui::TControl* parent) {
  const std::string files = ui::TWebApplication::ApplicationFilesURL();
  auto& bar = page.Add<ui::TRegion>("NavigationBar", parent);
  bar.CssClass = "navbar";

  AddLink(page, bar, "SitemapLink", "Sitemap");
  BindNewWindow(page, "SitemapLink", std::string(brand::kCalderSite) + "/sitemap", "Sitemap");

  auto& home = page.Add<ui::TPicture>("HomePicture", &bar);
  home.Src = files + "Home.svg";
  home.AltText = "Home";
  home.Hint = "Pendle home page";
  page.Bind("HomePicture", "click", [&page](const TEventParams&) {
    page.WebApplication().GoToURL(std::string(brand::kPendleSite) + "/");
  });

  auto& support = page.Add<ui::TPicture>("SupportPicture", &bar);
  support.Src = files + "Support.svg";
  support.AltText = "Technical support";
  support.Hint = "Technical support";
  BindNewWindow(page, "SupportPicture", std::string(brand::kPendleSite) + "/pages/techsupport.html",
                "Support");

  auto& divider = page.Add<ui::TPicture>("DividerPicture", &bar);
  divider.Src = files + "Divider.svg";

  AddLink(page, bar, "PrivacyLink", "Privacy");
  BindNewWindow(page, "PrivacyLink", std::string(brand::kCalderSite) + "/support/privacy-policy",
                "privacy");
  AddLink(page, bar, "CalderLink", "Calder Valve");
  BindNewWindow(page, "CalderLink", std::string(brand::kCalderSite) + "/", "Sitemap");
  AddLink(page, bar, "QorLink", "Qor Valve");
  BindNewWindow(page, "QorLink", std::string(brand::kQorSite) + "/", "Sitemap");
  AddLink(page, bar, "VantorellLink", "Vantorell Steam Traps");
  BindNewWindow(page, "VantorellLink", std::string(brand::kVantorellSite) + "/", "Sitemap");
  AddLink(page, bar, "MinisetLink", "Miniset Valve");
  BindNewWindow(page, "MinisetLink", std::string(brand::kMinisetSite) + "/", "Support");
  AddLink(page, bar, "CleanspanLink", "Cleanspan");
  BindNewWindow(page, "CleanspanLink", std::string(brand::kCleanspanSite) + "/", "Support");
  return bar;
}

}  // namespace kesu
