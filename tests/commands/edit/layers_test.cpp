// The layer commands run on an App: the plot label list and what the plot then leaves out,
// moving points to a layer, the current layer, the rename walk and the linetypes.
#include "commands/edit/layers.h"

#include <gtest/gtest.h>

#include <string>

#include "cases.h"
#include "formats/jobfile.h"
#include "scenario.h"
#include "storecmd_fixture.h"
#include "viewer_fixture.h"

namespace platrix {
namespace {

using test::Lines;

struct LayersTest : test::StoreCommandTest {
  // The attribute of a cell in a snapshot.
  int SnapAttr(const std::string& name, int r, int c) const {
    const std::string row = AttrRow(name, r);
    return std::stoi(row.substr(static_cast<size_t>(c - 1) * 2, 2), nullptr, 16);
  }
  std::string AttrRow(const std::string& name, int r) const {
    const std::string all = tmp.Read(name + ".attr");
    size_t at = 0;
    for (int i = 1; i < r; ++i) at = all.find('\n', at) + 1;
    return all.substr(at, all.find('\n', at) - at);
  }
  unsigned char Ch(int r, int c) const { return con->At(r, c).ch; }
};

// ---- LAYER DISPLAY

TEST_F(LayersTest, LayerDisplayFlipsLayersAndLabelsButNotElevationOrDescription) {
  // From "< OK >": five Ups reach layer 3 (the separator is passed over); Home is POINT
  // CROSS; entries 3 and 4 are ELEVATION and DESCRIPTION.
  Start(
      "<Snap open><Up><Up><Up><Up><Up><Enter><Home><Enter><Down><Down><Enter><Down><Enter>"
      "<Snap flipped><Esc>");
  con->PutTextAt("X", 2, 54, 7);
  con->PutTextAt("Y", 8, 50, 7);
  Run(LayerDisplay);
  EXPECT_FALSE(ended);
  EXPECT_FALSE(store().LayerVisible[3]);
  EXPECT_FALSE(store().PlotShow[1]);
  for (int i : {2, 3, 4, 5}) EXPECT_TRUE(store().PlotShow[static_cast<size_t>(i)]) << i;
  for (int k : {1, 2, 4, 5, 6, 7}) EXPECT_TRUE(store().LayerVisible[static_cast<size_t>(k)]) << k;
  EXPECT_EQ(store().PlotList[9], "  BOUNDARY  (cyan)");
  EXPECT_EQ(store().PlotList[1], "  POINT CROSS");
  EXPECT_EQ(store().PlotList[3], "  ELEVATION");
  // The list as it stood: entry n on row 2 + n from column 52; the highlight on entry 15.
  const std::string flipped = tmp.Read("flipped.txt");
  EXPECT_NE(flipped.find("║   BOUNDARY  (cyan)"), std::string::npos);
  EXPECT_NE(flipped.find("║ √ TOPO      (green)"), std::string::npos);
  EXPECT_EQ(SnapAttr("open", 17, 52), app->colours().HighlightColour);
  // The screen is put back.
  EXPECT_EQ(Ch(2, 54), 'X');
  EXPECT_EQ(Ch(8, 50), 'Y');
}

TEST_F(LayersTest, LayerDisplayBoxDecorations) {
  Start("<Snap open><Esc>");
  Run(LayerDisplay);
  const std::string top = tmp.Read("open.txt");
  EXPECT_NE(top.find("╡ Point Attr ╞"), std::string::npos);
  EXPECT_NE(top.find("╟───┤ User Named ├───╢"), std::string::npos);
  EXPECT_NE(top.find("╟────────────────────╢"), std::string::npos);
  EXPECT_EQ(SnapAttr("open", 2, 54), 48);
  EXPECT_EQ(SnapAttr("open", 8, 50), 48);
  EXPECT_EQ(SnapAttr("open", 16, 71), 48);
  EXPECT_EQ(SnapRow("open", 21).substr(0, 28), "Toggle visible layers on/off");
  EXPECT_NE(SnapRow("open", 25).find("LAYER DISPLAY"), std::string::npos);
}

// ---- CHANGE LAYER

TEST_F(LayersTest, ChangeLayerByBeginsWithIpWhateverTheNumber) {
  // Layer 4 is three below the current layer 1.
  Start("<Down><Down><Down><Enter><Snap ask>D<Enter>ip,<Enter><Esc><Snap list><Esc>");
  Put(1, 1000, 1000, 1, "IPF");
  Put(2, 2000, 1000, 2, "IP");
  Put(3, 3000, 1000, 1, "XIP");
  Put(60, 6000, 1000, 5, "ip2");
  store().PointTable[5].Description = PadText("IP", 12);  // no point at 5
  Run(ChangeLayer);
  EXPECT_FALSE(ended);
  EXPECT_EQ(P(1).Layer, 4);
  EXPECT_EQ(P(2).Layer, 4);
  EXPECT_EQ(P(3).Layer, 1);
  EXPECT_EQ(P(60).Layer, 4);
  EXPECT_EQ(P(5).Layer, 0) << "a number without a point is never given a layer";
  EXPECT_EQ(SnapRow("ask", 21).substr(0, 25), "<D>esc or Point Number: 1");
  EXPECT_EQ(SnapRow("ask", 22).substr(0, 15), "<Esc> when done");
  EXPECT_EQ(SnapRow("list", 21).substr(0, 24), "Select Destination Layer");
  EXPECT_EQ(Row(21), std::string(80, ' '));
}

TEST_F(LayersTest, ChangeLayerByARangeInEitherOrder) {
  // Destination 2; the range 30 to 10; then Enter on "< OK >" leaves.
  Start("<Down><Enter>30<Enter>10<Enter><Esc><End><Enter>");
  Put(9, 1000, 1000, 1);
  Put(10, 1000, 1000, 1);
  Put(30, 1000, 1000, 3);
  Put(31, 1000, 1000, 1);
  Run(ChangeLayer);
  EXPECT_FALSE(ended);
  EXPECT_EQ(P(9).Layer, 1);
  EXPECT_EQ(P(10).Layer, 2);
  EXPECT_EQ(P(30).Layer, 2);
  EXPECT_EQ(P(31).Layer, 1);
  EXPECT_EQ(P(20).Layer, 0);
}

// ---- SET LAYER

TEST_F(LayersTest, SetCurrentLayer) {
  // The keys and the layer they set.
  const test::Row<const char*, int> cases[] = {
      {"<Down><Down><Enter>", 3}, {"<Down><Esc>", 1}, {"<Up><Enter>", 7}};
  test::ForEachCase(cases, [&](const auto& c) {
    Start(c.input);
    Run(SetCurrentLayer);
    EXPECT_FALSE(ended) << c.input;
    EXPECT_EQ(store().CurLayer, c.want) << c.input;
    EXPECT_EQ(Row(25).substr(70, 10), " " + store().LayerName[static_cast<size_t>(c.want)]);
    EXPECT_EQ(con->At(25, 72).attr, c.want + 8);
    EXPECT_EQ(Row(22), std::string(80, ' '));
  });
}

// ---- RENAME LAYER

TEST_F(LayersTest, RenameWalksOnThroughTheLayersAfterEnter) {
  std::string keys = "<Enter><Snap field>BASE<Enter><Snap next>";
  for (int k = 2; k <= 7; ++k) keys += "<Enter><Enter>";
  keys += "<Snap wrapped><Enter><Esc><Snap stayed><Esc>";
  Start(keys);
  Run(RenameLayers);
  EXPECT_FALSE(ended);
  EXPECT_EQ(store().LayerName[1], "BASE     ");
  EXPECT_EQ(store().PlotList[7], "\xFB BASE      (blue)");
  for (int k = 2; k <= 7; ++k)
    EXPECT_EQ(store().LayerName[static_cast<size_t>(k)], DefaultLayerName[static_cast<size_t>(k)]);
  // The field stands over the layer's line; the list comes back on the next layer.
  EXPECT_EQ(SnapRow("field", 21).substr(0, 14), "<OK> when done");
  EXPECT_EQ(SnapRow("field", 25).substr(0, 15), " <F10=ViewPlot>");
  EXPECT_EQ(SnapAttr("field", 8, 60), app->colours().BarColour);
  EXPECT_NE(SnapRow("field", 9).find("║ TOPO      ║"), std::string::npos) << "the list stays up";
  EXPECT_EQ(SnapAttr("next", 9, 60), app->colours().HighlightColour) << "layer 2 highlighted";
  EXPECT_EQ(SnapAttr("wrapped", 8, 60), app->colours().HighlightColour) << "7 wraps to 1";
  EXPECT_EQ(SnapAttr("stayed", 8, 60), app->colours().HighlightColour) << "Esc stays";
  EXPECT_EQ(Row(22), std::string(80, ' '));
}

TEST_F(LayersTest, RenameToNothingAndRefusedCharacters) {
  // Layer 2 cleared with Alt-C; layer 3 typed with a blank, a comma and a double quote.
  Start("<Down><Enter><A-C><Enter><Enter>A B,C\"D<Enter><Esc>");
  Run(RenameLayers);
  EXPECT_EQ(store().LayerName[2], std::string(9, ' '));
  EXPECT_EQ(store().PlotList[8], "\xFB " + std::string(9, ' ') + " (green)");
  EXPECT_EQ(store().LayerName[3], "ABCD     ");
  EXPECT_NE(WriteLay(store()).find(Lines({"CONTROL  , 1 ", "         , 1 ", "ABCD     , 1 "})),
            std::string::npos);
}

// ---- CHG LINETYPE

TEST_F(LayersTest, LinetypeOfALayerFromTheSamples) {
  // Layer 1 (the current one); two Downs from linetype 1 choose linetype 3. Then layer 2 is
  // opened and left with Esc.
  Start("<Enter><Snap samples><Down><Down><Enter><Snap again><Down><Enter><Up><Esc><Esc>");
  Run(ChangeLinetype);
  EXPECT_FALSE(ended);
  EXPECT_EQ(store().LayerLinetype[1], 3);
  EXPECT_EQ(store().LayerLinetype[2], 1);
  EXPECT_EQ(SnapRow("samples", 21).substr(0, 32), "Change Linetype of Layer CONTROL");
  // The samples list at row 6, column 63, on the current linetype.
  EXPECT_EQ(SnapAttr("samples", 7, 64), app->colours().HighlightColour);
  EXPECT_NE(SnapRow("samples", 8).find("─────"), std::string::npos);
  EXPECT_NE(SnapRow("samples", 10).find("║ TOPO"), std::string::npos) << "the layers stay up";
  EXPECT_NE(SnapRow("again", 9).find("CONTROL   ─ ─ ─ ─ ─ ─"), std::string::npos);
  EXPECT_NE(SnapRow("again", 10).find("TOPO      ───────────"), std::string::npos);
  EXPECT_EQ(Row(21), std::string(80, ' '));
  EXPECT_EQ(Row(22), std::string(80, ' '));
}

// ---- The plot after LAYER DISPLAY

struct HiddenLayerPlot : test::ViewerTest {
  // Points of layers 1 and 3 with a line between them; the layer display opened and the plot
  // shown from it with F10. Returns how many pixels of the bright colour of each layer the
  // picture had.
  std::pair<int, int> Show(const std::string& keysBeforeF10) {
    Start(keysBeforeF10 + "<F10><Wait 1><Esc><Esc>");  // the wait lets the drawing finish
    Point(1, 5000, 5000, 1);
    Point(2, 6000, 6000, 3);
    Point(3, 5000, 6000, 3);
    app->store.AppendLine(2, 3);
    try {
      LayerDisplay(*app);
    } catch (const ScriptEnded&) {
      ADD_FAILURE() << "the script ended in the layer display";
    }
    int layer1 = 0, layer3 = 0;
    for (uint8_t c : fe->pixels) {
      layer1 += c == 9;
      layer3 += c == 11;
    }
    return {layer1, layer3};
  }
};

TEST_F(HiddenLayerPlot, HiddenLayerIsNotDrawn) {
  const auto [shown1, shown3] = Show("");
  EXPECT_GT(shown1, 0);
  EXPECT_GT(shown3, 0) << "both layers drawn while visible";
  const auto [hidden1, hidden3] = Show("<Up><Up><Up><Up><Up><Enter>");
  EXPECT_FALSE(app->store.LayerVisible[3]);
  EXPECT_EQ(hidden1, shown1);
  EXPECT_EQ(hidden3, 0);
}

// ---- From the Settings menu

TEST(LayerMenu, SetCurrentLayerPullsTheSettingsMenuDownAgain) {
  test::Scenario s("<Left><Left>S<Enter><Down><Enter><Snap menu>");
  EXPECT_NE(s.dir().Read("menu.txt").find("Layer display"), std::string::npos);
  EXPECT_EQ(s.row(25).substr(70, 10), " TOPO     ");
}

}  // namespace
}  // namespace platrix
