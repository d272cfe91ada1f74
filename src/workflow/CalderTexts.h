#pragma once

#include <string_view>

// The sizing page's own texts: captions, labels, result rows and messages.
namespace kesu::calder_text {

inline constexpr std::string_view kLineBreak = "\r\n";

// Calculation and results mode.
inline constexpr std::string_view kFlowRate = "Flow rate";
inline constexpr std::string_view kFlowCoefficient = "Flow Coeff. (Cv)";
inline constexpr std::string_view kMinFlowRate = "Min flow rate";
inline constexpr std::string_view kMaxFlowRate = "Max flow rate";
inline constexpr std::string_view kTargetFlow = "Target Flow";

// Gage/absolute menu entry.
inline constexpr std::string_view kSwitchToAbs = "Switch to Abs P entry";
inline constexpr std::string_view kSwitchToGage = "Switch to Gage P entry";

// Version and administrator login.
inline constexpr std::string_view kVersionPrefix = "Version: ";
inline constexpr std::string_view kInvalidPassword = "Invalid password";

// Multi-case and Enhanced NMM sequences: the accept button's prompts.
inline constexpr std::string_view kMinimumConditionsPrompt = "Minimum Conditions; Accept?";
inline constexpr std::string_view kNormalConditionsPrompt = "Normal Conditons; Accept?";
inline constexpr std::string_view kMaximumConditionsPrompt = "Maximum Conditions; Accept?";
inline constexpr std::string_view kCasePromptPrefix = "Case No. ";
inline constexpr std::string_view kCasePromptSuffix = " Accept?";
inline constexpr std::string_view kCancelSequence = "Cancel";
inline constexpr std::string_view kCancelSequenceHint =
    "Leaves the sequence; the conditions accepted so far are dropped";

// Messages.
inline constexpr std::string_view kClickRefresh = "Click refresh to update";
inline constexpr std::string_view kFieldPrefix = "Field: ";
inline constexpr std::string_view kMustBePositive = " must be greater than 0";
inline constexpr std::string_view kMustNotBeNegative = " must not be negative";
inline constexpr std::string_view kTooLarge = " must be at most ";
inline constexpr std::string_view kNoFiniteResult =
    "These entries give no finite result; check the flow, the pressures and the fluid's "
    "properties.";
inline constexpr std::string_view kBelowVacuum = " must not be below vacuum (";
inline constexpr std::string_view kAboveInlet = " must not exceed the absolute inlet pressure (";
inline constexpr std::string_view kAboveAbsoluteZero = " must be above absolute zero";
// Advice on pipe velocities: "P1 pipe velocity 34.2 ft/s is above 30 ft/s,
// the usual limit for liquids" / "... Mach 0.41 (452.3 ft/s) is above Mach
// 0.3, the usual limit for gases and steam".
inline constexpr std::string_view kAdviceP1Pipe = "P1 pipe velocity ";
inline constexpr std::string_view kAdviceP2Pipe = "P2 pipe velocity ";
inline constexpr std::string_view kAdviceValveOutlet = "Valve outlet velocity (nominal bore) ";
inline constexpr std::string_view kAdviceAtMaxFlow = " at maximum flow";
inline constexpr std::string_view kAdviceFtPerS = " ft/s";
inline constexpr std::string_view kAdviceMach = "Mach ";
inline constexpr std::string_view kAdviceAbove = " is above ";
inline constexpr std::string_view kAdviceLiquidLimit = " ft/s, the usual limit for liquids";
inline constexpr std::string_view kAdviceGasLimit = ", the usual limit for gases and steam";
// The proposed valve and the travel at the normal Cv (Cv sizing):
// "Proposed valve: 3.00 in  Full Port, listed Cv 480 covers the required Cv 18.70"
// "Proposed valve: 3.00, round port Cv 420 at 90 % travel covers the required Cv 18.70"
// "No listed valve covers the required Cv 5000"
// "The selected trim passes the normal Cv 18.70 at 42.3 % travel"
inline constexpr std::string_view kAdviceProposed = "Proposed valve: ";
inline constexpr std::string_view kAdviceListedCv = ", listed Cv ";
inline constexpr std::string_view kAdviceRoundPortCv = ", round port Cv ";
inline constexpr std::string_view kAdviceAtTravel = " at ";
inline constexpr std::string_view kAdviceTravelPercent = " % travel";
inline constexpr std::string_view kAdviceCovers = " covers the required Cv ";
inline constexpr std::string_view kAdviceNoneCovers = "No listed valve covers the required Cv ";
inline constexpr std::string_view kAdviceTrimPasses = "The selected trim passes the normal Cv ";
inline constexpr std::string_view kAdviceTrimShort =
    "The selected trim fully open passes less than the normal Cv ";

// The answer of the IEC 60534-2-1 equations beside the results:
// "IEC 60534-2-1: Cv 18.71, differs by 0.05 %", or "... flow 99.93, ...", or
// "IEC 60534-2-1: no answer (the reason)".
inline constexpr std::string_view kSecondOpinionPrefix = "IEC 60534-2-1: ";
inline constexpr std::string_view kSecondOpinionCv = "Cv ";
inline constexpr std::string_view kSecondOpinionFlow = "flow ";
inline constexpr std::string_view kSecondOpinionDiffers = ", differs by ";
inline constexpr std::string_view kSecondOpinionPercent = " %";
inline constexpr std::string_view kSecondOpinionNoAnswer = "no answer (";

// The predicted noise beside the results:
// "Predicted noise (IEC 60534-8-4): 72.3 dB(A) at 1 m, cavitating", with
// Norm+Min+Max "... Norm 72.3, Min 60.1, Max 80.2 dB(A) at 1 m"; the
// reports' noise texts "Predicted noise: 72.3 dB".
inline constexpr std::string_view kNoiseLiquid = "Predicted noise (IEC 60534-8-4): ";
inline constexpr std::string_view kNoiseGas = "Predicted noise (IEC 60534-8-3): ";
inline constexpr std::string_view kNoiseUnit = " dB(A) at 1 m";
inline constexpr std::string_view kNoiseNorm = "Norm ";
inline constexpr std::string_view kNoiseMin = ", Min ";
inline constexpr std::string_view kNoiseMax = ", Max ";
inline constexpr std::string_view kNoiseNone = "n/a";
inline constexpr std::string_view kNoiseNoEstimate = "no estimate (";
inline constexpr std::string_view kPrintNoisePrefix = "Predicted noise: ";
inline constexpr std::string_view kPrintNoiseUnit = " dB";
inline constexpr std::string_view kDetailsNoise = "Noise LpAe, 1 m from the pipe:";
inline constexpr std::string_view kDetailsNoiseUnit = " dB(A)";
inline constexpr std::string_view kDetailsSecondOpinion = "IEC 60534-2-1:";

// The factors behind the results, shown on request.
inline constexpr std::string_view kShowDetails = "Details";
inline constexpr std::string_view kHideDetails = "Hide details";
inline constexpr std::string_view kDetailsP1 = "P1 (absolute):";
inline constexpr std::string_view kDetailsP2 = "P2 (absolute):";
inline constexpr std::string_view kDetailsDeltaP = "\u0394P:";
inline constexpr std::string_view kDetailsX = "x = \u0394P / P1:";
inline constexpr std::string_view kDetailsFp = "Fp:";
inline constexpr std::string_view kDetailsFL = "F\u029f:";
inline constexpr std::string_view kDetailsFF = "FF:";
inline constexpr std::string_view kDetailsDeltaPMax = "\u0394P max = F\u029f\u00b2 (P1 - FF Pv):";
inline constexpr std::string_view kDetailsSigma = "\u03c3 = (P1 - Pv) / \u0394P:";
inline constexpr std::string_view kDetailsFR = "FR:";
inline constexpr std::string_view kDetailsRev = "Rev:";
inline constexpr std::string_view kDetailsFk = "Fk = k / 1.4:";
inline constexpr std::string_view kDetailsXT = "xT:";
inline constexpr std::string_view kDetailsXChoked = "Fk xT:";
inline constexpr std::string_view kDetailsY = "Y:";
inline constexpr std::string_view kDetailsChoked = "Choked flow:";
inline constexpr std::string_view kDetailsNoFp = "none (no real value for these pipes)";
inline constexpr std::string_view kPsia = " psia";
inline constexpr std::string_view kPsi = " psi";
inline constexpr std::string_view kResultsOutOfDate =
    "Results are out of date: the last sizing stopped at an entry. Correct it and size again.";
inline constexpr std::string_view kTargetUnreachable =
    "The target flow cannot be reached with this valve: the nearest is ";
inline constexpr std::string_view kInvalidInlet = "Invalid Inlet Pressure - please re-enter";
inline constexpr std::string_view kSteamLimitStart = "Program limitation is ";
inline constexpr std::string_view kSteamLimitEnd = " for Steam Sizing";
inline constexpr std::string_view kPleaseReenter = "Please re-enter";
inline constexpr std::string_view kInletBelowVapour = "Inlet Pressure lower than vapor pressure";
inline constexpr std::string_view kInletAdjusted = "Inlet Pressure has been temporarily adjusted";
inline constexpr std::string_view kOutletNotBelowInlet =
    "Outlet Pressure must be less than Input Pressure";
inline constexpr std::string_view kOutletAdjusted = "Outlet Pressure has been temporarily adjusted";

// Results grid.
inline constexpr std::string_view kHeaderResults = "Results ";
inline constexpr std::string_view kHeaderDesignFluid = "Design Fluid ";
inline constexpr std::string_view kHeaderAdditional = "Additional Flow Information ";
inline constexpr std::string_view kHeaderNotifications = "Notifications ";
inline constexpr std::string_view kCalculatedCv = "Calculated Cv: ";
inline constexpr std::string_view kCalculatedFlow = "Calculated Flow: ";
inline constexpr std::string_view kSelectedCv = "Selected Cv: ";
inline constexpr std::string_view kUsing = "Using: ";
inline constexpr std::string_view kFluid = "Fluid: ";
inline constexpr std::string_view kVapourPressure = "Vapor pressure: ";
inline constexpr std::string_view kCriticalPressure = "Critical pressure: ";
inline constexpr std::string_view kViscosity = "Viscosity: ";
inline constexpr std::string_view kSpecificGravity = "Specific gravity: ";
inline constexpr std::string_view kSpecHeatRatio = "Specific heat ratio: ";
inline constexpr std::string_view kCompressibility = "Compressibility: ";
inline constexpr std::string_view kFL = "F\u029F:";
inline constexpr std::string_view kDeltaPMax = "Delta P Max:";
inline constexpr std::string_view kCalculatedXt = "Calculated Xt:";
inline constexpr std::string_view kP1Velocity = "P1 Velocity:";
inline constexpr std::string_view kP2Velocity = "P2 Velocity:";
inline constexpr std::string_view kUnavailable = "Unavailable";
inline constexpr std::string_view kNoValue = "No value (see the notification)";
inline constexpr std::string_view kFpUndefinedStart =
    "The piping geometry factor Fp has no value for a ";
inline constexpr std::string_view kFpUndefinedValve = " in valve between a ";
inline constexpr std::string_view kFpUndefinedInlet = " in upstream and a ";
inline constexpr std::string_view kFpUndefinedEnd =
    " in downstream pipe at this flow: the result cannot be calculated. Choose pipe sizes "
    "closer to the valve size.";
inline constexpr std::string_view kFlowWarningLabel = "Flow warning:";
inline constexpr std::string_view kTravelWarningLabel = "Flow Warning:";
inline constexpr std::string_view kBelowControlRange = "Flow below effective control range";
inline constexpr std::string_view kAboveControlRange = "Flow above effective control range";
inline constexpr std::string_view kSonicMessage =
    "The gas has reached maximum velocity through the seats. Further decreases in downstream "
    "pressure will not "
    "increase flow. The calculated Cv shown on the report has been adjusted as detailed in the ISA "
    "sizing standards "
    "and will provide the necessary flow.";

// The valve family.
inline constexpr std::string_view kBallValveName = "Ball";

// Fluid panel captions and messages.
inline constexpr std::string_view kPanelVapourPressure = "Vapor Pressure: ";
inline constexpr std::string_view kPanelCriticalPressure = "Critical Pressure: ";
inline constexpr std::string_view kPanelSpecHeat = "Spec Heat: ";
inline constexpr std::string_view kPanelCompressibility = "Compressibility: ";
inline constexpr std::string_view kAutocalcWater = "auto calculate water properties";
inline constexpr std::string_view kAutocalcAir = "auto calculate air properties";
inline constexpr std::string_view kWater = "Water";
inline constexpr std::string_view kAir = "Air";
inline constexpr std::string_view kPropertiesRange =
    " properties can be calculated from 32 to 700° F only";
inline constexpr std::string_view kBelowSuperheatThreshold =
    "Entered temperature is less than the superheated steam threshold of ";

// Fluid panel captions toggled for steam.
inline constexpr std::string_view kAmbientListed = "Ambient Listed";
inline constexpr std::string_view kNonAmbient = "Non Ambient or User Defined";
inline constexpr std::string_view kSaturatedSteam = "Saturated Steam";
inline constexpr std::string_view kSuperheatedSteam = "Superheated Steam";
inline constexpr std::string_view kNonAmbientTitle = "Non Ambient or User Defined Parameters";
inline constexpr std::string_view kSuperheatedTitle = "Superheated Steam Parameters";

}  // namespace kesu::calder_text
