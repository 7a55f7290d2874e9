/*
 * Draws pictures off screen and shows them in a Tk frame. Each drawing call paints into a pixmap
 * (the bitmap), mapping the raster's colour indices through a colour table of blocks, and drawSelf
 * copies the visible part of it to the window. A picture wider or taller than three quarters of
 * the screen is shown through a view that scroll bars and the wheel move, and clicks are turned
 * back into picture pixels before they reach the client of that button. Resizing swaps in a new
 * bitmap, erases it and copies or scales the old picture into it. The window, context and bitmap
 * exist only after createEnd, and drop frees them.
 */
#include "voduva/Raster.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>

#include "defobj/Zone.h"
#include "defobj/phase.h"
#include "defobj/raise.h"
#include "misc/debugabort.h"
#include "runtime/registration.h"
#include "voduva/voduva.h"

namespace {

Display* displayOf(Raster* raster) { return Tk_Display(raster->private_->tkwin); }

Tk_Window topLevelOf(Tk_Window window) {
  while (window && !Tk_IsTopLevel(window)) window = Tk_Parent(window);
  return window;
}

// The pixel value of a colour index: shifted by the raster's newest block;
// beyond the table it is black.
unsigned long pixelFor(Raster* raster, unsigned char color) {
  // The newest block owned by this raster wins. For example, with a block of another owner at
  // offset 0 and the raster's block at offset 16, colour 3 reads entry 19. With no block of its
  // own, the index is used as it stands.
  const RasterBitmap* bitmap = raster->private_->bitmap;
  unsigned index = color;
  for (unsigned block = bitmap->blockCount; block-- > 0;)
    if (bitmap->blockOwners[block] == raster) {
      index += bitmap->blockOffsets[block];
      break;
    }
  if (index < bitmap->colorCount) return bitmap->colors[index];
  return BlackPixelOfScreen(Tk_Screen(raster->private_->tkwin));
}

// Readies the graphics context to draw in a colour with a pen width.
void usePen(Raster* raster, unsigned char color, unsigned penWidth) {
  // Each drawing call sets both the colour and the width here, so it does not matter what the
  // previous call or voduva_raster_clear left in the shared context.
  GC gc = raster->private_->gc;
  XSetForeground(displayOf(raster), gc, pixelFor(raster, color));
  XSetLineAttributes(displayOf(raster), gc, penWidth, LineSolid, CapButt, JoinMiter);
}

Drawable backStore(Raster* raster) { return raster->private_->bitmap->pixmap; }

// Clips the span [from, to) to [0, limit); answers whether anything is left.
bool clip(int& from, int& to, unsigned limit) {
  // For example, from -5 and to 10 with a limit of 8 become 0 and 8, and the answer is true. A
  // span lying wholly outside the limit ends with from not below to, and the answer is false.
  from = std::max(from, 0);
  to = std::min<long>(to, limit);
  return from < to;
}

void freeBitmap(Raster* raster, RasterBitmap* bitmap) {
  if (!bitmap) return;
  id zone = msg::getZone(raster);
  XFreePixmap(displayOf(raster), bitmap->pixmap);
  if (bitmap->colors) msg::free(zone, bitmap->colors);
  msg::free(zone, bitmap);
}

bool sameColors(const RasterBitmap* bitmap, unsigned block, const unsigned long* colors, unsigned count) {
  const unsigned offset = bitmap->blockOffsets[block];
  // A block ends where the next one begins, and the last block ends at the end of the table.
  const unsigned end = block + 1 < bitmap->blockCount ? bitmap->blockOffsets[block + 1] : bitmap->colorCount;
  return end - offset == count && std::equal(colors, colors + count, bitmap->colors + offset);
}

// Registers the owner's colours as a block of the bitmap's colour table;
// an identical block of the owner is reused.
void registerBlock(id zone, RasterBitmap* bitmap, id owner, const unsigned long* colors, unsigned count) {
  // Only the owner's newest block is compared. An older block with the same colours is not looked
  // for, so a different newest block leads to a new block being appended.
  for (unsigned block = bitmap->blockCount; block-- > 0;)
    if (bitmap->blockOwners[block] == owner) {
      if (sameColors(bitmap, block, colors, count)) return;
      break;
    }
  if (bitmap->blockCount == 256)
    raiseAt(PaletteError, "voduva_raster_setColormap", "No room for another block of colours.\n");
  // The table is grown by making a new copy each time. The old table is freed once it has been
  // copied, so the bitmap always holds exactly one table.
  auto* table = static_cast<unsigned long*>(msg::alloc(zone, (bitmap->colorCount + count + 1) * sizeof(unsigned long)));
  if (bitmap->colors) {
    std::copy(bitmap->colors, bitmap->colors + bitmap->colorCount, table);
    msg::free(zone, bitmap->colors);
  }
  std::copy(colors, colors + count, table + bitmap->colorCount);
  bitmap->colors = table;
  bitmap->blockOwners[bitmap->blockCount] = owner;
  bitmap->blockOffsets[bitmap->blockCount++] = bitmap->colorCount;
  bitmap->colorCount += count;
}

// For example, on a screen 1920 pixels wide there is room for 1440, so a 2000-pixel picture shows
// 1440 columns and a 300-pixel picture shows all 300.
unsigned viewWidth(Raster* raster) { return std::min(raster->width, voduva_raster_roomWidth(raster)); }
unsigned viewHeight(Raster* raster) { return std::min(raster->height, voduva_raster_roomHeight(raster)); }

// Where the picture is larger than the window, a scroll bar on that axis
// packed beside the raster's frame in its parent; moving it moves the view.
// The wheel scrolls up and down, or left and right with Shift.
const char* const ScrollProcs = R"tcl(
proc voduva_rasterBar {raster frame axis picture view origin} {
  set bar $frame[string toupper $axis]Bar
  if {$picture <= $view} {
    destroy $bar
    return
  }
  if {![winfo exists $bar]} {
    if {$axis eq "x"} {
      scrollbar $bar -orient horizontal
      set place {-side bottom -fill x}
    } else {
      scrollbar $bar -orient vertical
      set place {-side right -fill y}
    }
    if {[winfo manager $frame] eq "pack"} {lappend place -before $frame}
    pack $bar {*}$place
  }
  $bar configure -command [list voduva_rasterScroll $raster $axis $picture $view]
  $bar set [expr {double($origin) / $picture}] [expr {double($origin + $view) / $picture}]
}
proc voduva_rasterScroll {raster axis picture view how amount {unit units}} {
  set x [$raster getViewX]
  set y [$raster getViewY]
  set step [expr {$unit eq "pages" ? $view * 9 / 10 : max($view / 20, 1)}]
  switch -- $how {
    moveto {set $axis [expr {round($amount * $picture)}]}
    scroll {set $axis [expr {[set $axis] + int($amount) * $step}]}
  }
  $raster setViewX: $x Y: $y
}
proc voduva_rasterWheel {frame axis amount} {
  set bar $frame[string toupper $axis]Bar
  if {[winfo exists $bar]} {{*}[$bar cget -command] scroll $amount units}
}
)tcl";

// Keeps the view inside the picture and the scroll bars at the view.
void showView(Raster* raster) {
  const unsigned width = viewWidth(raster), height = viewHeight(raster);
  // The upper bound cannot be negative, because the view is never larger than the picture. For
  // example, a picture 2000 wide with a view of 1440 keeps viewX between 0 and 560, so 700 becomes
  // 560.
  raster->viewX = std::clamp(raster->viewX, 0, static_cast<int>(raster->width - width));
  raster->viewY = std::clamp(raster->viewY, 0, static_cast<int>(raster->height - height));
  const char* name = msg::getObjectName(raster);
  const char* frame = raster->widgetName;
  // voduva_rasterBar removes an axis's bar once the picture fits and otherwise sets its slider to
  // the view. A bar's command calls back into setViewX:Y:, which comes back here, so the clamping
  // above also bounds scrolling.
  msg::eval(globalTkInterp, "voduva_rasterBar %s %s x %u %u %d; voduva_rasterBar %s %s y %u %u %d", name, frame,
            raster->width, width, raster->viewX, name, frame, raster->height, height, raster->viewY);
}

}  // namespace

id Raster::createBegin(Class cls, id zone) {
  auto* raster = static_cast<Raster*>(ArchivedGeometryWidget::createBegin(cls, zone));
  raster->width = 100;
  raster->height = 100;
  // -1 marks that no erase colour has been chosen yet; setColormap picks one the first time.
  raster->eraseColor = -1;
  return raster;
}

id Raster::createEnd() {
  ArchivedGeometryWidget::createEnd();
  // The frame must exist before voduva_raster_create looks up its window. The frame's empty
  // background leaves the painting of the window to drawSelf.
  msg::eval(globalTkInterp, "frame %s -background {} -width %u -height %u", widgetName, width, height);
  voduva_raster_create(this);
  const char* name = msg::getObjectName(this);
  // An exposed window is repainted from the bitmap, so nothing drawn is lost when the window is
  // covered.
  msg::eval(globalTkInterp, "bind %s <Expose> {%s drawSelf}", widgetName, name);
  msg::eval(globalTkInterp, "bind %s <ButtonPress> { %s handleButton: %s X: %s Y: %s }", widgetName, name, "%b",
            "%x", "%y");
  msg::eval(globalTkInterp, "%s", ScrollProcs);
  const struct {
    const char *event, *scroll;
  } wheel[] = {{"Button-4", "y -1"}, {"Button-5", "y 1"}, {"Shift-Button-4", "x -1"}, {"Shift-Button-5", "x 1"}};
  for (const auto& w : wheel)
    msg::eval(globalTkInterp, "bind %s <%s> {voduva_rasterWheel %s %s}", widgetName, w.event, widgetName, w.scroll);
  // The context and the bitmap are created against the window made to exist in
  // voduva_raster_create, which is why they come after it.
  voduva_raster_createContext(this);
  voduva_raster_createPixmap(this);
  // The widget takes the size of the view, not the picture, so a large picture does not make a
  // window larger than three quarters of the screen.
  ArchivedGeometryWidget::setWidth_Height(viewWidth(this), viewHeight(this));
  showView(this);
  msg::updateSize(this);
  return this;
}

id Raster::setColormap(id newColormap) {
  colormap = newColormap;
  map = msg::map(newColormap);
  // The erase colour takes the colormap's next free index, set to black, and only the first
  // colormap chooses it.
  if (newColormap && eraseColor == -1) {
    eraseColor = msg::nextFreeColor(newColormap);
    msg::setColor_ToName(newColormap, static_cast<unsigned char>(eraseColor), "black");
  }
  // The colours are registered in the current bitmap, which exists only after createEnd.
  voduva_raster_setColormap(this);
  return this;
}

id Raster::getColormap() { return colormap; }
unsigned Raster::getWidth() { return width; }
unsigned Raster::getHeight() { return height; }
// This goes out as a message rather than a direct call, so the receiver's own setWidth:Height:
// does the work.
id Raster::setWidth(unsigned newWidth) { return msg::setWidth_Height(this, newWidth, height); }
id Raster::setHeight(unsigned newHeight) { return msg::setWidth_Height(this, width, newHeight); }

// Before createEnd there is only the size to keep. The window takes the
// picture's size, or the room on the screen and a view that scrolls.
id Raster::setWidth_Height(unsigned newWidth, unsigned newHeight) {
  // Before createEnd there is no store yet. The size kept here is what createEnd builds the frame
  // and bitmap with.
  if (!private_) {
    width = newWidth;
    height = newHeight;
    return this;
  }
  return resizeScaled(newWidth, newHeight, 1, 1);
}

id Raster::resizeScaled(unsigned newWidth, unsigned newHeight, unsigned from, unsigned to) {
  // A size the raster cannot hold leaves everything as it was; voduva_raster_takes has already
  // warned.
  if (!voduva_raster_takes(this, newWidth, newHeight)) return this;
  const unsigned oldWidth = width, oldHeight = height;
  width = newWidth;
  height = newHeight;
  // When the picture shrinks, the top level is asked for the smaller view so that its window can
  // shrink too.
  if (newWidth < oldWidth || newHeight < oldHeight)
    Tk_GeometryRequest(topLevelOf(private_->tkwin), static_cast<int>(viewWidth(this)),
                       static_cast<int>(viewHeight(this)));
  // The order matters. The old bitmap is set aside, the new one takes over its colour table, it is
  // erased with the erase colour, the old picture is copied in, and only then is the old bitmap
  // freed.
  voduva_raster_savePixmap(this);
  ArchivedGeometryWidget::setWidth_Height(viewWidth(this), viewHeight(this));
  voduva_raster_createPixmap(this);
  msg::erase(this);
  voduva_raster_copy(this, oldWidth, oldHeight, from, to);
  voduva_raster_dropOldPixmap(this);
  showView(this);
  return msg::drawSelf(this);
}

int Raster::getViewX() { return viewX; }
int Raster::getViewY() { return viewY; }

id Raster::setViewX_Y(int x, int y) {
  viewX = x;
  viewY = y;
  // Before createEnd the view is only stored; showView in createEnd clamps it later.
  if (!private_) return this;
  showView(this);
  return msg::drawSelf(this);
}

namespace {

struct ButtonSlot {
  id* client;
  SEL* sel;
};

// Only buttons 1 to 3 have slots. Any other button gets an empty slot, which the callers report as
// a warning.
ButtonSlot slotOf(Raster* raster, int button) {
  switch (button) {
    case 1: return {&raster->button1Client, &raster->button1Sel};
    case 2: return {&raster->button2Client, &raster->button2Sel};
    case 3: return {&raster->button3Client, &raster->button3Sel};
    default: return {nullptr, nullptr};
  }
}

}  // namespace

id Raster::setButton_Client_Message(int button, id client, SEL sel) {
  const ButtonSlot slot = slotOf(this, button);
  if (!slot.client) {
    raiseAt(WarningMessage, "-[Raster setButton:Client:Message:]", "Don't know how to handle button %d, ignoring.\n",
            button);
    return this;
  }
  *slot.client = client;
  *slot.sel = sel;
  return this;
}

// The click is in the window; the client is told the pixel of the picture.
id Raster::handleButton_X_Y(int button, int x, int y) { return sendButton(button, x + viewX, y + viewY); }

// X reports the wheel as buttons 4 and 5, so an unknown button is only
// reported: it must not end the program.
id Raster::sendButton(int button, int x, int y) {
  const ButtonSlot slot = slotOf(this, button);
  if (!slot.client) {
    raiseAt(WarningMessage, "-[Raster handleButton:X:Y:]", "Button %d out of range.\n", button);
    return this;
  }
  // The client is sent a message only when both a client and a message are set. The coordinates
  // travel as integers cast to ids.
  if (*slot.client && *slot.sel)
    msg::perform_with_with(*slot.client, *slot.sel, reinterpret_cast<id>(static_cast<intptr_t>(x)),
                           reinterpret_cast<id>(static_cast<intptr_t>(y)));
  return this;
}

id Raster::drawPointX_Y_Color(int x, int y, unsigned char color) {
  voduva_raster_drawPoint(this, x, y, color);
  return this;
}

// The second corner is exclusive. For example, (2,3) to (5,7) fills 3 by 4 pixels, from column 2
// to column 4.
id Raster::fillRectangleX0_Y0_X1_Y1_Color(int x0, int y0, int x1, int y1, unsigned char color) {
  voduva_raster_fillRectangle(this, x0, y0, x1 - x0, y1 - y0, color);
  return this;
}

id Raster::ellipseX0_Y0_X1_Y1_Width_Color(int x0, int y0, int x1, int y1, unsigned penWidth, unsigned char color) {
  voduva_raster_ellipse(this, x0, y0, x1 - x0, y1 - y0, penWidth, color);
  return this;
}

// A line takes its end points as they are, unlike the shapes above, which are turned into a box.
id Raster::lineX0_Y0_X1_Y1_Width_Color(int x0, int y0, int x1, int y1, unsigned penWidth, unsigned char color) {
  voduva_raster_line(this, x0, y0, x1, y1, penWidth, color);
  return this;
}

id Raster::rectangleX0_Y0_X1_Y1_Width_Color(int x0, int y0, int x1, int y1, unsigned penWidth,
                                            unsigned char color) {
  voduva_raster_rectangle(this, x0, y0, x1 - x0, y1 - y0, penWidth, color);
  return this;
}

// The object draws itself with drawX:Y:; the raster only passes the call on.
id Raster::draw_X_Y(id object, int x, int y) {
  msg::drawX_Y(object, x, y);
  return this;
}

id Raster::erase() {
  voduva_raster_erase(this);
  return this;
}

id Raster::drawSelf() {
  voduva_raster_flush(this);
  return this;
}

// The frame of a raster with a parent of its own outlives the raster, so
// its bindings and scroll bars, which name the raster, go first.
void Raster::drop() {
  // voduva_raster_drop frees the bitmaps, the context and the store before the superclass drop
  // runs.
  if (!destroyedFlag)
    msg::eval(globalTkInterp,
              "if {[winfo exists %s]} {foreach event [bind %s] {bind %s $event {}}}; destroy %sXBar %sYBar",
              widgetName, widgetName, widgetName, widgetName, widgetName);
  voduva_raster_drop(this);
  ArchivedGeometryWidget::drop();
}

// The raster layer.

void voduva_raster_create(Raster* raster) {
  Tk_Window tkwin = voduva_nameToWindow(raster->widgetName);
  if (!tkwin)
    raiseAt(WindowCreation, "voduva_raster_create", "Error creating tkwin!\n%s", msg::result(globalTkInterp));
  // The X window has to exist now, because the context and the pixmap are created against its id.
  Tk_MakeWindowExist(tkwin);
  auto* store = static_cast<RasterStore*>(msg::alloc(msg::getZone(raster), sizeof(RasterStore)));
  // Zeroing leaves the bitmap, the old bitmap and the context null until they are made, which
  // voduva_raster_drop relies on when it checks each one.
  std::memset(store, 0, sizeof *store);
  store->tkwin = tkwin;
  raster->private_ = store;
}

bool voduva_raster_canHold(unsigned long long width, unsigned long long height) {
  // Each side is checked before the product, and the product is computed in unsigned long long.
  return width <= maxRasterSide && height <= maxRasterSide && width * height <= maxRasterPixels;
}

bool voduva_raster_takes(Raster* raster, unsigned long long width, unsigned long long height) {
  if (voduva_raster_canHold(width, height)) return true;
  // The warning names the size that was asked for and the size the raster keeps.
  raiseAt(WarningMessage, "voduva_raster_takes",
          "A picture of %llu by %llu pixels is larger than a raster holds: at most %llu pixels a side and %llu in "
          "all. The raster stays %u by %u.\n",
          width, height, maxRasterSide, maxRasterPixels, raster->width, raster->height);
  return false;
}

unsigned voduva_raster_roomWidth(Raster* raster) {
  // For example, a screen 1080 pixels high gives 810 rows of room.
  return static_cast<unsigned>(WidthOfScreen(Tk_Screen(raster->private_->tkwin))) * 3 / 4;
}

unsigned voduva_raster_roomHeight(Raster* raster) {
  return static_cast<unsigned>(HeightOfScreen(Tk_Screen(raster->private_->tkwin))) * 3 / 4;
}

void voduva_raster_createContext(Raster* raster) {
  XGCValues values;
  values.fill_style = FillSolid;
  values.clip_x_origin = 0;
  values.clip_y_origin = 0;
  raster->private_->gc = XCreateGC(displayOf(raster), Tk_WindowId(raster->private_->tkwin),
                                   GCFillStyle | GCClipXOrigin | GCClipYOrigin, &values);
}

// A new bitmap of the raster's size; during a resize it takes over the
// colour table of the old one.
void voduva_raster_createPixmap(Raster* raster) {
  RasterStore* store = raster->private_;
  auto* bitmap = static_cast<RasterBitmap*>(msg::alloc(msg::getZone(raster), sizeof(RasterBitmap)));
  std::memset(bitmap, 0, sizeof *bitmap);
  // X has no empty pixmaps; drawing is clipped to the raster's size anyway.
  bitmap->width = std::max(raster->width, 1u);
  bitmap->height = std::max(raster->height, 1u);
  bitmap->pixmap = XCreatePixmap(Tk_Display(store->tkwin), Tk_WindowId(store->tkwin), bitmap->width,
                                 bitmap->height, Tk_Depth(store->tkwin));
  // During a resize the new bitmap takes over the old one's blocks and table. The old bitmap's
  // colours pointer is cleared so that freeing it leaves the table in use.
  if (RasterBitmap* old = store->oldBitmap) {
    bitmap->blockCount = old->blockCount;
    bitmap->colorCount = old->colorCount;
    bitmap->colors = old->colors;
    std::copy(old->blockOwners, old->blockOwners + 256, bitmap->blockOwners);
    std::copy(old->blockOffsets, old->blockOffsets + 256, bitmap->blockOffsets);
    old->colors = nullptr;
  }
  store->bitmap = bitmap;
}

void voduva_raster_setColormap(Raster* raster) {
  if (!raster->colormap) {
    raiseAt(WarningMessage, "voduva_raster_setColormap", "colormap is nil");
    return;
  }
  // Every colour up to the colormap's next free index is registered as this raster's block.
  const unsigned count = msg::nextFreeColor(raster->colormap);
  registerBlock(msg::getZone(raster), raster->private_->bitmap, raster, raster->map, count);
}

void voduva_raster_erase(Raster* raster) {
  // The whole picture is filled through messages, so the fill goes through the same clipping as
  // any other rectangle.
  msg::fillRectangleX0_Y0_X1_Y1_Color(raster, 0, 0, static_cast<int>(msg::getWidth(raster)),
                                      static_cast<int>(msg::getHeight(raster)),
                                      static_cast<unsigned char>(raster->eraseColor));
}

void voduva_raster_drawPoint(Raster* raster, int x, int y, unsigned char color) {
  // A point outside the picture is ignored.
  if (x < 0 || y < 0 || static_cast<unsigned>(x) >= raster->width || static_cast<unsigned>(y) >= raster->height)
    return;
  usePen(raster, color, 0);
  XDrawPoint(displayOf(raster), backStore(raster), raster->private_->gc, x, y);
}

void voduva_raster_fillRectangle(Raster* raster, int x, int y, int width, int height, unsigned char color) {
  int x1 = x + width, y1 = y + height;
  if (!clip(x, x1, raster->width) || !clip(y, y1, raster->height)) return;
  usePen(raster, color, 0);
  XFillRectangle(displayOf(raster), backStore(raster), raster->private_->gc, x, y, x1 - x, y1 - y);
}

// The outlines lie inside their width by height box, as the box of a
// filled rectangle does.
void voduva_raster_ellipse(Raster* raster, int x, int y, int width, int height, unsigned penWidth,
                           unsigned char color) {
  if (width <= 0 || height <= 0) return;
  usePen(raster, color, penWidth);
  // X draws an outline one pixel wider and taller than the sizes it is given, hence the minus one.
  XDrawArc(displayOf(raster), backStore(raster), raster->private_->gc, x, y, width - 1, height - 1, 0, 360 * 64);
}

void voduva_raster_line(Raster* raster, int x0, int y0, int x1, int y1, unsigned penWidth, unsigned char color) {
  usePen(raster, color, penWidth);
  XDrawLine(displayOf(raster), backStore(raster), raster->private_->gc, x0, y0, x1, y1);
}

void voduva_raster_rectangle(Raster* raster, int x, int y, int width, int height, unsigned penWidth,
                             unsigned char color) {
  if (width <= 0 || height <= 0) return;
  usePen(raster, color, penWidth);
  XDrawRectangle(displayOf(raster), backStore(raster), raster->private_->gc, x, y, width - 1, height - 1);
}

void voduva_raster_flush(Raster* raster) {
  RasterStore* store = raster->private_;
  // An empty picture copies nothing.
  if (!raster->width || !raster->height) return;
  // The part of the bitmap at the view's origin goes to the window's top left corner. For example,
  // with viewX at 560 the window's first column shows picture column 560.
  XCopyArea(displayOf(raster), backStore(raster), Tk_WindowId(store->tkwin), store->gc, raster->viewX,
            raster->viewY, viewWidth(raster), viewHeight(raster), 0, 0);
}

// In the window, the strips right of and below the picture, up to the given size, are painted in
// the top level's background colour. This leaves the context's foreground changed until usePen
// sets it again.
void voduva_raster_clear(Raster* raster, unsigned width, unsigned height) {
  RasterStore* store = raster->private_;
  Tk_Window top = topLevelOf(store->tkwin);
  XSetForeground(displayOf(raster), store->gc, Tk_Attributes(top)->background_pixel);
  const Window window = Tk_WindowId(store->tkwin);
  if (width > raster->width)
    XFillRectangle(displayOf(raster), window, store->gc, static_cast<int>(raster->width), 0,
                   width - raster->width, height);
  if (height > raster->height)
    XFillRectangle(displayOf(raster), window, store->gc, 0, static_cast<int>(raster->height), width,
                   height - raster->height);
}

void voduva_raster_savePixmap(Raster* raster) {
  raster->private_->oldBitmap = raster->private_->bitmap;
  raster->private_->bitmap = nullptr;
}

void voduva_raster_copy(Raster* raster, unsigned width, unsigned height, unsigned from, unsigned to) {
  RasterStore* store = raster->private_;
  // Where the new picture reaches beyond the old one scaled, it stays erased.
  const auto reach = [&](unsigned oldSize, unsigned newSize) {
    // For example, an old width of 100 with from 1 and to 2 reaches 200, so a new width of 300
    // keeps its last 100 columns erased.
    return static_cast<unsigned>(std::min<unsigned long long>(newSize, 1ull * oldSize * to / from));
  };
  const unsigned newWidth = reach(width, raster->width), newHeight = reach(height, raster->height);
  if (!newWidth || !newHeight) return;
  Display* display = displayOf(raster);
  // Without scaling, the smaller of the two pictures is copied as it is, so shrinking crops the
  // right and bottom.
  if (from == to) {
    XCopyArea(display, store->oldBitmap->pixmap, store->bitmap->pixmap, store->gc, 0, 0, newWidth, newHeight, 0, 0);
    return;
  }
  XImage* old = XGetImage(display, store->oldBitmap->pixmap, 0, 0, width, height, AllPlanes, ZPixmap);
  // The new bitmap is read back so that the scaled pixels are written into an image of its own
  // format.
  XImage* scaled = XGetImage(display, store->bitmap->pixmap, 0, 0, newWidth, newHeight, AllPlanes, ZPixmap);
  if (!old || !scaled) debugabort("Raster", __LINE__, "voduva_raster_copy");
  // Each new pixel takes the old pixel nearest its scaled position. For example, with from 1 and
  // to 2, new pixel (5,3) takes old pixel (2,1).
  for (unsigned y = 0; y < newHeight; y++) {
    const unsigned oldY = static_cast<unsigned>(1ull * y * from / to);
    for (unsigned x = 0; x < newWidth; x++)
      XPutPixel(scaled, static_cast<int>(x), static_cast<int>(y),
                XGetPixel(old, static_cast<int>(1ull * x * from / to), static_cast<int>(oldY)));
  }
  XPutImage(display, store->bitmap->pixmap, store->gc, scaled, 0, 0, 0, 0, newWidth, newHeight);
  XDestroyImage(old);
  XDestroyImage(scaled);
}

// The colour table has already moved to the new bitmap, so only the old pixmap and the bitmap
// record are freed here.
void voduva_raster_dropOldPixmap(Raster* raster) {
  freeBitmap(raster, raster->private_->oldBitmap);
  raster->private_->oldBitmap = nullptr;
}

void voduva_raster_drop(Raster* raster) {
  RasterStore* store = raster->private_;
  // A raster dropped before createEnd has no store, and there is nothing to free.
  if (!store) return;
  freeBitmap(raster, store->oldBitmap);
  freeBitmap(raster, store->bitmap);
  if (store->gc) XFreeGC(displayOf(raster), store->gc);
  msg::free(msg::getZone(raster), store);
  raster->private_ = nullptr;
}

// The fields are registered by name, the store under "private". createBegin is listed as a class
// method, createEnd under the creating phase and the rest under the using phase.
REGISTER_CLASS(Raster, ArchivedGeometryWidget,
  ivar(&Raster::button1Client, "button1Client"),
  ivar(&Raster::button2Client, "button2Client"),
  ivar(&Raster::button3Client, "button3Client"),
  ivar(&Raster::button1Sel, "button1Sel"),
  ivar(&Raster::button2Sel, "button2Sel"),
  ivar(&Raster::button3Sel, "button3Sel"),
  ivar(&Raster::map, "map"),
  ivar(&Raster::colormap, "colormap"),
  ivar(&Raster::private_, "private"),
  ivar(&Raster::eraseColor, "eraseColor"),
  ivar(&Raster::width, "width"),
  ivar(&Raster::height, "height"),
  ivar(&Raster::viewX, "viewX"),
  ivar(&Raster::viewY, "viewY"),
  classMethod<&Raster::createBegin>(msg::createBegin),
  phase(Phase::Creating),
  method<&Raster::createEnd>(msg::createEnd),
  phase(Phase::Using),
  method<&Raster::setColormap>(msg::setColormap),
  method<&Raster::getColormap>(msg::getColormap),
  method<&Raster::getWidth>(msg::getWidth),
  method<&Raster::getHeight>(msg::getHeight),
  method<&Raster::setWidth>(msg::setWidth),
  method<&Raster::setHeight>(msg::setHeight),
  method<&Raster::setWidth_Height>(msg::setWidth_Height),
  method<&Raster::getViewX>(msg::getViewX),
  method<&Raster::getViewY>(msg::getViewY),
  method<&Raster::setViewX_Y>(msg::setViewX_Y),
  method<&Raster::setButton_Client_Message>(msg::setButton_Client_Message),
  method<&Raster::handleButton_X_Y>(msg::handleButton_X_Y),
  method<&Raster::drawPointX_Y_Color>(msg::drawPointX_Y_Color),
  method<&Raster::fillRectangleX0_Y0_X1_Y1_Color>(msg::fillRectangleX0_Y0_X1_Y1_Color),
  method<&Raster::ellipseX0_Y0_X1_Y1_Width_Color>(msg::ellipseX0_Y0_X1_Y1_Width_Color),
  method<&Raster::lineX0_Y0_X1_Y1_Width_Color>(msg::lineX0_Y0_X1_Y1_Width_Color),
  method<&Raster::rectangleX0_Y0_X1_Y1_Width_Color>(msg::rectangleX0_Y0_X1_Y1_Width_Color),
  method<&Raster::draw_X_Y>(msg::draw_X_Y),
  method<&Raster::erase>(msg::erase),
  method<&Raster::drawSelf>(msg::drawSelf),
  method<&Raster::drop>(msg::drop))
