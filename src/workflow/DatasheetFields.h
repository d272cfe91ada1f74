#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The free-text entries of the customer data sheet: the page shows them on
// its tabs, the session keeps what was typed, the report prints each into
// its component. Position k in kDatasheetFields is entry k of the session's
// DatasheetList and of the report.
namespace kesu {

enum class DatasheetTab {
  Customer,
  Body,
  Trim,
  SpecialAcc,
  Actuator,
  Positioner,
  Switches,
  Airset,
  Tests,
  Revisions,
};
inline constexpr std::size_t kDatasheetTabCount = 10;

// The tab titles, in tab order (a blank before and after each).
inline constexpr std::array<std::string_view, kDatasheetTabCount> kDatasheetTabTitles = {
    " Customer ", " Body ",     " Trim ",   " Special Acc ", " Actuator ",
    " Positioner ", " Switches ", " Airset ", " Tests ",       " Revisions "};

struct TDatasheetField {
  DatasheetTab Tab;
  int Line;                   // data sheet line number; 0 for none
  std::string_view Caption;   // the entry's label; empty for none. On the
                              // Revisions tab: the column heading
  std::string_view Entry;     // the entry control's name
  std::string_view Component; // the report component it fills
};

inline constexpr std::size_t kDatasheetEntryCount = 120;

// The longest text of one entry: the report's widest field holds about 60
// characters on a line and cuts what does not fit visibly; 200 leaves room
// for notes while bounding what the session keeps for its 120 entries.
inline constexpr std::size_t kMaxDatasheetEntryChars = 200;

// Line 60 of the Actuator tab has a caption and no entry of its own: its
// values are the Max and Min entries of line 61.
inline constexpr std::string_view kAirSupplyCaption = "Available Air Supply Pressure:";

inline constexpr std::array<TDatasheetField, kDatasheetEntryCount> kDatasheetFields = {{
    {DatasheetTab::Customer, 0, "Project", "CustProj", "CustProject"},
    {DatasheetTab::Customer, 0, "Unit", "CustUnit", "Custunit"},
    {DatasheetTab::Customer, 0, "P.O.", "CustPO", "CustPO"},
    {DatasheetTab::Customer, 0, "Item", "CustItem", "Custitem"},
    {DatasheetTab::Customer, 0, "Contract", "CustContract", "Custcontract"},
    {DatasheetTab::Customer, 0, "*Mfr. Serial", "Custserial", "Custserial"},
    {DatasheetTab::Customer, 0, "Data Sheet", "CustDS", "CustDS"},
    {DatasheetTab::Customer, 0, "Spec", "Custspec", "Custspec"},
    {DatasheetTab::Customer, 0, "Tag", "Custtag", "Custtag"},
    {DatasheetTab::Customer, 0, "Dwg", "Custdwg", "Custdwg"},
    {DatasheetTab::Customer, 0, "Service", "Custservice", "Custservice"},
    {DatasheetTab::Body, 16, "*Type", "Bodytype16", "Bodytype16"},
    {DatasheetTab::Body, 17, "*Size", "Bodysize17", "Bodysize17"},
    {DatasheetTab::Body, 17, "ANSI Class", "Bodyansi17", "Bodyansi17"},
    {DatasheetTab::Body, 18, "Max Press/Temp", "Bodymaxpt18", "Bodymaxpt18"},
    {DatasheetTab::Body, 19, "*Mfr & Model", "Bodymfr19", "Bodymfr19"},
    {DatasheetTab::Body, 20, "*Body/Bonnet Matl", "Bodymatl20", "Bodymatl20"},
    {DatasheetTab::Body, 21, "*Liner Material/ID", "Bodyliner21", "Bodyliner21"},
    {DatasheetTab::Body, 22, "End Connection In", "Bodyendin22", "Bodyendin22"},
    {DatasheetTab::Body, 23, "End Connection Out", "Bodyendout23", "Bodyendout23"},
    {DatasheetTab::Body, 24, "Flg Face Finish", "Bodyflg24", "Bodyflg24"},
    {DatasheetTab::Body, 25, "End Ext/Matl", "Bodyendext25", "Bodyendext25"},
    {DatasheetTab::Body, 26, "*Flow Direction", "Bodyflowdir26", "Bodyflowdir26"},
    {DatasheetTab::Body, 27, "*Type of Bonnet", "bodybonnet27", "Bodybonnet27"},
    {DatasheetTab::Body, 28, "Lube & Iso Valve", "Bodylubevalve28", "Bodylubevalve28"},
    {DatasheetTab::Body, 28, "Lube", "Bodylube28", "Bodylube28"},
    {DatasheetTab::Body, 29, "*Packing Material", "Bodypackmat29", "Bodypackmat29"},
    {DatasheetTab::Body, 30, "*Packing Type", "Bodypacktype30", "Bodypacktype30"},
    {DatasheetTab::Body, 31, "", "Bodyextra31", "Bodyextra31"},
    {DatasheetTab::Trim, 32, "*Type", "Trimtype32", "Trimtype32"},
    {DatasheetTab::Trim, 33, "*Size", "Trimsize33", "Trimsize33"},
    {DatasheetTab::Trim, 33, "Rated Travel", "Trimtravel33", "Trimtravel33"},
    {DatasheetTab::Trim, 34, "Characteristic", "Trimchar34", "Trimchar34"},
    {DatasheetTab::Trim, 35, "*Balanced/Unbalanced", "Trimbalance35", "Trimbalance35"},
    {DatasheetTab::Trim, 36, "*Rated  Cv", "Trimcv36", "Trimcv36"},
    {DatasheetTab::Trim, 36, "F\xCA\x9F", "TrimFL36", "TrimFL36"},
    {DatasheetTab::Trim, 36, "Xt", "Trimxt36", "Trimxt36"},
    {DatasheetTab::Trim, 37, "*Plug/Ball/Disk Material", "Trimplug37", "Trimplug37"},
    {DatasheetTab::Trim, 38, "*Seat Material", "Trimseat38", "Trimseat38"},
    {DatasheetTab::Trim, 39, "Cage/Guide Material", "Trimcage39", "Trimcage39"},
    {DatasheetTab::Trim, 40, "*Stem Material", "Trimstem40", "Trimstem40"},
    {DatasheetTab::Trim, 41, "", "Trimextra41", "Trimextra41"},
    {DatasheetTab::Trim, 42, "", "Trimextra42", "Trimextra42"},
    {DatasheetTab::Trim, 43, "NEC Class", "Trimnec43", "Trimnec43"},
    {DatasheetTab::Trim, 43, "Group", "Trimgroup43", "Trimgroup43"},
    {DatasheetTab::Trim, 43, "Div", "Trimdiv43", "Trimdiv43"},
    {DatasheetTab::SpecialAcc, 44, "", "Specacc44", "Specacc44"},
    {DatasheetTab::SpecialAcc, 45, "", "Specacc45", "Specacc45"},
    {DatasheetTab::SpecialAcc, 46, "", "Specacc46", "Specacc46"},
    {DatasheetTab::SpecialAcc, 47, "", "Specacc47", "Specacc47"},
    {DatasheetTab::SpecialAcc, 48, "", "Specacc48", "Specacc48"},
    {DatasheetTab::SpecialAcc, 49, "", "Specacc49", "Specacc49"},
    {DatasheetTab::SpecialAcc, 50, "", "Specacc50", "Specacc50"},
    {DatasheetTab::SpecialAcc, 51, "", "Specacc51", "Specacc51"},
    {DatasheetTab::SpecialAcc, 52, "", "Specacc52", "Specacc52"},
    {DatasheetTab::Actuator, 53, "*Type", "Acttype53", "Acttype53"},
    {DatasheetTab::Actuator, 54, "*Mfr & Model", "Actmfr54", "Actmfr54"},
    {DatasheetTab::Actuator, 55, "*Size", "actsize55", "Actsize55"},
    {DatasheetTab::Actuator, 55, "Eff Area", "Actarea55", "Actarea55"},
    {DatasheetTab::Actuator, 56, "On/Off", "Actonoff56", "Actonoff56"},
    {DatasheetTab::Actuator, 56, "Modulating", "Actmod56", "Actmod56"},
    {DatasheetTab::Actuator, 57, "Spring Action Open/Close", "Actspring57", "Actspring57"},
    {DatasheetTab::Actuator, 58, "*Max Allowable Pressure", "Actmaxallow58", "Actmaxallow58"},
    {DatasheetTab::Actuator, 59, "*Min Required Pressure", "Actminreq59", "Actminreq59"},
    {DatasheetTab::Actuator, 61, "Max", "Actsupply61", "Actsupply61"},
    {DatasheetTab::Actuator, 61, "Min", "Actminsupply61", "Actminsupply61"},
    {DatasheetTab::Actuator, 62, "*Bench Range", "Actbench62", "Actbench62"},
    {DatasheetTab::Actuator, 63, "Actuator Orientation", "Actorient63", "Actorient63"},
    {DatasheetTab::Actuator, 64, "Handwheel Type", "Acthand64", "Acthand64"},
    {DatasheetTab::Actuator, 65, "Air Failure Valve", "Actairfail65", "Actairfail65"},
    {DatasheetTab::Actuator, 65, "Set at", "Actsetat65", "Actsetat65"},
    {DatasheetTab::Actuator, 66, "*Packing Material", "Actpack66", "Actpack66"},
    {DatasheetTab::Actuator, 67, "Input Signal", "Actinput67", "Actinput67"},
    {DatasheetTab::Positioner, 68, "*Type", "Postype68", "Postype68"},
    {DatasheetTab::Positioner, 69, "*Mfr & Model", "Posmfr69", "Posmfr69"},
    {DatasheetTab::Positioner, 70, "*On Incr Signal Output Incr/Decr", "Posonsig70", "Posonsig70"},
    {DatasheetTab::Positioner, 71, "*Gauges", "Posgauge71", "Posgauge71"},
    {DatasheetTab::Positioner, 71, "By-pass", "Posposby71", "Posposby71"},
    {DatasheetTab::Positioner, 72, "*Cam Characteristic", "Poscam72", "Poscam72"},
    {DatasheetTab::Positioner, 73, "", "Posextra73", "Posextra73"},
    {DatasheetTab::Switches, 74, "*Type", "Switchtype74", "Switchtype74"},
    {DatasheetTab::Switches, 74, "Quantity", "Switchquan74", "Switchquan74"},
    {DatasheetTab::Switches, 75, "*Mfr & Model", "Switchmfr75", "Switchmfr75"},
    {DatasheetTab::Switches, 76, "Contacts/Rating", "Switchcontact76", "Switchcontact76"},
    {DatasheetTab::Switches, 77, "Actuation Points", "Switchact77", "Switchact77"},
    {DatasheetTab::Switches, 78, "", "Switchextra78", "Switchextra78"},
    {DatasheetTab::Airset, 79, "*Mfr & Model", "Airsetmfr79", "Airsetmfr79"},
    {DatasheetTab::Airset, 80, "*Set Pressure", "Airsetsetp80", "Airsetsetp80"},
    {DatasheetTab::Airset, 81, "Filter", "Airsetfilter81", "Airsetfilter81"},
    {DatasheetTab::Airset, 81, "Gauge", "Airsetgauge81", "Airsetgauge81"},
    {DatasheetTab::Airset, 82, "", "Airsetextra82", "Airsetextra82"},
    {DatasheetTab::Tests, 83, "*Hydro Pressure", "Testhydro83", "Testhydro83"},
    {DatasheetTab::Tests, 84, "ANSI/FCI Leakage Class", "Testansi84", "Testansi84"},
    {DatasheetTab::Tests, 85, "", "Testextra85", "Testextra85"},
    {DatasheetTab::Tests, 86, "", "Testextra86", "Testextra86"},
    {DatasheetTab::Revisions, 0, "Rev", "Revrev1", "Revrev1"},
    {DatasheetTab::Revisions, 0, "Rev", "Revrev2", "Revrev2"},
    {DatasheetTab::Revisions, 0, "Rev", "Revrev3", "Revrev3"},
    {DatasheetTab::Revisions, 0, "Rev", "Revrev4", "Revrev4"},
    {DatasheetTab::Revisions, 0, "Rev", "Revrev5", "Revrev5"},
    {DatasheetTab::Revisions, 0, "Date", "Revdate1", "Revdate1"},
    {DatasheetTab::Revisions, 0, "Date", "Revdate2", "Revdate2"},
    {DatasheetTab::Revisions, 0, "Date", "Revdate3", "Revdate3"},
    {DatasheetTab::Revisions, 0, "Date", "Revdate4", "Revdate4"},
    {DatasheetTab::Revisions, 0, "Date", "Revdate5", "Revdate5"},
    {DatasheetTab::Revisions, 0, "Revision", "Revrevision1", "Revrevision1"},
    {DatasheetTab::Revisions, 0, "Revision", "Revrevision2", "Revrevision2"},
    {DatasheetTab::Revisions, 0, "Revision", "Revrevision3", "Revrevision3"},
    {DatasheetTab::Revisions, 0, "Revision", "Revrevision4", "Revrevision4"},
    {DatasheetTab::Revisions, 0, "Revision", "Revrevision5", "Revrevision5"},
    {DatasheetTab::Revisions, 0, "Orig", "Revorig1", "Revorig1"},
    {DatasheetTab::Revisions, 0, "Orig", "Revorig2", "Revorig2"},
    {DatasheetTab::Revisions, 0, "Orig", "Revorig3", "Revorig3"},
    {DatasheetTab::Revisions, 0, "Orig", "Revorig4", "Revorig4"},
    {DatasheetTab::Revisions, 0, "Orig", "Revorig5", "Revorig5"},
    {DatasheetTab::Revisions, 0, "App", "Revapp1", "Revapp1"},
    {DatasheetTab::Revisions, 0, "App", "Revapp2", "Revapp2"},
    {DatasheetTab::Revisions, 0, "App", "Revapp3", "Revapp3"},
    {DatasheetTab::Revisions, 0, "App", "Revapp4", "Revapp4"},
    {DatasheetTab::Revisions, 0, "App", "Revapp5", "Revapp5"},
}};

}  // namespace kesu
