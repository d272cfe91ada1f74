// What a browser can make a sizing session keep and send: entry lengths on
// the sizing page and the data sheet, fluid names, the number of applied
// fluids, and forty rounds of applying a fluid with a very long name.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "CalderFixture.h"
#include "ui/Limits.h"
#include "ui/Protocol.h"
#include "ui/UserError.h"
#include "workflow/DatasheetPage.h"
#include "workflow/MaterialLists.h"

namespace kesu {
namespace {

using nlohmann::json;

class FluidLimits : public test::CalderFixture {
 protected:
  // A browser event as the page layer receives it; the answer's size on the wire.
  ui::TEventReply Send(const std::string& control, const json& values,
                       const std::string& event = "click") {
    const json request = {{"control", control}, {"event", event}, {"values", values}};
    return ui::ProcessEvent(Page().WebApplication(), request.dump());
  }
  static std::size_t Bytes(const ui::TEventReply& reply) {
    return ui::ToBrowserJson(reply.Body).size();
  }
  std::size_t NameBytes() {
    std::size_t bytes = 0;
    for (const TMatData* list :
         {&Session().LiqMatData, &Session().GasMatData, &Session().SteamMatData}) {
      for (const std::string& name : list->Name.Strings()) bytes += name.size();
    }
    return bytes;
  }
  void Open() {
    Radio("NonAmbientRadio").Check();
    Page().NonAmbientRadioClick(None());
  }
  // Applies the panel's fluid as typed; the message of a refusal, else "".
  std::string Apply(const std::string& name, const std::string& temperature) {
    Open();
    Edit("AmbMaterialEdit").Text = name;
    Edit("AmbTempEdit").Text = temperature;
    try {
      Page().AmbientapplyClick(None());
    } catch (const ui::TUserError& e) {
      return e.what();
    }
    return {};
  }
};

std::string Repeat(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// The attack, after the limits: each apply is answered with one short message
// and the lists do not change. The figures go to the closing note.
TEST_F(FluidLimits, FortyRoundsOfAHalfMillionCharacterNameKeepAndSendNothing) {
  const std::string name(500000, 'A');
  const int rowsBefore = Session().LiqMatData.Name.Count();
  const std::size_t namesBefore = NameBytes();
  std::size_t answers = 0, largest = 0;
  for (int round = 0; round < 40; ++round) {
    answers += Bytes(Send("NonAmbientRadio", json{{"NonAmbientRadio", true}}));
    const ui::TEventReply reply = Send("Ambientapply", json{{"AmbMaterialEdit", name}});
    ASSERT_EQ(reply.Body,
              (json{{"changes", json::array()},
                    {"messages", {"Fluid must be at most 155 characters long; it has 500000."}}}));
    answers += Bytes(reply);
    largest = std::max(largest, Bytes(reply));
  }
  EXPECT_EQ(Session().LiqMatData.Name.Count(), rowsBefore);
  EXPECT_EQ(NameBytes(), namesBefore);
  EXPECT_LT(answers, std::size_t{40} * 16 * 1024);
  std::printf(
      "40 rounds, 500000-character name: answers %zu bytes, largest %zu, liquid rows %d, "
      "name bytes in lists %zu\n",
      answers, largest, Session().LiqMatData.Name.Count(), NameBytes());
}

// The same rounds with the longest name the panel takes: every round inserts
// a fluid, and what one answer weighs stays put.
TEST_F(FluidLimits, FortyRoundsOfTheLongestNameStayBounded) {
  const std::string name(kMaxFluidNameChars, 'A');
  std::size_t answers = 0, largest = 0;
  for (int round = 0; round < 40; ++round) {
    answers += Bytes(Send("NonAmbientRadio", json{{"NonAmbientRadio", true}}));
    const ui::TEventReply reply =
        Send("Ambientapply", json{{"AmbMaterialEdit", name}, {"AmbTempEdit", "150"}});
    ASSERT_FALSE(reply.Body.contains("messages")) << reply.Body;
    answers += Bytes(reply);
    largest = std::max(largest, Bytes(reply));
  }
  EXPECT_EQ(Session().LiqMatData.Name.Count(), 37 + 40);
  EXPECT_LT(largest, std::size_t{64} * 1024);
  std::printf(
      "40 rounds, 80-character name: answers %zu bytes, largest %zu, liquid rows %d, "
      "name bytes in lists %zu\n",
      answers, largest, Session().LiqMatData.Name.Count(), NameBytes());
}

TEST_F(FluidLimits, FluidNamesPastTheLimitAreRefusedAndChangeNothing) {
  const std::string eighty(80, 'n');
  struct Case {
    const char* what;
    std::string typed;
    const char* temperature;
    std::string listed;   // the name inserted; empty when refused
    std::string message;  // the refusal
  };
  const Case cases[] = {
      {"80 characters", eighty, "150", "(USR) " + eighty + " @ 150°F", ""},
      {"81 characters", eighty + "n", "150", "",
       "A fluid's name must be at most 80 characters long; this one has 81."},
      {"81 two-byte characters", Repeat("é", 81), "150", "",
       "A fluid's name must be at most 80 characters long; this one has 81."},
      {"half a million characters", std::string(500000, 'A'), "150", "",
       "A fluid's name must be at most 80 characters long; this one has 500000."},
      // The prefix and the temperature the lists add are not the user's.
      {"80 characters listed before", "(USR) " + eighty + " @ 120°F", "150",
       "(USR) " + eighty + " @ 150°F", ""},
      // Inside the band the typed text is kept whole, temperature and all.
      {"80 characters and a long tail inside the band", eighty + " @ " + std::string(66, 't'), "70",
       "(USR) " + eighty + " @ " + std::string(66, 't'), ""},
      {"a tail past the entry inside the band", eighty + " @ " + std::string(67, 't'), "70", "",
       "Fluid with its \"(USR) \" prefix must be at most 155 characters long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int rows = Session().LiqMatData.Name.Count();
    const std::string nameBefore = Session().NonAmbientData.Name;
    EXPECT_EQ(Apply(c.typed, c.temperature), c.message);
    if (c.message.empty()) {
      EXPECT_EQ(Session().LiqMatData.Name.Count(), rows + 1);
      EXPECT_EQ(Session().LiqMatData.Name.Get(0), c.listed);
      continue;
    }
    EXPECT_EQ(Session().LiqMatData.Name.Count(), rows);
    EXPECT_EQ(Session().NonAmbientData.Name, nameBefore);
    EXPECT_TRUE(C<ui::TRegion>("AmbientRegion").Visible);
  }
}

// Each list keeps the fifty fluids applied last; the oldest leaves every
// column, so the columns stay aligned.
TEST_F(FluidLimits, AHundredAppliedFluidsKeepTheNewestFifty) {
  const std::string firstListed = Session().LiqMatData.Name.Get(0);
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(Apply("Fluid " + std::to_string(i), "150"), "");
  }
  const TMatData& liq = Session().LiqMatData;
  EXPECT_EQ(liq.InsertedFluids, kMaxInsertedFluids);
  EXPECT_EQ(liq.Name.Count(), 37 + 50);
  EXPECT_EQ(liq.Name.Get(0), "(USR) Fluid 99 @ 150°F");
  EXPECT_EQ(liq.Name.Get(49), "(USR) Fluid 50 @ 150°F");
  EXPECT_EQ(liq.Name.Get(50), firstListed);
  for (const StringList* column :
       {&liq.SG, &liq.CritPress, &liq.CritTemp, &liq.Visc, &liq.SpecHeat, &liq.VapPress,
        &liq.Temperature, &liq.NonAmbient, &liq.Superheatfactor, &liq.Scale}) {
    EXPECT_EQ(column->Count(), 87);
  }
  EXPECT_EQ(liq.Compress.Count(), 50);  // only applied liquids have one
  EXPECT_EQ(liq.Fluid.Count(), 50);
  EXPECT_EQ(Combo("MaterialCombo").Items.size(), 87U);

  Radio("GasRB").Check();
  Page().GasRBClick(None());
  for (int i = 0; i < 100; ++i) ASSERT_EQ(Apply("Gas " + std::to_string(i), "150"), "");
  EXPECT_EQ(Session().GasMatData.Name.Count(), 33 + 50);
  EXPECT_EQ(Session().GasMatData.Compress.Count(), 83);
  EXPECT_EQ(Session().GasMatData.Name.Get(0), "(USR) Gas 99 @ 150°F");
  EXPECT_EQ(Session().LiqMatData.Name.Count(), 87);  // a list of its own
}

// Over-long values for each kind of entry, through the page layer: refused
// with a message naming the entry; one character less goes in.
TEST_F(FluidLimits, EveryKindOfEntryRefusesATextPastItsLength) {
  Open();
  Page().SaveLoadlabel.Caption = "Save As:";  // as "Save" shows it
  Page().SaveAsEdit.Visible = true;
  struct Case {
    const char* entry;
    std::size_t sent;
    std::string message;
  };
  const Case cases[] = {
      {"InletPressEdit", 65, "P1 Inlet pres. must be at most 64 characters long; it has 65."},
      {"AmbTempEdit", 65, "Inlet temp must be at most 64 characters long; it has 65."},
      {"AmbMaterialEdit", 156, "Fluid must be at most 155 characters long; it has 156."},
      {"TagEditBox", 81, "Tag No. must be at most 80 characters long; it has 81."},
      {"SaveAsEdit", 81, "Save As must be at most 80 characters long; it has 81."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const std::string before = Edit(c.entry).Text;
    const ui::TEventReply reply =
        Send("AutocalcCheckbox", json{{c.entry, std::string(c.sent, '1')}});
    EXPECT_EQ(reply.Body, (json{{"changes", json::array()}, {"messages", {c.message}}}));
    EXPECT_EQ(Edit(c.entry).Text, before);
    Send("AutocalcCheckbox", json{{c.entry, std::string(c.sent - 1, '1')}});
    EXPECT_EQ(Edit(c.entry).Text, std::string(c.sent - 1, '1'));
    Edit(c.entry).Text = before;
  }
}

TEST_F(FluidLimits, DatasheetEntriesTakeTwoHundredCharacters) {
  auto owned = std::make_unique<TDatasheet>(Page().WebApplication(), Session());
  TDatasheet& sheet = *owned;
  Page().WebApplication().ShowPage(std::move(owned));
  for (std::size_t k = 0; k < kDatasheetEntryCount; ++k) {
    ASSERT_EQ(sheet.Entry(k).MaxLength, kMaxDatasheetEntryChars) << k;
  }
  struct Case {
    const char* entry;
    std::string message;
  };
  const Case cases[] = {
      {"CustProj", "Project must be at most 200 characters long; it has 201."},
      // A revision entry has no label: its hint names its column and row.
      {"Revrev1", "Rev 1 must be at most 200 characters long; it has 201."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const json request = {{"control", "IWImageFile2"},
                          {"event", "click"},
                          {"values", {{c.entry, std::string(201, 'p')}}}};
    const ui::TEventReply reply = ui::ProcessEvent(Page().WebApplication(), request.dump());
    EXPECT_EQ(reply.Body, (json{{"changes", json::array()}, {"messages", {c.message}}}));
    EXPECT_EQ(sheet.Get<ui::TEdit>(c.entry).Text, "");
    EXPECT_EQ(Page().WebApplication().ActivePage(), &sheet);  // the page stays
  }
}

// Every page's inputs fit one event twice over.
TEST_F(FluidLimits, EveryInputOfAPageFitsOneEvent) {
  const auto inputs = [](const ui::TPage& page) {
    std::size_t n = 0;
    for (const ui::TControl* control : page.Controls()) n += control->IsInput() ? 1 : 0;
    return n;
  };
  const TDatasheet sheet(Page().WebApplication(), Session());
  std::printf("inputs: sizing page %zu, data sheet %zu\n", inputs(Page()), inputs(sheet));
  EXPECT_LE(2 * inputs(Page()), ui::limits::kMaxEventValues);
  EXPECT_LE(2 * inputs(sheet), ui::limits::kMaxEventValues);
}

}  // namespace
}  // namespace kesu
