// The store operations that talk to the user: reading the number of an existing point, the
// missing-point message, the overwrite question and the store step of the computations.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "ui/ui.h"

namespace platrix {

class App;

inline constexpr std::string_view kNoPointMessage = " POINT DOES NOT EXIST ";
inline constexpr std::string_view kOverwriteQuestion = " OVERWRITE EXISTING POINT?    ";

// A point-number field of 4 digits at the cursor, open until Esc or an existing point is
// given; a number above MaxPts beeps and a missing one is reported, and the field opens again
// empty at the same place. On Accept, text holds the number's digits.
Exit EnterExistingPoint(App& app, std::string& text);

// The message for a point number that holds no point.
void ReportNoPoint(App& app);

// Before a computed point is stored: when the number in numberText holds a point, asks
// whether to overwrite it; a "N" answer (or Esc) sets status to Exit::Esc. Otherwise nothing
// is shown and status is left as it was.
void ConfirmOverwrite(App& app, const std::string& numberText, Exit& status);

// The store step of the computations: CurPt, the current layer, the description last typed
// (cogo.LastDescr) when the description toggle is on, the coordinates and HighPt. False, with
// nothing stored, for a number outside 1..MaxPts or a northing that cannot be stored.
bool StorePointFor(App& app, int n, double north, double east);

// The computing commands' guard before their first store: when any of the computed northings
// could not be stored (StorableNorthing), shows kUnstorableMessage as an error (ShowError) and
// returns false, so that nothing of the run is stored.
inline constexpr std::string_view kUnstorableMessage = " POINT AT NORTHING 0, NOTHING STORED ";
bool CheckStorable(App& app, std::initializer_list<double> northings);
bool CheckStorable(App& app, std::span<const double> northings);

// The question before a block of new numbers first..last is written over points in use:
// " POINTS BETWEEN", first, " AND", last, " WILL BE LOST, CONTINUE?       ".
inline constexpr std::string_view kPointsLostLead = " POINTS BETWEEN";
inline constexpr std::string_view kPointsLostTail = " WILL BE LOST, CONTINUE?       ";
// When any number of first..last holds a point: beep, the question on row 25 in the message
// colour and the Y/N answer (default "Y") two cells after its "?"; the status line is drawn
// again. True when the block is free or the answer is yes; false on "N" or Esc. The lead and
// tail texts are those of the layout commands unless a command has its own.
bool ConfirmPointsLost(App& app, int first, int last, std::string_view lead = kPointsLostLead,
                       std::string_view tail = kPointsLostTail);

// A block of new numbers that would run past the capacity: " CANNOT USE POINT # >", MaxPts as
// a number is normally printed, and a blank.
std::string CannotUsePointMessage(int maxPts);

// A typed description as it is kept: leading double quotes removed, trailing blanks cut.
std::string CleanDescription(std::string_view typed);

}  // namespace platrix
