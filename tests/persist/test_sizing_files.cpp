// File, Save and Load: sizing files downloaded and uploaded, and cases kept in
// saved-case cookies, driven as the browser drives them (events through the
// page layer) where it matters what the browser sends.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "SizingCaseFixture.h"
#include "calc/TextLists.h"
#include "persist/CaseSaveString.h"
#include "persist/SavedCaseCookie.h"
#include "persist/SizingFiles.h"
#include "persist/Windows1252.h"
#include "ui/Encoding.h"
#include "ui/UserError.h"

namespace kesu {
namespace {

using nlohmann::json;
using test::SizingSession;
using Cookies = std::vector<std::pair<std::string, std::string>>;
const ui::TEventParams kNone;

// Key parameters of a keydown; 13 is the key code browsers send for Enter. The first saved-case
// test sends 65 to show that other keys save nothing.
json Enter() {
  return {{"Which", "13"}};
}

// A file as the page script sends it with the file chooser's change.
json File(const std::string& name, const std::string& bytes) {
  // The bytes travel base64-encoded. JSON strings must be valid Unicode, so raw bytes such as 0x00
  // or 0x81 could not be carried as they are.
  return {{"IWFile1", {{"name", name}, {"base64", ui::Base64Encode(bytes)}}}};
}

// The cookies a browser sends back after being given `set`: names and values
// as the Set-Cookie header carried them.
Cookies OnTheWire(const std::vector<ui::TCookie>& set) {
  // Each name and value is URL-form-encoded, as a browser returns it. A session built from these
  // must decode them, so it never sees the raw values the server set.
  Cookies sent;
  for (const ui::TCookie& c : set)
    sent.emplace_back(ui::UrlFormEncode(c.Name), ui::UrlFormEncode(c.Value));
  return sent;
}

// Uploads `bytes` as a sizing file and presses "Load".
ui::TEventReply Upload(SizingSession& s, const std::string& bytes) {
  // Load must be opened first so that the file chooser and the Load button are shown. The change
  // attaches the file, and the Load click gives the reply the tests check.
  s.Event("LoadMenu", "click");
  s.Event("IWFile1", "change", File("case.ksf", bytes));
  return s.Event("Loadbutton", "click");
}

std::vector<std::string> MessagesOf(const ui::TEventReply& reply) {
  // A reply without a "messages" entry gives an empty vector, so "no messages" compares equal to
  // {}.
  return reply.Body.value("messages", std::vector<std::string>{});
}

void Size(SizingSession& s, const std::string& entry) {
  // The selection is made through the session, and the change handler is called directly, as the
  // page would call it on a change.
  s.Choose(s.Page().SizeCombo, entry);
  s.Page().SizeComboChange(kNone);
}

// --- Sizing files ------------------------------------------------------------------

TEST(SizingFiles, SaveShowsTheNameBoxAndTheSaveButtonInsteadOfTheLoadControls) {
  // Load is opened before Save, so the checks below show Save hiding the controls that Load had
  // shown.
  SizingSession s;
  s.Event("LoadMenu", "click");
  s.Event("SaveMenu", "click");
  const Tcalderform& p = s.Page();
  EXPECT_TRUE(p.SaveAsEdit.Visible);
  EXPECT_EQ(p.SaveAsEdit.Text, "Kesusizing1");
  EXPECT_TRUE(p.savebutton.Visible);
  EXPECT_TRUE(p.SaveLoadlabel.Visible);
  EXPECT_EQ(p.SaveLoadlabel.Caption, "Save As:");
  EXPECT_FALSE(p.IWFile1.Visible);
  EXPECT_FALSE(p.Loadbutton.Visible);
  EXPECT_FALSE(p.LoadCombo.Visible);
}

TEST(SizingFiles, SaveDownloadsTheCaseSaveStringAsWindows1252TextWithoutALineEnd) {
  SizingSession s;
  // A non-ambient water at 150 gives a fluid name with a degree sign. The tag adds ü, an en dash
  // and €, all of which have one byte in Windows-1252.
  s.Page().NonAmbientRadio.Check();
  s.Page().NonAmbientRadioClick(kNone);
  s.Page().AmbTempEdit.Text = "150";
  s.Page().AmbientapplyClick(kNone);  // "(USR) Water @ 150°F"
  s.Page().TagEditBox.Text = "Kühler 5 – €";
  s.Event("SaveMenu", "click");
  // The name comes in the event parameters, as the browser sends the box's value with the click.
  const ui::TEventReply reply = s.Event("savebutton", "click", {{"SaveAsEdit", "Boiler feed"}});

  ASSERT_TRUE(reply.Download.has_value());
  EXPECT_EQ(reply.Download->FileName, "Boiler feed.ksf");
  EXPECT_EQ(reply.Download->ContentType, "application/ksf");
  const std::string saved = persist::Createsavestring(s.Page());
  const std::string& bytes = reply.Download->Bytes;
  // Decoding the downloaded bytes gives exactly the case's save string, so no character is lost or
  // changed.
  EXPECT_EQ(persist::DecodeWindows1252(bytes), saved);
  // One byte per character: "°" 0xB0, "ü" 0xFC, "–" 0x96, "€" 0x80.
  EXPECT_NE(bytes.find("@ 150\xB0"
                       "F"),
            std::string::npos);
  EXPECT_NE(bytes.find("K\xFChler 5 \x96 \x80;"), std::string::npos);
  // In UTF-8 the degree sign would be C2 B0, so the absence of any 0xC2 byte shows the text was
  // not written as UTF-8.
  EXPECT_EQ(bytes.find("\xC2"), std::string::npos);
  EXPECT_NE(bytes.back(), '\n');
  // After a successful save, the name box, the label and the Save button are hidden again.
  EXPECT_FALSE(s.Page().savebutton.Visible);
  EXPECT_FALSE(s.Page().SaveAsEdit.Visible);
  EXPECT_FALSE(s.Page().SaveLoadlabel.Visible);
  EXPECT_EQ(MessagesOf(reply), std::vector<std::string>{});
}

TEST(SizingFiles, SaveRefusesAnEmptyNameAndTextThatWindows1252CannotHold) {
  struct Case {
    std::string name, tag, message;
  };
  // Cases: an empty name, then tags whose first character outside Windows-1252 is named with its
  // code point.
  const Case cases[] = {
      {"", "", "Please enter a filename to save as."},
      {"Valve", "Ventil α",
       "This case cannot be saved as a sizing file: the tag contains 'α' (U+03B1), which a sizing "
       "file (Windows-1252 text) cannot hold"},
      {"Valve", "球阀",
       "This case cannot be saved as a sizing file: the tag contains '球' (U+7403), which a sizing "
       "file (Windows-1252 text) cannot hold"},
  };
  for (const Case& c : cases) {
    SizingSession s;
    s.Page().TagEditBox.Text = c.tag;
    s.Event("SaveMenu", "click");
    const ui::TEventReply reply = s.Event("savebutton", "click", {{"SaveAsEdit", c.name}});
    // On a refusal nothing is downloaded, exactly one message is given, and the name box and the
    // Save button stay shown so the user can correct them.
    EXPECT_FALSE(reply.Download.has_value()) << c.message;
    EXPECT_EQ(MessagesOf(reply), std::vector<std::string>{c.message});
    EXPECT_TRUE(s.Page().SaveAsEdit.Visible) << c.message;
    EXPECT_TRUE(s.Page().savebutton.Visible) << c.message;
  }
}

TEST(SizingFiles, ASavedFileLoadedInAnotherSessionReproducesTheCase) {
  SizingSession saving;
  saving.Page().GasRB.Check();
  saving.Page().GasRBClick(kNone);
  // The entry has two blanks before "Red.", as in the size list.
  Size(saving, "3.00 in  Red. Port");
  // Ø is a Windows-1252 character. The name must come back unchanged through the byte encoding.
  saving.Page().NameEditbox.Text = "A. Ørsted";
  saving.Event("SaveMenu", "click");
  const ui::TEventReply saved = saving.Event("savebutton", "click", {{"SaveAsEdit", "Gas"}});
  ASSERT_TRUE(saved.Download.has_value());

  SizingSession loading;
  const ui::TEventReply reply = Upload(loading, saved.Download->Bytes);
  EXPECT_EQ(MessagesOf(reply), std::vector<std::string>{});
  // The same results and the same save string in both sessions show the file reproduces the whole
  // case, not only what is shown.
  EXPECT_EQ(loading.Results(), saving.Results());
  EXPECT_EQ(persist::Createsavestring(loading.Page()), persist::Createsavestring(saving.Page()));
  EXPECT_EQ(loading.Page().NameEditbox.Text, "A. Ørsted");
  // After a successful load, the file chooser, the Load button and the label are hidden.
  EXPECT_FALSE(loading.Page().IWFile1.Visible);
  EXPECT_FALSE(loading.Page().Loadbutton.Visible);
  EXPECT_FALSE(loading.Page().SaveLoadlabel.Visible);
}

// A file of another copy of the program: Windows-1252 text, here with a line
// end an editor added.
TEST(SizingFiles, AWindows1252FileFromAnotherCopyLoads) {
  // The file has 29 semicolon-separated fields: 26 is the name, 27 the tag, 28 the port, 29 the
  // last value. It ends with CR LF. 0xFC is ü, 0x80 is €, 0xB0 is °; "\xB0" "C" is split because C
  // is a hex digit.
  const std::string file =
      "3;0;1;-1;1;-1;0;Water @ Ambient Temp (60-85 Deg. F);2.00 in  Full Port;260;100;5;nul;-1;-1;"
      "2.00 in;2.00 in;100;50;-1;0;0;0;-1;1;J\xFCrgen;Tag \x80 5\xB0"
      "C;Full Port;85\r\n";
  SizingSession s;
  const ui::TEventReply reply = Upload(s, file);
  EXPECT_EQ(MessagesOf(reply), std::vector<std::string>{});
  EXPECT_EQ(s.Page().NameEditbox.Text, "Jürgen");
  EXPECT_EQ(s.Page().TagEditBox.Text, "Tag € 5°C");
  EXPECT_EQ(s.Page().SizeCombo.Text(), "2.00 in  Full Port");
  // 100 gpm of water from 100 to 50 psig through the 2 in. full port.
  EXPECT_EQ(s.Page().ResultGrid.Cell(1, 1).Text, "18.70");
  // Row 19 of the result grid shows the flow condition for this case.
  EXPECT_EQ(s.Page().ResultGrid.Cell(19, 1).Text, "Cavitating");
}

TEST(SizingFiles, LoadWithoutAFileAsksForOne) {
  SizingSession s;
  s.Event("LoadMenu", "click");
  const ui::TEventReply reply = s.Event("Loadbutton", "click");
  EXPECT_EQ(MessagesOf(reply), std::vector<std::string>{"Please select a file to load."});
  // Without a file, the chooser stays shown so one can be picked.
  EXPECT_TRUE(s.Page().IWFile1.Visible);
}

// What is not a sizing file is refused with a message and restores nothing.
TEST(SizingFiles, AnUploadThatIsTooLargeOrNotTextIsRefusedAndRestoresNothing) {
  SizingSession source;
  // A valid sizing-file text from a fresh session, used as the base of the bad cases.
  const std::string good = persist::Createsavestring(source.Page());
  struct Case {
    std::string bytes, message;
  };
  const std::string no = "This is not a sizing file: ";
  const Case cases[] = {
      {std::string(64 * 1024 + 1, 'a'), no + "it is larger than 64 KiB"},
      {std::string(64 * 1024, 'a'), no + "it has 1 field instead of 29"},
      {good.substr(0, 4) + '\0' + good.substr(4), no + "it is not text (byte 0x00 at position 5)"},
      // A line end is allowed at the end only.
      {good + "\r\n\x1B",
       no + "it is not text (byte 0x0D at position " + std::to_string(good.size() + 1) + ")"},
      {good + "\x1B",
       no + "it is not text (byte 0x1B at position " + std::to_string(good.size() + 1) + ")"},
      {"\t" + good, no + "it is not text (byte 0x09 at position 1)"},
      {good.substr(0, 10) + "\x81" + good.substr(10), no + "it is not text (byte 0x81 at position "
                                                           "11)"},
      {good.substr(0, 10) + "\x7F" + good.substr(10), no + "it is not text (byte 0x7F at position "
                                                           "11)"},
      {"\x89PNG\r\n\x1A\n", no + "it is not text (byte 0x0D at position 5)"},
  };
  for (const Case& c : cases) {
    SizingSession s;
    // The flow is changed and refreshed first, so that any partial restore would show as a change
    // of state.
    s.Page().Flowedit.Text = "33";
    s.Page().RefreshButtonClick(kNone);
    s.Event("LoadMenu", "click");
    s.Event("IWFile1", "change", File("upload.ksf", c.bytes));
    s.Messages();
    // State snapshot taken just before the load. A refused load must leave it equal.
    const json before = s.State();
    const ui::TEventReply reply = s.Event("Loadbutton", "click");
    EXPECT_EQ(MessagesOf(reply), std::vector<std::string>{c.message});
    EXPECT_EQ(s.State(), before) << c.message;
    // After a refusal the chooser stays shown for another try.
    EXPECT_TRUE(s.Page().IWFile1.Visible) << c.message;
  }
}

// Every byte is a character of the code page, and each comes back as the same
// byte; characters the code page has no byte for are named.
TEST(SizingFiles, Windows1252BytesAndTextConvertBothWays) {
  std::string all;
  // Every byte except 0 decodes to a character and encodes back to the same byte, so the decoding
  // loses nothing.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const std::string text = persist::DecodeWindows1252(all);
  const persist::TWindows1252Bytes back = persist::EncodeWindows1252(text);
  EXPECT_FALSE(back.Unencodable.has_value());
  EXPECT_EQ(back.Bytes, all);
  EXPECT_EQ(persist::DecodeWindows1252("\x80\x85\x9F\xA0\xB0\xFF"), "€…Ÿ\u00A0°ÿ");

  struct Case {
    std::string text;
    char32_t unencodable;
    std::size_t at;
  };
  // UnencodableAt is a byte offset into the UTF-8 input. "°" takes two bytes, so α is at 2, and 🙂
  // after "x" is at 1. U+0080 has no byte, because 0x80 decodes to €. The invalid byte 0xFF is
  // reported as U+FFFD at offset 1. "a\xFF" "b" is split because b is a hex digit.
  const Case cases[] = {{"ab\u0080", 0x80, 2},
                        {"°α", 0x3B1, 2},
                        {"x🙂", 0x1F642, 1},
                        {"a\xFF"
                         "b",
                         0xFFFD, 1}};
  for (const Case& c : cases) {
    const persist::TWindows1252Bytes r = persist::EncodeWindows1252(c.text);
    ASSERT_TRUE(r.Unencodable.has_value()) << c.text;
    EXPECT_EQ(*r.Unencodable, c.unencodable);
    EXPECT_EQ(r.UnencodableAt, c.at);
  }
}

// --- Saved-case cookies ------------------------------------------------------------

TEST(SavedCaseCookies, EnterInTheNameBoxKeepsTheCaseInACookieForFiveYears) {
  SizingSession s;
  s.Event("SaveMenu", "click");
  // A key other than Enter sets no cookie and gives no message, and the name box stays open.
  const ui::TEventReply other =
      s.Event("SaveAsEdit", "keydown", {{"SaveAsEdit", "Line 4"}}, {{"Which", "65"}});
  EXPECT_TRUE(other.Cookies.empty());
  EXPECT_EQ(MessagesOf(other), std::vector<std::string>{});
  EXPECT_TRUE(s.Page().SaveAsEdit.Visible);

  const ui::TEventReply reply =
      s.Event("SaveAsEdit", "keydown", {{"SaveAsEdit", "Line 4"}}, Enter());
  ASSERT_EQ(reply.Cookies.size(), 1U);
  // The cookie name is "Kesusave" followed by the typed name. 1825 days is five years of 365 days.
  EXPECT_EQ(reply.Cookies[0].Name, "KesusaveLine 4");
  EXPECT_EQ(reply.Cookies[0].ExpiresDays, 1825);
  // The value has 25 comma-separated fields, the count the bad-case test below expects.
  EXPECT_EQ(reply.Cookies[0].Value,
            "0,0,-1,-1,1,-1,0,0,0,0,8.00 in  Full Port,9600,10,5,15,-1,-1,8.00 in,8.00 in,100,80,"
            "-1,0,0,0");
  EXPECT_EQ(MessagesOf(reply), std::vector<std::string>{"Line 4 Successfully saved"});
  // After saving, the name box and the label are hidden while the Save button stays shown.
  EXPECT_FALSE(s.Page().SaveAsEdit.Visible);
  EXPECT_FALSE(s.Page().SaveLoadlabel.Visible);
  EXPECT_TRUE(s.Page().savebutton.Visible);
}

// What a user saves with Enter comes back on a new page of the same browser:
// File, Load lists it, and choosing it restores the case.
TEST(SavedCaseCookies, ACaseSavedWithEnterComesBackInANewSessionOfTheSameBrowser) {
  struct Case {
    const char* name;
    std::function<void(SizingSession&)> setUp;
  };
  // Three setups that together touch liquid, gas and steam, min/normal/max flows, absolute
  // pressures, unlinked pipes and the last entry of several lists.
  const Case cases[] = {
      {"liquid, normal-minimum-maximum, 2 in. full port",
       [](SizingSession& s) {
         Size(s, "2.00 in  Full Port");
         s.Page().MMNRB.Check();
         s.Page().Flowedit.Text = "100";
         s.Page().MinFlowEdit.Text = "30";
         s.Page().MaxFlowedit.Text = "140";
         s.Page().MMNRBClick(kNone);
       }},
      {"gas in flow mode, absolute pressures, ΔP, last gas flow unit, last pressure unit",
       [](SizingSession& s) {
         Tcalderform& p = s.Page();
         p.GasRB.Check();
         p.GasRBClick(kNone);
         s.Choose(p.MaterialCombo, "Nitrogen");
         p.MaterialComboChange(kNone);
         p.FlowRB.Check();
         p.FlowRBClick(kNone);
         p.AbsP.Check();
         p.DeltaPRB.Check();
         // The last item is chosen by index, Items.size() - 1, so the test does not depend on the
         // unit names.
         p.FlowUnitCombo.ItemIndex = static_cast<int>(p.FlowUnitCombo.Items.size()) - 1;
         p.PressUnitCombo.ItemIndex = static_cast<int>(p.PressUnitCombo.Items.size()) - 1;
         p.InletPressEdit.Text = "1.5";
         p.OutletPressEdit.Text = "0.4";
         p.RefreshButtonClick(kNone);
       }},
      {"steam, control 1.50 at the round port, pipes 2 and 3 unlinked, last schedule",
       [](SizingSession& s) {
         Tcalderform& p = s.Page();
         p.SteamRB.Check();
         p.SteamRBClick(kNone);
         p.ControlRB.Check();
         p.ControlRBClick(kNone);
         Size(s, "1.50");
         p.LinkDiamsCheck.Checked = false;
         p.UpDiamEdit.Text = "2";
         p.DownDiamEdit.Text = "3";
         p.RefreshButtonClick(kNone);
         p.PipeSchedCombo.ItemIndex = static_cast<int>(p.PipeSchedCombo.Items.size()) - 1;
         p.RefreshButtonClick(kNone);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SizingSession saving;
    c.setUp(saving);
    saving.Messages();
    saving.Event("SaveMenu", "click");
    const ui::TEventReply saved =
        saving.Event("SaveAsEdit", "keydown", {{"SaveAsEdit", "Line 4"}}, Enter());
    ASSERT_EQ(saved.Cookies.size(), 1U);

    // An unrelated cookie whose value needs decoding ("+") comes first. Load must leave it out of
    // the list.
    Cookies browser = {{"KesuUserPreference", ";-1;0;x;0;0;0;Pref+7"}};
    for (const auto& cookie : OnTheWire(saved.Cookies)) browser.push_back(cookie);
    SizingSession loading(browser);
    loading.Event("LoadMenu", "click");
    ASSERT_TRUE(loading.Page().LoadCombo.Visible);
    // Entry 0 is the no-selection entry, so the saved case is entry 1.
    EXPECT_EQ(loading.Page().LoadCombo.Items,
              (std::vector<std::string>{"--Select a file --", "Line 4"}));
    const ui::TEventReply reply = loading.Event("LoadCombo", "change", {{"LoadCombo", 1}});
    EXPECT_EQ(MessagesOf(reply), std::vector<std::string>{});
    EXPECT_EQ(loading.Results(), saving.Results());
    // Recomputing the cookie value from the loaded page gives the saved value exactly, so every
    // field was restored.
    EXPECT_EQ(persist::SavedCaseCookieValue(loading.Page()), saved.Cookies[0].Value);
    EXPECT_FALSE(loading.Page().LoadCombo.Visible);
    EXPECT_FALSE(loading.Page().SaveLoadlabel.Visible);
    EXPECT_FALSE(loading.Page().IWFile1.Visible);
  }
}

// Names and texts travel URL-form-encoded ("+" a blank, "%2B" a plus, "%B0"
// the degree sign); what comes back is the text that was saved.
TEST(SavedCaseCookies, NamesAndTextsWithReservedCharactersComeBackAsTheyWere) {
  // The name holds ; = , ~ ° + %. A comma is allowed in the name, which is part of the cookie
  // name, but not in a text field (see the test after this one).
  const std::string name = "Pump 3; a=b,c~d ° +e%";
  SizingSession saving;
  Tcalderform& p = saving.Page();
  p.LinkDiamsCheck.Checked = false;
  p.UpDiamEdit.Text = "3 in;=~°+ x";
  p.DownDiamEdit.Text = "4 =;~ ° + y%41";
  p.RefreshButtonClick(kNone);
  // The case is checked to have calculated before it is saved.
  ASSERT_EQ(saving.Results().back(), "");
  saving.Event("SaveMenu", "click");
  const ui::TEventReply saved =
      saving.Event("SaveAsEdit", "keydown", {{"SaveAsEdit", name}}, Enter());
  ASSERT_EQ(saved.Cookies.size(), 1U);
  EXPECT_EQ(MessagesOf(saved), std::vector<std::string>{name + " Successfully saved"});

  // The loading session gets only the cookie as the browser would send it.
  SizingSession loading(OnTheWire(saved.Cookies));
  loading.Event("LoadMenu", "click");
  EXPECT_EQ(loading.Page().LoadCombo.Items, (std::vector<std::string>{"--Select a file --", name}));
  loading.Event("LoadCombo", "change", {{"LoadCombo", 1}});
  EXPECT_EQ(loading.Page().UpDiamEdit.Text, "3 in;=~°+ x");
  // "%41" comes back as typed, so the value is decoded exactly once.
  EXPECT_EQ(loading.Page().DownDiamEdit.Text, "4 =;~ ° + y%41");
  EXPECT_EQ(loading.Results(), saving.Results());
}

TEST(SavedCaseCookies, ATextHoldingACommaIsRefusedAndNoCookieIsSet) {
  SizingSession s;
  s.Page().LinkDiamsCheck.Checked = false;
  s.Page().UpDiamEdit.Text = "3 in, sch 40";
  s.Event("SaveMenu", "click");
  const ui::TEventReply reply = s.Event("SaveAsEdit", "keydown", {{"SaveAsEdit", "x"}}, Enter());
  // A comma in a text would split the comma-separated value, so the save is refused before any
  // cookie is set.
  EXPECT_TRUE(reply.Cookies.empty());
  EXPECT_EQ(MessagesOf(reply),
            std::vector<std::string>{"This case cannot be saved: the upstream pipe size contains "
                                     "',', which a saved case uses to separate its fields"});
}

TEST(SavedCaseCookies, LoadListsTheSavedCasesOfTheRequestOnlyAndOnlyWhenThereAreAny) {
  // With no cookie starting with "Kesusave", Load shows only the file chooser and the Load button.
  SizingSession none({{"KesuUserPreference", "x"}, {"UserMaterial1", "Oil"}});
  none.Event("LoadMenu", "click");
  EXPECT_FALSE(none.Page().LoadCombo.Visible);
  EXPECT_TRUE(none.Page().IWFile1.Visible);
  EXPECT_TRUE(none.Page().Loadbutton.Visible);
  EXPECT_EQ(none.Page().SaveLoadlabel.Caption, "Load:");

  SizingSession some;
  // "KesusaveA" is listed as "A" and "Kesusave" as an empty name. "KesusaveKesusave+B" becomes
  // "Kesusave B": only the first prefix is removed and "+" is decoded to a blank. UserMaterial1 is
  // not a saved case.
  some.App().SetRequestCookies({{"KesusaveA", "1"},
                                {"UserMaterial1", "Oil"},
                                {"Kesusave", "2"},
                                {"KesusaveKesusave+B", "3"}});
  some.Event("LoadMenu", "click");
  // Opening Load twice rebuilds the list rather than appending to it.
  some.Event("LoadMenu", "click");  // again: the list is not doubled
  const ui::TComboBox& list = some.Page().LoadCombo;
  EXPECT_TRUE(list.Visible);
  EXPECT_EQ(list.Items, (std::vector<std::string>{"--Select a file --", "A", "", "Kesusave B"}));
  EXPECT_EQ(list.ItemIndex, 0);
  // The no-selection entry restores nothing.
  const json before = some.State();
  some.Event("LoadCombo", "change", {{"LoadCombo", 0}});
  EXPECT_EQ(some.State(), before);
}

// A saved case that cannot be read is refused whole, naming what is wrong.
TEST(SavedCaseCookies, ABadSavedCaseIsRefusedAndChangesNothing) {
  SizingSession source;
  const std::string good = persist::SavedCaseCookieValue(source.Page());
  // Returns `good` with field `field` replaced; fields are numbered from 1. The fields are split
  // on commas and joined again with commas.
  const auto withField = [&](int field, const std::string& value) {
    std::vector<std::string> fields;
    SplitString(fields, good, ",");
    fields.at(static_cast<std::size_t>(field - 1)) = value;
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) out += (i > 0 ? "," : "") + fields[i];
    return out;
  };
  const std::string no = "This saved case cannot be read: ";
  struct Case {
    std::string sent;  // as the browser sends the value
    std::string message;
  };
  const Case cases[] = {
      {ui::UrlFormEncode(good + ",1"), no + "it has 26 fields instead of 25"},
      {ui::UrlFormEncode(withField(8, "99")),
       no + "field 8 (fluid position) is '99', but the list has 37 entries"},
      {ui::UrlFormEncode(withField(5, "steam")), no + "field 5 (fluid state) is 'steam'"},
      {ui::UrlFormEncode(withField(9, "24")),
       no + "field 9 (valve size position) is '24', but the list has 24 entries"},
      {ui::UrlFormEncode(withField(3, "maybe")), no + "field 3 (calculating for Cv) is 'maybe'"},
      {ui::UrlFormEncode(withField(25, "10")),
       no + "field 25 (pressure unit position) is '10', but the list has 10 entries"},
      {"0%2C0%2G1", "This saved case cannot be read: its cookie holds a broken escape"},
  };
  for (const Case& c : cases) {
    SizingSession s({{"KesusaveBad", c.sent}});
    s.Page().Flowedit.Text = "33";
    s.Event("LoadMenu", "click");
    // The combo's index is set as the browser's value will set it, so the snapshot taken next
    // already includes it.
    s.Page().LoadCombo.ItemIndex = 1;  // as the browser's value will set it
    s.Messages();
    const json before = s.State();
    const ui::TEventReply reply = s.Event("LoadCombo", "change", {{"LoadCombo", 1}});
    EXPECT_EQ(MessagesOf(reply), std::vector<std::string>{c.message});
    EXPECT_EQ(s.State(), before) << c.message;
  }
}

}  // namespace
}  // namespace kesu
