#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "workflow/SizingPage.h"

// A saved sizing case on its way back to the page: the case save string and
// the saved-case cookie are read into one record, checked whole against the
// lists the page will offer, and only then restored, through the page's own
// controls and handlers in one fixed order.
namespace kesu::persist {

// What each field of the two saved forms holds, for messages that name a
// field: the case save string (29 fields joined by ";") and the saved-case
// cookie (25 fields joined by ",").
// clang-format off
inline constexpr std::string_view kSaveStringFields[] = {
    "brand identity",         // 1
    "model tab",              // 2
    "calculation mode",       // 3
    "normal results",         // 4
    "fluid state",            // 5
    "on/off sizing",          // 6
    "unused",                 // 7
    "fluid",                  // 8
    "valve size",             // 9
    "listed Cv",              // 10
    "flow",                   // 11
    "minimum flow",           // 12
    "trim",                   // 13
    "gage pressure",          // 14
    "linked diameters",       // 15
    "upstream pipe size",     // 16
    "downstream pipe size",   // 17
    "inlet pressure",         // 18
    "outlet pressure",        // 19
    "P2 entry",               // 20
    "flow unit position",     // 21
    "pipe schedule position", // 22
    "pressure unit position", // 23
    "ambient listed fluid",   // 24
    "valve family",           // 25
    "user name",              // 26
    "tag",                    // 27
    "trim port",              // 28
    "percentage of capacity", // 29
};
inline constexpr std::string_view kCookieFields[] = {
    "brand identity",         // 1
    "model tab",              // 2
    "calculating for Cv",     // 3
    "normal results",         // 4
    "fluid state",            // 5
    "on/off sizing",          // 6
    "unused",                 // 7
    "fluid position",         // 8
    "valve size position",    // 9
    "listed Cv position",     // 10
    "valve size",             // 11
    "listed Cv",              // 12
    "flow",                   // 13
    "minimum flow",           // 14
    "maximum flow",           // 15
    "gage pressure",          // 16
    "linked diameters",       // 17
    "upstream pipe size",     // 18
    "downstream pipe size",   // 19
    "inlet pressure",         // 20
    "outlet pressure",        // 21
    "P2 entry",               // 22
    "flow unit position",     // 23
    "pipe schedule position", // 24
    "pressure unit position", // 25
};
// The parts of a fluid row (field 8 of the save string).
inline constexpr std::string_view kFluidRowParts[] = {
    "name",                   // 1
    "specific gravity",       // 2
    "critical pressure",      // 3
    "critical temperature",   // 4
    "viscosity",              // 5
    "specific heat ratio",    // 6
    "vapour pressure",        // 7
    "temperature",            // 8
    "compressibility",        // 9
    "non-ambient",            // 10
    "superheat factor",       // 11
    "fluid state",            // 12
    "temperature scale",      // 13
};
// clang-format on

// The 13 texts of one fluid row, in the order of the save string's field 8:
// Name, SG, CritPress, CritTemp, Visc, SpecHeat, VapPress, Temperature,
// Compress, NonAmbient, Superheatfactor, Fluid, Scale.
inline constexpr std::size_t kFluidRowTexts = 13;
using TFluidRow = std::array<std::string, kFluidRowTexts>;

// The row of `list` at `position`, as the save string writes it. The columns
// are aligned from the top, but the built-in rows have no Fluid entry and the
// built-in liquids no Compress entry; such a row gets what an inserted row of
// its list holds there: the list's state code (`fluidCode`) and "1".
TFluidRow FluidRowAt(const TMatData& list, int position, std::string_view fluidCode);

// Inserts a row at the top of all 13 columns of `list`, so that the columns
// stay aligned whichever of them were shorter. The row counts as a fluid
// applied in this session (see CountInsertedFluid).
void InsertFluidRow(TMatData& list, const TFluidRow& row);

// Everything a restore sets; what a saved form does not hold stays empty.
struct TSavedCase {
  int ValveFamily = 1;
  int TabIndex = 0;
  int CalcMode = 1;  // 1 Cv, 2 flow, 3 specified flow
  bool Normal = true;
  int FluidState = 1;  // 1 liquid, 2 gas, 3 steam
  bool OnOff = true;

  // The fluid: a listed fluid by its name, a fluid row inserted first in the
  // state's lists, or a position in the state's fluid list.
  enum class TFluidBy { Name, Row, Position };
  TFluidBy FluidBy = TFluidBy::Name;
  std::string FluidName;
  TFluidRow FluidRow;
  int FluidPosition = -1;

  std::string SizeEntry;
  // A form that holds no trim chooses the size as the user does, which
  // starts the size's trims afresh (the round port fully open).
  bool ChooseSizeAsUser = false;
  std::string CvText;
  std::string Flow, MinFlow;
  std::optional<std::string> MaxFlow;
  std::optional<std::string> Percent;
  // The trim list ("Full Port" or "Red. Port") and the trim chosen in it;
  // empty when none is to be chosen.
  std::string TrimPort, Trim;

  bool Gage = true;
  bool LinkDiams = true;
  std::string UpDiam, DownDiam, InletPressure, OutletPressure;
  bool P2Entry = true;
  int FlowUnit = 0, Schedule = 0, PressUnit = 0;
  std::optional<bool> AmbientListed;
  std::optional<std::string> UserName, Tag;
};

// The fields of a saved form as texts, with what each one is, so that a bad
// field is refused by name. Fields are numbered from 1.
class TCaseFields {
 public:
  // Splits `text` at every `separator`, keeping empty fields, and refuses a
  // text with another number of fields than `names`. `refusal` starts every
  // message ("This is not a sizing file: ").
  TCaseFields(std::string_view text, char separator, std::span<const std::string_view> names,
              std::string refusal);

  const std::string& Text(int field) const;
  // A decimal whole number, blanks around it allowed.
  int Integer(int field) const;
  // A Boolean: a number (0 false, anything else true) or True/False.
  bool Boolean(int field) const;
  // A list position: -1 (nothing selected) up to count - 1.
  int Position(int field, std::size_t count) const;
  // An integer code from 1 to `last`.
  int Code(int field, int last) const;
  // A nominal pipe size: a number above zero before the first blank.
  void CheckPipeSize(int field) const;
  // Refuses the field: "<refusal>field n (name) is '<text>'<why>".
  [[noreturn]] void Refuse(int field, std::string_view why = {}) const;
  // The start of every message of this form ("<refusal>field n (name)").
  std::string FieldRefusal(int field) const;

 private:
  std::vector<std::string> fields_;
  std::span<const std::string_view> names_;
  std::string refusal_;
};

// Refuses, before anything is written, a text that a saved form could not
// give back: one that holds any of `separators` or a control character.
// `what` names the text for the user ("tag").
void CheckSavableText(std::string_view text, std::string_view what, std::string_view separators);

// Pressures, pipes and units stand as the same ten fields, in the same
// order, in every saved form: gage entry, linked pipes, upstream and
// downstream size, inlet and outlet pressure, P2 entry, flow unit, schedule
// and pressure unit positions.
inline constexpr std::size_t kPressurePipeUnitFields = 10;
// Their texts as the page holds them now.
std::array<std::string, kPressurePipeUnitFields> PressurePipeUnitTexts(const Tcalderform& page);
// Reads them from the fields starting at `first` into `c`, checking the
// positions against the lists the page will offer for the case's fluid state
// and the size entry `sized`.
void ReadPressuresPipesAndUnits(const TCaseFields& f, int first, const Tcalderform& page,
                                std::string_view sized, TSavedCase& c);

// A text quoted for a message, cut short when long.
std::string QuotedForMessage(std::string_view text);

// What the page will offer while the case is restored, for checking a case
// before anything changes.
std::size_t TabCount(const Tcalderform& page);
// The fluid list of a state (1 liquid, 2 gas, 3 steam) after its radio is
// clicked.
std::size_t FluidListLength(const Tcalderform& page, int state);
std::vector<std::string> SizeList(const Tcalderform& page, bool onOff);
// The entry of `sizes` the case is sized with: `text`, or the first entry
// when the list has no such text (the list then selects its first entry).
std::string SizeEntrySized(const std::vector<std::string>& sizes, const std::string& text);
std::size_t FlowUnitListLength(const Tcalderform& page, int state);
std::size_t PressureUnitListLength(const Tcalderform& page);
// The schedules offered for the pipes the case is sized with: those of the
// size entry when the diameters are linked, else of the two pipe sizes
// (which must be numbers).
std::size_t ScheduleListLength(std::string_view sizeEntry, bool linkDiams, std::string_view up,
                               std::string_view down);

// Restores a checked case, in this order: the initial inputs, the valve
// family and model tab, the calculation mode, the results mode, the user name
// and tag, the fluid state and fluid, the application type, the size, the
// listed Cv and flow entries, the trim at its percentage, gage or absolute,
// the pipes and pressures, P2 or ΔP, the unit and schedule positions, the
// ambient radio; then the save and load controls are hidden and the case is
// sized. Each handler runs as if the user had acted; the messages of the
// sizing runs before the entries are restored are dropped, since they speak
// of a half-restored case, and the final run gives the case's own.
void RestoreCase(Tcalderform& page, const TSavedCase& savedCase);

}  // namespace kesu::persist
