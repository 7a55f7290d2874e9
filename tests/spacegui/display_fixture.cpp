/*
 * Gives drawing tests a Tk interpreter once per process. Each test also gets a colormap in which
 * every index is its own grey, a zoomed 4 by 3 raster, and a 4 by 3 Discrete2d. Dot draws a single
 * coloured point, and colorAt reads a cell's pixels back from the raster's pixmap to find which
 * colormap index filled them. SetUp and TearDown create and drop the three objects around each
 * test.
 */
#include "display_fixture.h"

#include <X11/Xutil.h>

#include "defobj/Arguments.h"
#include "defobj/Zone.h"
#include "defobj/module.h"
#include "simtoolsgui/simtoolsgui.h"

// Draws one point of its colour at its own cell on the raster r, and answers itself.
id Dot::drawOn(id r) {
  msg::drawPointX_Y_Color(r, x, y, color);
  return this;
}

REGISTER_CLASS(Dot, CreateDrop, method<&Dot::drawOn>(msg::t_drawOn))

void register_display_specimens() { objc_register_Dot(); }

void DisplayTest::SetUpTestSuite() {
  // Later suites find the interpreter already made and skip creating the arguments and the GUI
  // again.
  if (globalTkInterp) return;
  const char* argv[] = {"spaceguitest"};
  arguments = msg::createArgc_Argv_appName_version_bugAddress_options_optionFunc_inhibitExecutableSearchFlag(
      objc_get_class("Arguments_c"), 1, argv, "spaceguitest", "1.0", "nobody", nullptr, nullptr, YES);
  initSimtoolsGUI();
}

void DisplayTest::SetUp() {
  colormap = msg::create(objc_get_class("Colormap"), _obj_globalZone);
  // Every index its own grey, so each pixel tells its index; the raster
  // keeps the highest free index for erasing and takes the ones below the
  // next free one after it.
  for (unsigned i = 0; i < 254; i++) msg::setColor_ToGrey(colormap, static_cast<unsigned char>(i), i / 255.0);
  // The raster is created before it gets its colormap, zoom and size. It is then packed and
  // erased, so every test starts from an erased raster.
  raster = msg::createBegin(objc_get_class("ZoomRaster"), _obj_globalZone);
  raster = msg::createEnd(raster);
  msg::setColormap(raster, colormap);
  msg::setZoomFactor(raster, zoom);
  msg::setWidth_Height(raster, 4, 3);
  msg::pack(raster);
  msg::erase(raster);
  lattice = msg::create_setSizeX_Y(objc_get_class("Discrete2d"), _obj_globalZone, 4, 3);
}

void DisplayTest::TearDown() {
  msg::drop(raster);
  msg::drop(colormap);
  msg::drop(lattice);
  // Runs Tk events until the call answers false, so nothing the drops queued carries over into the
  // next test.
  while (voduva_doOneEventAsync()) {}
}

Dot* DisplayTest::dot(int x, int y, unsigned char color) {
  auto* d = static_cast<Dot*>(msg::create(objc_get_class("Dot"), _obj_globalZone));
  d->x = x;
  d->y = y;
  d->color = color;
  return d;
}

// A zoomed cell fills its own square of zoom by zoom pixels.
int DisplayTest::colorAt(unsigned x, unsigned y) {
  auto* r = static_cast<Raster*>(raster);
  Display* display = Tk_Display(r->private_->tkwin);
  // Cell (x,y) covers the pixels from x·zoom and y·zoom up to, but not including, one zoom further
  // in each direction.
  const int x0 = static_cast<int>(x * zoom), y0 = static_cast<int>(y * zoom);
  const int x1 = x0 + zoom, y1 = y0 + zoom;
  XImage* image = XGetImage(display, r->private_->bitmap->pixmap, x0, y0, x1 - x0, y1 - y0, AllPlanes, ZPixmap);
  const unsigned long first = XGetPixel(image, 0, 0);
  bool uniform = true;
  for (int i = 0; i < x1 - x0; i++)
    for (int j = 0; j < y1 - y0; j++) uniform = uniform && XGetPixel(image, i, j) == first;
  XDestroyImage(image);
  // -1 means the square is not one colour, or its pixel matches none of the indices 0 to 253 that
  // SetUp set.
  if (!uniform) return -1;
  for (unsigned index = 0; index < 254; index++)
    if (msg::pixelValue(colormap, static_cast<unsigned char>(index)) == first) return static_cast<int>(index);
  return -1;
}
