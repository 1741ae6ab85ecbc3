#include "cogo/report.h"

#include <cstdio>

#include "cogo/numtext.h"
#include "main/app.h"
#include "ui/dialogs.h"

namespace platrix {

std::string HeaderLine(int month, int day, int year, int hour, int minute, int second,
                       std::string_view curFile) {
  char date[16];
  std::snprintf(date, sizeof date, "%02d-%02d-%04d", month, day, year);
  char clock[8];
  std::snprintf(clock, sizeof clock, ":%02d:%02d", minute, second);
  // A 12-hour clock in which the first hour after midnight is 0 AM and noon is 12 PM.
  int shown = hour > 12 ? hour - 12 : hour;
  std::string line = " PLATRIX output, date: ";
  line += date;
  line += ", time: ";
  line += FreeInt(shown);
  line += clock;
  // Hour 0 reads 0 AM, hour 12 reads 12 PM and hour 13 reads 1 PM.
  line += hour > 11 ? " PM" : " AM";
  if (curFile.empty()) {
    line += ", FILE NOT YET LOADED";
  } else {
    line += ", FILE: ";
    line += curFile;
  }
  return line;
}

bool PrinterCheck(App& app) {
  if (app.con.PrinterReady()) return true;
  return WaitPrinter(app.ui) != Exit::Esc;
}

void PrintHeader(App& app) {
  if (!PrinterCheck(app)) return;
  std::tm now = app.con.Now();
  app.con.PrinterWrite(HeaderLine(now.tm_mon + 1, now.tm_mday, now.tm_year + 1900, now.tm_hour,
                                  now.tm_min, now.tm_sec, app.store.CurFile) +
                       "\n\n");
  app.report.HeaderPending = false;
  app.report.LineCount = 2;
}

void NewPage(App& app) {
  if (!PrinterCheck(app)) return;
  app.con.PrinterWrite("\f\n");
  PrintHeader(app);
}

}  // namespace platrix
