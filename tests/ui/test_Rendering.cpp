/*
 * Checks that rendered page HTML escapes every text the server supplies and gives each control an
 * id. HtmlEscape and JsonForScriptElement are tested on their own first. Then RenderActivePage
 * runs on a TWebApplication showing a TTestPage. That page's captions, edit text, combo items,
 * grid cell, hint, menu item, region and message are all set to one markup string, and the output
 * is searched for raw and escaped forms.
 */
#include <gtest/gtest.h>

#include "TestPage.h"
#include "ui/Html.h"
#include "ui/Protocol.h"

namespace kesu::ui {
namespace {

constexpr const char* kAttack = "<img src=x onerror=alert(1)>";

TEST(HtmlEscape, EscapesMarkupAndQuotes) {
  EXPECT_EQ(HtmlEscape(kAttack), "&lt;img src=x onerror=alert(1)&gt;");
  EXPECT_EQ(HtmlEscape("a&b \"c\" 'd'"), "a&amp;b &quot;c&quot; &#39;d&#39;");
  EXPECT_EQ(JsonForScriptElement(R"({"m":"</script><b>&"})"),
            R"({"m":"\u003c/script\u003e\u003cb\u003e\u0026"})");
}

TEST(RenderActivePage, ShowsEveryServerTextAsText) {
  TWebApplication app("id", "/nonexistent");
  auto page = std::make_unique<testing::TTestPage>(app);
  // The reference is taken before the page is moved into the application, which owns it from then
  // on; p is valid only while app keeps that page.
  auto& p = *page;
  app.ShowPage(std::move(page));
  // The attack string in every place a text is rendered.
  p.Get<TLabel>("PressLabel").Caption = kAttack;
  p.Get<TEdit>("PressEdit").Text = std::string("\"") + kAttack;
  p.Get<TComboBox>("UnitCombo").Items.push_back(kAttack);
  p.Get<TRadioButton>("GasRB").Caption = kAttack;
  p.Get<TGrid>("Grid").Cell(1, 0).Text = kAttack;
  // This colour would close its attribute and open an onclick if written unescaped; the onclick="
  // search below catches that.
  p.Get<TGrid>("Grid").Cell(1, 0).Color = std::string("red\" onclick=\"x");
  p.Get<TButton>("ActButton").Hint = kAttack;
  p.Get<TMenuItem>("HiddenToolItem").Caption = kAttack;
  p.Get<TRegion>("Box").Caption = kAttack;
  app.ShowMessage(std::string("</script>") + kAttack);

  const std::string html = RenderActivePage(app).Html;
  // No raw copy may survive anywhere, including the message, which passes through a script
  // element.
  EXPECT_EQ(html.find(kAttack), std::string::npos);
  EXPECT_EQ(html.find("</script><img"), std::string::npos);
  EXPECT_EQ(html.find("onclick=\""), std::string::npos);
  EXPECT_NE(html.find("&lt;img src=x onerror=alert(1)&gt;"), std::string::npos);
  // The title text comes from the test page and must be escaped like any other text.
  EXPECT_NE(html.find("<title>Test &lt;page&gt;</title>"), std::string::npos);
}

TEST(RenderActivePage, GivesEveryControlItsNameAsIdAndTiesLabelsToEntries) {
  TWebApplication app("id", "/nonexistent");
  app.ShowPage(std::make_unique<testing::TTestPage>(app));
  const std::string html = RenderActivePage(app).Html;
  for (TControl* control : app.ActivePage()->Controls()) {
    // Streaming the name identifies which control lacks its id.
    EXPECT_NE(html.find("id=\"" + control->Name() + "\""), std::string::npos) << control->Name();
  }
  // A label is tied to its edit through for=; a radio carries its group in name= and a data-ev
  // attribute for click events.
  EXPECT_NE(html.find("<label id=\"PressLabel\" class=\"k-label\" for=\"PressEdit\">"),
            std::string::npos);
  EXPECT_NE(html.find("type=\"radio\" id=\"GasRB\" name=\"Mat\" data-ev=\"click\""),
            std::string::npos);
  // Hidden controls are present but not shown.
  EXPECT_NE(html.find("id=\"ToolsMenu__box\" class=\"k-menuitem k-submenu\" hidden"),
            std::string::npos);
  EXPECT_NE(html.find("id=\"SecretButton\" class=\"k-button\" hidden"), std::string::npos);
}

}  // namespace
}  // namespace kesu::ui
