#include "core/rawbook.h"

#include <cstdio>

#include "core/fnv.h"

namespace platrix {
namespace {

// Each numbered role of a record with its gone flag.
template <class Fn>
void ForEachRole(RawRecord& r, Fn fn) {
  fn(r.setup, kRawSetupGone);
  fn(r.backsight, kRawBacksightGone);
  fn(r.point, kRawPointGone);
  fn(r.radiusPt, kRawRadiusGone);
}

}  // namespace

void RawBook::MarkDeleted(int n) {
  if (n <= 0) return;
  for (RawRecord& r : Records) {
    if (r.kind == RawKind::Unread) continue;
    ForEachRole(r, [&](int& number, uint8_t flag) {
      if (number == n && (r.gone & flag) == 0) r.gone |= flag;
    });
  }
}

void RawBook::MoveReferences(int from, int to) {
  if (from <= 0 || to <= 0 || from == to) return;
  for (RawRecord& r : Records) {
    if (r.kind == RawKind::Unread) continue;
    ForEachRole(r, [&](int& number, uint8_t flag) {
      if (number == from && (r.gone & flag) == 0) number = to;
    });
  }
}

uint64_t RawBook::Hash() const {
  Fnv f;
  for (const RawRecord& r : Records) {
    f.Add(static_cast<int>(r.kind));
    f.Add(r.setup);
    f.Add(r.backsight);
    f.Add(r.backAzimuth.has_value());
    f.Add(r.backAzimuth.value_or(0));
    f.Add(r.point);
    f.Add(r.code);
    f.Add(r.angle);
    f.Add(static_cast<int>(r.vertical));
    f.Add(r.verticalValue);
    f.Add(static_cast<int>(r.distanceKind));
    f.Add(r.distance);
    f.Add(r.horizontal);
    f.Add(r.hi.has_value());
    f.Add(r.hi.value_or(0));
    f.Add(r.rod.has_value());
    f.Add(r.rod.value_or(0));
    f.Add(r.radiusPt);
    f.Add(r.delta);
    f.Add(r.radius);
    f.Add(r.descr);
    f.Add(r.when);
    f.Add(r.gone);
    f.Add(r.text);
  }
  return f.Value();
}

std::string RawTimeText(int year, int month, int day, int hour, int minute, int second) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year % 10000, month % 100,
                day % 100, hour % 100, minute % 100, second % 100);
  return text;
}

}  // namespace platrix
