// Rasters and zoom rasters: drawing into the back store, read back from the
// display; clipping, colour blocks, resizing, clicks and the zoom.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <X11/Xutil.h>

#include "defobj/Zone.h"
#include "support/reports.h"
#include "voduva/Colormap.h"
#include "voduva/ZoomRaster.h"
#include "voduva_fixture.h"

namespace {

// Colour indexes into the test's colour map, named in SetUp; a pixel of any other colour reads as
// '.' in row.
enum : unsigned char { Red = 1, Green = 2 };

// Each test gets a colour map with Red and Green set. Rasters are made through make, which records
// them so TearDown drops them. Pixels are read back from the display through Xlib, one pixel per
// request.
class RasterTest : public TkTest {
 protected:
  void SetUp() override {
    colormap = msg::create(objc_get_class("Colormap"), _obj_globalZone);
    msg::setColor_ToName(colormap, Red, "red");
    msg::setColor_ToName(colormap, Green, "green");
  }
  // The rasters are dropped before the colour map they were given, then the events still queued
  // are handled so none reach the next test.
  void TearDown() override {
    for (id r : made) msg::drop(r);
    msg::drop(colormap);
    drain();
  }

  // Loops until voduva_doOneEventAsync reports nothing handled. Tests call it after "event
  // generate" so the bindings have run before the checks.
  static void drain() {
    while (voduva_doOneEventAsync()) {}
  }

  // A raster of the class and size, with the test's colour map.
  Raster* make(const char* className, unsigned width, unsigned height, id parent = nil) {
    // The parent and size are set between createBegin and createEnd. The colour map is given and
    // the picture erased only after createEnd, so every test starts from a back store in the erase
    // colour, which reads as black.
    id r = msg::createBegin(objc_get_class(className), _obj_globalZone);
    if (parent) msg::setParent(r, parent);
    msg::setWidth_Height(r, width, height);
    msg::createEnd(r);
    msg::setColormap(r, colormap);
    msg::erase(r);
    made.push_back(r);
    return static_cast<Raster*>(r);
  }

  // The display pixel the colour map gives an index; stored and pixelAt return values of the same
  // kind to compare with.
  unsigned long pixel(unsigned char index) { return msg::pixelValue(colormap, index); }
  unsigned long black() { return msg::black(colormap); }

  // One pixel of a drawable (the back store or the window).
  static unsigned long pixelAt(Raster* raster, Drawable drawable, int x, int y) {
    // Fetches a 1 by 1 ZPixmap image at x, y and reads its only pixel. The image is destroyed on
    // each call.
    Display* display = Tk_Display(raster->private_->tkwin);
    XImage* image = XGetImage(display, drawable, x, y, 1, 1, AllPlanes, ZPixmap);
    const unsigned long value = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return value;
  }
  // Reads the raster's back store pixmap, not its window, so drawing can be checked without
  // packing or mapping anything.
  static unsigned long stored(Raster* raster, int x, int y) {
    return pixelAt(raster, raster->private_->bitmap->pixmap, x, y);
  }

  // The pixels of a row from x0 to x1 (exclusive) as '#' for the colour and
  // '.' for anything else.
  std::string row(Raster* raster, int y, int x0, int x1, unsigned long color) {
    // An outline from x 2 to 8 read over 0 to 10 gives "..######..".
    std::string text;
    for (int x = x0; x < x1; x++) text += stored(raster, x, y) == color ? '#' : '.';
    return text;
  }

  // Stays nil until SetUp. made keeps every raster from make, in the order made.
  id colormap = nil;
  std::vector<id> made;
};

}  // namespace

TEST_F(RasterTest, CreatesAFrameWithBindingsAndAnErasedBackStore) {
  Raster* raster = make("Raster", 100, 100);
  const std::string path = raster->widgetName;
  // The raster's widget is a plain Tk frame. The Expose binding sends drawSelf to the raster's
  // object name, and ButtonPress passes the button and the x, y of the click.
  EXPECT_EQ(run("winfo class " + path), "Frame");
  EXPECT_EQ(run(path + " cget -width") + "x" + run(path + " cget -height"), "100x100");
  EXPECT_EQ(run("bind " + path + " <Expose>"), std::string(msg::getObjectName(raster)) + " drawSelf");
  EXPECT_NE(run("bind " + path + " <ButtonPress>").find("handleButton: %b X: %x Y: %y"), std::string::npos);
  // The erase colour is index 255, and the raster sets it in the shared colour map itself.
  EXPECT_EQ(raster->eraseColor, 255);
  EXPECT_TRUE(msg::colorIsSet(colormap, 255));
  EXPECT_EQ(stored(raster, 0, 0), black());
  EXPECT_EQ(stored(raster, 99, 99), black());
  EXPECT_EQ(msg::getColormap(raster), colormap);
}

TEST_F(RasterTest, PointsOutsideTheBitmapAndRectanglesAreClipped) {
  Raster* raster = make("Raster", 20, 10);
  // Each point lies one step outside the 20 by 10 bitmap, so rows 0 and 9 stay clear. The point at
  // 19, 9 is the last one inside.
  for (const auto& [x, y] : {std::pair{-1, 0}, {20, 0}, {0, -1}, {0, 10}}) msg::drawPointX_Y_Color(raster, x, y, Red);
  EXPECT_EQ(row(raster, 0, 0, 20, pixel(Red)), "....................");
  EXPECT_EQ(row(raster, 9, 0, 20, pixel(Red)), "....................");
  msg::drawPointX_Y_Color(raster, 19, 9, Red);
  EXPECT_EQ(stored(raster, 19, 9), pixel(Red));

  // The far corner is exclusive: -5..3 covers columns and rows 0 to 2, so row 3 stays clear.
  msg::fillRectangleX0_Y0_X1_Y1_Color(raster, -5, -5, 3, 3, Green);
  for (int y : {0, 2}) EXPECT_EQ(row(raster, y, 0, 5, pixel(Green)), "###..") << y;
  EXPECT_EQ(row(raster, 3, 0, 5, pixel(Green)), ".....");
  // Wholly outside, and over the right and bottom edges.
  msg::fillRectangleX0_Y0_X1_Y1_Color(raster, -9, 0, -1, 5, Red);
  msg::fillRectangleX0_Y0_X1_Y1_Color(raster, 20, 0, 30, 5, Red);
  // Clipped to columns 17 to 19 of rows 8 and 9, so row 8 read from column 14 gives "...###".
  msg::fillRectangleX0_Y0_X1_Y1_Color(raster, 17, 8, 40, 40, Red);
  EXPECT_EQ(row(raster, 0, 0, 20, pixel(Red)), "....................");
  EXPECT_EQ(row(raster, 8, 14, 20, pixel(Red)), "...###");
}

TEST_F(RasterTest, OutlinesDrawInsideTheirBox) {
  Raster* raster = make("Raster", 20, 20);
  // With x1 and y1 exclusive, the outline takes columns 2 to 7 and rows 2 to 5.
  msg::rectangleX0_Y0_X1_Y1_Width_Color(raster, 2, 2, 8, 6, 1, Red);
  EXPECT_EQ(row(raster, 2, 0, 10, pixel(Red)), "..######..");
  EXPECT_EQ(row(raster, 3, 0, 10, pixel(Red)), "..#....#..");
  EXPECT_EQ(row(raster, 5, 0, 10, pixel(Red)), "..######..");
  // A line leaves out its end point.
  msg::lineX0_Y0_X1_Y1_Width_Color(raster, 0, 10, 9, 10, 1, Green);
  EXPECT_EQ(row(raster, 10, 0, 12, pixel(Green)), "#########...");
  // The outline touches the middle of the box's top edge at 15, 10, while the centre at 15, 15
  // stays unfilled.
  msg::ellipseX0_Y0_X1_Y1_Width_Color(raster, 10, 10, 20, 20, 1, Red);
  EXPECT_EQ(stored(raster, 15, 10), pixel(Red));
  EXPECT_EQ(stored(raster, 15, 15), black());
}

TEST_F(RasterTest, ColoursAreLookedUpInTheRastersNewestBlock) {
  Raster* raster = make("Raster", 10, 10);
  // The block holds the indexes below the free colour that followed the
  // erase colour (255), so 254 lies beyond it.
  msg::setColor_ToName(colormap, 254, "yellow");
  msg::drawPointX_Y_Color(raster, 0, 0, 254);
  EXPECT_EQ(stored(raster, 0, 0), black());
  const RasterBitmap* bitmap = raster->private_->bitmap;
  // One block, holding the indexes 0 to 253.
  EXPECT_EQ(bitmap->blockCount, 1u);
  EXPECT_EQ(bitmap->colorCount, 254u);
  // The same colours again reuse the block; changed ones make a new block.
  msg::unsetColor(colormap, 254);
  // With 254 unset, the colours match the existing block again, so no block is added.
  msg::setColormap(raster, colormap);
  EXPECT_EQ(bitmap->blockCount, 1u);
  msg::unsetColor(colormap, Green);
  msg::setColor_ToName(colormap, Green, "blue");
  msg::setColormap(raster, colormap);
  // Green now names blue, so the table differs and a second block is made. The draws below check
  // that both a changed and an unchanged index come from that newest block.
  EXPECT_EQ(bitmap->blockCount, 2u);
  msg::drawPointX_Y_Color(raster, 1, 0, Green);
  msg::drawPointX_Y_Color(raster, 2, 0, Red);
  EXPECT_EQ(stored(raster, 1, 0), pixel(Green));
  EXPECT_EQ(stored(raster, 2, 0), pixel(Red));
}

TEST_F(RasterTest, ResizingKeepsTheTopLeftOfThePicture) {
  // Filled red at 40 by 40, then resized to 20 by 60. Column 19 of row 39 keeps its red, and row
  // 40, new area, is black.
  Raster* raster = make("Raster", 40, 40);
  msg::fillRectangleX0_Y0_X1_Y1_Color(raster, 0, 0, 40, 40, Red);
  msg::setWidth_Height(raster, 20, 60);
  EXPECT_EQ(msg::getWidth(raster), 20u);
  EXPECT_EQ(msg::getHeight(raster), 60u);
  EXPECT_EQ(run(std::string(raster->widgetName) + " cget -width"), "20");
  EXPECT_EQ(stored(raster, 19, 39), pixel(Red));
  EXPECT_EQ(stored(raster, 19, 40), black());
  msg::setWidth(raster, 30);
  // Widening to 30 keeps columns 18 and 19 red, while columns 20 and 21 are new and black.
  // setWidth leaves the height at 60.
  EXPECT_EQ(row(raster, 0, 18, 22, pixel(Red)), "##..");
  EXPECT_EQ(msg::getHeight(raster), 60u);
  // The colour table went over to the new bitmap.
  msg::drawPointX_Y_Color(raster, 25, 5, Green);
  EXPECT_EQ(stored(raster, 25, 5), pixel(Green));
}

TEST_F(RasterTest, DrawSelfCopiesTheBackStoreToTheWindow) {
  Raster* raster = make("Raster", 30, 30);
  // Packing and "update" make the Tk window exist, so Tk_WindowId below names a real window.
  msg::pack(raster);
  run("update");
  msg::fillRectangleX0_Y0_X1_Y1_Color(raster, 5, 5, 10, 10, Green);
  const Window window = Tk_WindowId(raster->private_->tkwin);
  EXPECT_NE(pixelAt(raster, window, 7, 7), pixel(Green));  // drawing touches only the back store
  msg::drawSelf(raster);
  EXPECT_EQ(pixelAt(raster, window, 7, 7), pixel(Green));
  EXPECT_EQ(pixelAt(raster, window, 4, 4), black());
}

TEST_F(RasterTest, ClicksReachTheClientOfTheirButton) {
  Raster* raster = make("Raster", 50, 50);
  // The client is told the click position as its new size.
  Raster* client = make("Raster", 5, 5);
  msg::setButton_Client_Message(raster, 3, client, msg::setWidth_Height.sel);
  msg::pack(raster);
  run("update");
  // The event is only queued; drain delivers it to the ButtonPress binding.
  run(std::string("event generate ") + raster->widgetName + " <ButtonPress-3> -x 12 -y 34");
  drain();
  EXPECT_EQ(msg::getWidth(client), 12u);
  EXPECT_EQ(msg::getHeight(client), 34u);
  // A button without client does nothing.
  msg::handleButton_X_Y(raster, 1, 7, 7);
  EXPECT_EQ(msg::getWidth(client), 12u);
}

TEST_F(RasterTest, UnknownButtonsAndAMissingColourMapAreWarnings) {
  Raster* raster = make("Raster", 10, 10);
  const struct {
    std::function<void()> action;
    const char* report;
  } cases[] = {
      {[&] { msg::setButton_Client_Message(raster, 4, raster, msg::erase.sel); },
       "Don't know how to handle button 4, ignoring.\n"},
      // The wheel: X reports it as buttons 4 and 5.
      {[&] { msg::handleButton_X_Y(raster, 5, 1, 1); }, "Button 5 out of range.\n"},
      {[&] { msg::setColormap(raster, nil); }, "colormap is nil"},
  };
  for (const auto& c : cases) {
    // Each action writes its warning to stderr and goes on. The captured text must show the
    // warning event, the message and that execution continued.
    testing::internal::CaptureStderr();
    c.action();
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("*** event raised for warning: WarningMessage\n"), std::string::npos) << report;
    EXPECT_NE(report.find(c.report), std::string::npos) << report;
    EXPECT_NE(report.find("*** execution continuing...\n"), std::string::npos) << report;
  }
}

TEST_F(RasterTest, ZoomedPointsFillTheirWholeCellAndClicksFindIt) {
  auto* zoom = static_cast<ZoomRaster*>(make("ZoomRaster", 80, 80));
  EXPECT_EQ(msg::getZoomFactor(zoom), 1u);
  // Zoom 4 makes the back store 320 pixels wide, while getWidth still counts 80 cells.
  msg::setZoomFactor(zoom, 4);
  EXPECT_EQ(zoom->width, 320u);
  EXPECT_EQ(msg::getWidth(zoom), 80u);
  EXPECT_EQ(run("wm grid " + std::string(msg::getWidgetName(zoom->parent))), "4 4 80 80");
  // The first and last cells are whole squares at the edges.
  for (int cell : {0, 10, 79}) msg::drawPointX_Y_Color(zoom, cell, cell, Red);
  EXPECT_EQ(row(zoom, 0, 0, 6, pixel(Red)), "####..");
  EXPECT_EQ(row(zoom, 3, 0, 6, pixel(Red)), "####..");
  EXPECT_EQ(row(zoom, 4, 0, 6, pixel(Red)), "......");
  EXPECT_EQ(row(zoom, 40, 38, 46, pixel(Red)), "..####..");
  EXPECT_EQ(row(zoom, 43, 38, 46, pixel(Red)), "..####..");
  EXPECT_EQ(row(zoom, 44, 38, 46, pixel(Red)), "........");
  EXPECT_EQ(row(zoom, 319, 314, 320, pixel(Red)), "..####");
  // Cell 1 of row 0 fills pixels 4 to 7 of rows 0 to 3.
  msg::fillRectangleX0_Y0_X1_Y1_Color(zoom, 1, 0, 2, 1, Green);
  EXPECT_EQ(row(zoom, 0, 0, 10, pixel(Green)), "....####..");
  // The centred forms keep their half-cell offset.
  msg::fillCenteredRectangleX0_Y0_X1_Y1_Color(zoom, 20, 20, 21, 21, Green);
  EXPECT_EQ(row(zoom, 78, 76, 84, pixel(Green)), "..####..");

  Raster* client = make("Raster", 5, 5);
  msg::setButton_Client_Message(zoom, 1, client, msg::setWidth_Height.sel);
  const struct {
    int x, y;
    unsigned cellX, cellY;
  } clicks[] = {{0, 0, 0, 0}, {43, 40, 10, 10}, {44, 39, 11, 9}, {319, 319, 79, 79}};
  for (const auto& c : clicks) {
    msg::handleButton_X_Y(zoom, 1, c.x, c.y);
    EXPECT_EQ(msg::getWidth(client), c.cellX) << c.x << "," << c.y;
    EXPECT_EQ(msg::getHeight(client), c.cellY) << c.x << "," << c.y;
  }

  // The erase covers the whole zoomed picture.
  msg::erase(zoom);
  EXPECT_EQ(stored(zoom, 319, 319), black());
  EXPECT_EQ(stored(zoom, 40, 40), black());
}

// What the window shows: every cell painted covers the whole raster, with
// no band left over at any edge.
TEST_F(RasterTest, ZoomedCellsCoverTheWholeWindow) {
  // 8 by 6 cells at zoom 4 make a 32 by 24 window painted as a checkerboard. Each window pixel x,
  // y must show the colour of cell x/4, y/4.
  auto* zoom = static_cast<ZoomRaster*>(make("ZoomRaster", 8, 6));
  msg::setZoomFactor(zoom, 4);
  msg::pack(zoom);
  run("update");
  for (int y = 0; y < 6; y++)
    for (int x = 0; x < 8; x++) msg::drawPointX_Y_Color(zoom, x, y, (x + y) % 2 ? Green : Red);
  msg::drawSelf(zoom);
  const Window window = Tk_WindowId(zoom->private_->tkwin);
  std::string wrong;
  for (int y = 0; y < 24; y++)
    for (int x = 0; x < 32; x++)
      if (pixelAt(zoom, window, x, y) != pixel((x / 4 + y / 4) % 2 ? Green : Red))
        wrong += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
  // Only the first 200 characters of the failing coordinates are shown, so a total failure stays
  // readable.
  EXPECT_EQ(wrong.substr(0, 200), "");
}

// A window resized while nothing draws (the run waits) shows its picture at
// the new zoom at once: every cell keeps its colour, larger or smaller.
TEST_F(RasterTest, ZoomChangeKeepsTheCellsDrawn) {
  // Cells are drawn once at zoom 2, then the zoom changes to 5, 3, 1 and 4 with no redraw. At each
  // step, stored pixel x, y must hold the colour of cell x/z, y/z, which means the picture
  // survives a shrink to one pixel per cell and a grow back.
  auto* zoom = static_cast<ZoomRaster*>(make("ZoomRaster", 8, 6));
  msg::setZoomFactor(zoom, 2);
  const auto colourOf = [](int x, int y) { return (x + 2 * y) % 3 ? Green : Red; };
  for (int y = 0; y < 6; y++)
    for (int x = 0; x < 8; x++) msg::drawPointX_Y_Color(zoom, x, y, colourOf(x, y));
  for (const unsigned z : {5u, 3u, 1u, 4u}) {
    SCOPED_TRACE(z);
    msg::setZoomFactor(zoom, z);
    std::string wrong;
    for (unsigned y = 0; y < 6 * z; y++)
      for (unsigned x = 0; x < 8 * z; x++)
        if (stored(zoom, static_cast<int>(x), static_cast<int>(y)) != pixel(colourOf(x / z, y / z)))
          wrong += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
    EXPECT_EQ(wrong.substr(0, 200), "");
  }
}

TEST_F(RasterTest, ZoomFollowsTheWindowOnlyOncePacked) {
  auto* zoom = static_cast<ZoomRaster*>(make("ZoomRaster", 80, 80));
  // The window size is ignored before packing, and the zoom stays 1.
  msg::handleConfigureWidth_Height(zoom, 330, 330);
  EXPECT_EQ(msg::getZoomFactor(zoom), 1u);
  msg::pack(zoom);
  msg::handleConfigureWidth_Height(zoom, 330, 330);
  // After packing, 330/80 gives 4. For 10 pixels, 10/80 is 0, yet the zoom is 1, so it never drops
  // below one.
  EXPECT_EQ(msg::getZoomFactor(zoom), 4u);
  msg::handleConfigureWidth_Height(zoom, 10, 10);
  EXPECT_EQ(msg::getZoomFactor(zoom), 1u);
  msg::increaseZoom(zoom);
  EXPECT_EQ(msg::getZoomFactor(zoom), 2u);
  EXPECT_EQ(zoom->height, 160u);
  // The second decrease from 1 leaves the zoom at 1.
  msg::decreaseZoom(zoom);
  msg::decreaseZoom(zoom);
  EXPECT_EQ(msg::getZoomFactor(zoom), 1u);
}

TEST_F(RasterTest, ZoomOfZeroIsRefusedWithAWarning) {
  auto* zoom = static_cast<ZoomRaster*>(make("ZoomRaster", 8, 8));
  msg::setZoomFactor(zoom, 3);
  testing::internal::CaptureStderr();
  // Refused with a report; the zoom stays 3 and the back store stays 8 × 3 = 24 wide.
  msg::setZoomFactor(zoom, 0);
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("Zoom factor 0 ignored; the zoom stays 3.\n"), std::string::npos) << report;
  EXPECT_EQ(msg::getZoomFactor(zoom), 3u);
  EXPECT_EQ(zoom->width, 24u);
  // Click handling divides by the zoom, so this checks the refused 0 never reached it.
  msg::handleButton_X_Y(zoom, 1, 5, 5);  // no division by zero anywhere
}

TEST_F(RasterTest, ZoomRasterInsideAnInnerFrameIsAnError) {
  // The ZoomRaster's parent is a frame inside another frame, not a top level. The case names the
  // report expected from its createEnd.
  id top = msg::create(objc_get_class("Frame"), _obj_globalZone);
  id inner = msg::createParent(objc_get_class("Frame"), top);
  const Misuse cases[] = {
      {"inner frame", [&] { make("ZoomRaster", 8, 8, inner); }, "-[ZoomRaster createEnd]",
       "Warning: ZoomRaster created as child of non toplevel.\nResize code probably\nwill not work.\n"},
  };
  expectReports(cases);
  msg::drop(inner);
  msg::drop(top);
}

// The screen of the tests is 1024 by 768: a raster's window takes at most
// 768 by 576 of it.
TEST_F(RasterTest, APictureLargerThanTheRoomScrollsAndClicksFindThePixelShown) {
  // 1000 by 700 does not fit the 768 by 576 room, so the frame is clipped to the room. The x bar
  // shows 768/1000 = 0.768 of the picture, and the y bar shows 576/700 = 0.822857....
  Raster* raster = make("Raster", 1000, 700);
  msg::pack(raster);
  const std::string frame = raster->widgetName, xBar = frame + "XBar", yBar = frame + "YBar";
  run("update");
  EXPECT_EQ(run(frame + " cget -width") + "x" + run(frame + " cget -height"), "768x576");
  EXPECT_EQ(run(xBar + " get"), "0.0 0.768");
  EXPECT_EQ(run(yBar + " get"), "0.0 0.8228571428571428");

  // The far corner, reached past the end: the view stops at the picture's edge.
  msg::fillRectangleX0_Y0_X1_Y1_Color(raster, 990, 690, 1000, 700, Green);
  // The view is held to the picture's end: 1000 − 768 = 232 and 700 − 576 = 124. The x bar then
  // reads from 232/1000 = 0.232 to 1.0.
  msg::setViewX_Y(raster, 2000, 2000);
  EXPECT_EQ(msg::getViewX(raster), 232);
  EXPECT_EQ(msg::getViewY(raster), 124);
  EXPECT_EQ(run(xBar + " get"), "0.232 1.0");
  const Window window = Tk_WindowId(raster->private_->tkwin);
  // Window pixel 767, 575 shows picture pixel 999, 699, inside the green corner. Pixel 757, 565
  // shows 989, 689, just outside it.
  EXPECT_EQ(pixelAt(raster, window, 767, 575), pixel(Green));
  EXPECT_EQ(pixelAt(raster, window, 757, 565), black());

  Raster* client = make("Raster", 5, 5);
  msg::setButton_Client_Message(raster, 1, client, msg::setWidth_Height.sel);
  // The click adds the view to its position: 232 + 760 = 992 and 124 + 570 = 694.
  run("event generate " + frame + " <ButtonPress-1> -x 760 -y 570");
  drain();
  EXPECT_EQ(msg::getWidth(client), 992u);
  EXPECT_EQ(msg::getHeight(client), 694u);

  // The bars and the wheel move the view as Tk's bindings drive them.
  const struct {
    std::string command;
    int x, y;
  } moves[] = {
      {"{*}[" + xBar + " cget -command] moveto 0", 0, 124},
      {"{*}[" + xBar + " cget -command] scroll 1 pages", 768 * 9 / 10, 124},
      {"{*}[" + yBar + " cget -command] scroll -1 units", 691, 124 - 576 / 20},
      {"event generate " + frame + " <ButtonPress-4>", 691, 124 - 2 * (576 / 20)},
      {"event generate " + frame + " <Shift-ButtonPress-5>", 691 + 768 / 20, 124 - 2 * (576 / 20)},
  };
  for (const auto& m : moves) {
    run(m.command);
    drain();
    EXPECT_EQ(msg::getViewX(raster), std::min(m.x, 232)) << m.command;
    EXPECT_EQ(msg::getViewY(raster), m.y) << m.command;
  }

  // Once the picture fits, the bars go and the whole of it shows.
  msg::setWidth_Height(raster, 500, 300);
  EXPECT_EQ(run("winfo exists " + xBar) + run("winfo exists " + yBar), "00");
  EXPECT_EQ(msg::getViewX(raster), 0);
  EXPECT_EQ(msg::getViewY(raster), 0);
  EXPECT_EQ(run(frame + " cget -width") + "x" + run(frame + " cget -height"), "500x300");
}

// fitZoomUpTo takes the largest zoom no higher than its limit at which the picture fits 768 by
// 576. For example, 300 by 200 gives min(768/300, 576/200) = 2. For 800 by 100, 768/800 is 0, so
// the zoom is 1 and the picture scrolls.
TEST_F(RasterTest, ZoomFitsTheRoomOrScrollsAtOne) {
  const struct {
    unsigned width, height, largest, zoom;
    bool scrolls;
  } cases[] = {
      {80, 80, 4, 4, false},  {300, 200, 4, 2, false}, {100, 10, 3, 3, false},
      {800, 100, 4, 1, true}, {1000, 1000, 4, 1, true}, {20, 5000, 4, 1, true},
  };
  for (const auto& c : cases) {
    auto* zoom = static_cast<ZoomRaster*>(make("ZoomRaster", 10, 10));
    msg::pack(zoom);
    msg::setWidth_Height(zoom, c.width, c.height);
    msg::fitZoomUpTo(zoom, c.largest);
    const std::string top = msg::getWidgetName(zoom->parent), frame = zoom->widgetName;
    EXPECT_EQ(msg::getZoomFactor(zoom), c.zoom) << c.width << "x" << c.height;
    EXPECT_EQ(run("winfo exists " + frame + "XBar") == "1" || run("winfo exists " + frame + "YBar") == "1", c.scrolls)
        << c.width << "x" << c.height;
    // Whole cells and the picture's shape only for a window that shows it all.
    EXPECT_EQ(run("wm grid " + top).empty(), c.scrolls) << c.width << "x" << c.height;
    // The window's own resizes, the scroll bars' among them, never zoom past the room.
    run("update");
    // A resize from the window itself zooms as far as the room allows, whatever limit fitZoomUpTo
    // had. For 80 by 80 that is min(9, 7) = 7, while a scrolling picture stays at 1.
    msg::handleConfigureWidth_Height(zoom, 2000, 2000);
    EXPECT_EQ(msg::getZoomFactor(zoom), c.scrolls ? 1u : std::min(768 / c.width, 576 / c.height))
        << c.width << "x" << c.height;
  }

  // A click in the scrolled view finds the cell under it.
  auto* zoom = static_cast<ZoomRaster*>(make("ZoomRaster", 400, 300));
  msg::setZoomFactor(zoom, 2);
  // 400 by 300 at zoom 2 is 800 by 600 pixels, so the view is held to 32, 24. The click at 11, 575
  // then lands on cell (32 + 11)/2 = 21, (24 + 575)/2 = 299.
  msg::setViewX_Y(zoom, 800, 600);
  Raster* client = make("Raster", 5, 5);
  msg::setButton_Client_Message(zoom, 3, client, msg::setWidth_Height.sel);
  msg::handleButton_X_Y(zoom, 3, 11, 575);
  EXPECT_EQ(msg::getWidth(client), (32u + 11) / 2);
  EXPECT_EQ(msg::getHeight(client), (24u + 575) / 2);
}

TEST_F(RasterTest, PicturesBeyondWhatTheDisplayHoldsAreRefused) {
  const struct {
    unsigned long long width, height;
    bool held;
  } sizes[] = {{32767, 1, true}, {32768, 1, false}, {1, 32768, false}, {8192, 8192, true}, {8193, 8192, false}};
  // A side may be at most 32767 pixels and the whole at most 67108864 pixels, which is 8192 by
  // 8192. So 8193 by 8192 is refused though both sides are short enough.
  for (const auto& s : sizes) EXPECT_EQ(voduva_raster_canHold(s.width, s.height), s.held) << s.width << "x" << s.height;

  auto* zoom = static_cast<ZoomRaster*>(make("ZoomRaster", 100, 100));
  msg::setZoomFactor(zoom, 2);
  const struct {
    std::function<void()> action;
    const char* report;
  } cases[] = {
      {[&] { msg::setWidth_Height(zoom, 20000, 10); },
       "A picture of 40000 by 20 pixels is larger than a raster holds: at most 32767 pixels a side and 67108864 in "
       "all. The raster stays 200 by 200.\n"},
      {[&] { msg::setZoomFactor(zoom, 400); }, "A picture of 40000 by 40000 pixels"},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    c.action();
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find(c.report), std::string::npos) << report;
    EXPECT_EQ(msg::getZoomFactor(zoom), 2u);
    EXPECT_EQ(msg::getWidth(zoom), 100u);
    EXPECT_EQ(zoom->width, 200u);
  }
}
