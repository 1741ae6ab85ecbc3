// What every DXF drawing the programs make is written with: the library's writer kept in
// memory, reals to the coordinate file's eight decimals, and elevations as the job holds them.
#pragma once

#include <dl_dxf.h>
#include <dl_writer_ascii.h>

#include <string>
#include <string_view>

namespace platrix {

// A real as a drawing holds it: to eight decimals, without trailing zeros but with a point and
// at least one decimal ("5000.0", "1234.567").
void AppendDxfReal(std::string& out, double value);

// The elevation as the coordinate file writes it, to three decimals: the value the job holds,
// not the binary digits of the single-precision number it is kept in (1234.567, not
// 1234.5670166015625).
double FileElevation(float elevation);

// The end of a drawing's tables that every drawing shares: the STANDARD text style, the view,
// the UCS and the ACAD application, and the end of the section.
void WriteDxfTablesEnd(DL_Dxf& dxf, DL_WriterA& dw);

// The library's writer, kept in memory: every group goes to a string, each real through
// AppendDxfReal. The library's own writer opens a named file, flushes it after every real and
// writes reals with sixteen decimals of binary noise; this one is handed to the library in its
// place and never opens anything. Release 12.
class DxfMemoryWriter : public DL_WriterA {
 public:
  explicit DxfMemoryWriter(std::string& out);

  void dxfReal(int gc, double value) const override;
  void dxfInt(int gc, int value) const override;
  void dxfHex(int gc, int value) const override;
  void dxfString(int gc, const char* value) const override;
  void dxfString(int gc, const std::string& value) const override;

 private:
  void Group(int gc) const;
  void Line(int gc, std::string_view value) const;

  std::string& out_;
};

}  // namespace platrix
