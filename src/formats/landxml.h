// A job as LandXML 1.2, the file civil design and survey software trade points and linework in:
// the points as CgPoints (name = number, code = description, "N E Z", the layer as featureRef),
// the lines and curves as Line and Curve elements of PlanFeatures, US survey feet. The layer
// table rides along in a Feature of the CgPoints, so that a job comes back whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/store.h"

namespace platrix {

// What the root element and the Project say about the file.
struct LandXmlHeader {
  std::string project;  // the job's name, code page 437
  std::string date;     // "2026-03-14"
  std::string time;     // "09:26:53"
};

struct LandXmlWritten {
  std::string bytes;
  // Lines and curves that name a number holding no point: LandXML has no place for them.
  int linesLeftOut = 0;
  int curvesLeftOut = 0;
};

LandXmlWritten WriteLandXml(const Store& store, const LandXmlHeader& header);

// Why a file gives no job at all.
enum class LandXmlRefusal {
  None,
  NotXml,          // detail: the parser's reason
  NoPoints,        // well-formed, but not one CgPoint with coordinates
  DuplicatePoint,  // detail: the number named twice with different coordinates
  CurveOffRadius,  // detail: "start-centre-end" of a curve whose ends lie apart from its radius
};

struct LandXmlRead {
  LandXmlRefusal refusal = LandXmlRefusal::None;
  std::string detail;
  int points = 0, lines = 0, curves = 0;
  // Points whose name is no number of the store (or that have no coordinates), as named.
  std::vector<std::string> pointsLeftOut;
  // Lines and curves not taken: an end without a point reference among the points taken, or a
  // full list.
  int linesLeftOut = 0, curvesLeftOut = 0;
  // Points whose featureRef names no layer of the job: they are on layer 1.
  int unknownLayers = 0;
  // The file says its lengths are metric (Units/Metric); they are taken as they are.
  bool metric = false;
};

// How far the two ends of a curve, and its radius attribute, may lie apart, in feet.
inline constexpr double kCurveRadiusTolerance = 0.01;

// Reads a LandXML file into an empty store. After a refusal the store is to be thrown away.
LandXmlRead ReadLandXml(std::string_view bytes, Store& store);

}  // namespace platrix
