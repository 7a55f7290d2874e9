// Messages of the colour maps and rasters. Colour indexes are unsigned
// chars (0 to 255); pixel values are the display's.
#pragma once

#include "defobj/messages.h"

namespace msg {
// Colormap.
inline const Message<unsigned long*()> map{"map"};
// Both answer display pixel values, not colour indexes.
inline const Message<unsigned long()> white{"white"};
inline const Message<unsigned long()> black{"black"};
// Ask about, and clear, one colour index.
inline const Message<BOOL(unsigned char)> colorIsSet{"colorIsSet:"};
inline const Message<id(unsigned char)> unsetColor{"unsetColor:"};
// Gives the display pixel that a colour index is drawn with.
inline const Message<unsigned long(unsigned char)> pixelValue{"pixelValue:"};
// Each of the three setters names a colour index and answers a BOOL.
inline const Message<BOOL(unsigned char, const char*)> setColor_ToName{"setColor:ToName:"};
inline const Message<BOOL(unsigned char, double, double, double)> setColor_ToRed_Green_Blue{
    "setColor:ToRed:Green:Blue:"};
inline const Message<BOOL(unsigned char, double)> setColor_ToGrey{"setColor:ToGrey:"};
// Answers a colour index.
inline const Message<unsigned char()> nextFreeColor{"nextFreeColor"};

// Raster.
inline const Message<id(id)> setColormap{"setColormap:"};
// Answers the colormap given by setColormap:.
inline const Message<id()> getColormap{"getColormap"};
inline const Message<int()> getViewX{"getViewX"};
inline const Message<int()> getViewY{"getViewY"};
// Sets the place of the view, with getViewX and getViewY reading it back.
inline const Message<id(int, int)> setViewX_Y{"setViewX:Y:"};
// Ties a mouse button number to a client object and the selector to send it.
inline const Message<id(int, id, SEL)> setButton_Client_Message{"setButton:Client:Message:"};
inline const Message<id(int, int, int)> handleButton_X_Y{"handleButton:X:Y:"};
// Drawing messages take a colour index (0 to 255), which the colormap turns into a pixel; on a
// ZoomRaster the coordinates are logical cells.
inline const Message<id(int, int, unsigned char)> drawPointX_Y_Color{"drawPointX:Y:Color:"};
inline const Message<id(int, int, int, int, unsigned char)> fillRectangleX0_Y0_X1_Y1_Color{
    "fillRectangleX0:Y0:X1:Y1:Color:"};
// The three outlines also take a pen width before the colour.
inline const Message<id(int, int, int, int, unsigned, unsigned char)> ellipseX0_Y0_X1_Y1_Width_Color{
    "ellipseX0:Y0:X1:Y1:Width:Color:"};
inline const Message<id(int, int, int, int, unsigned, unsigned char)> lineX0_Y0_X1_Y1_Width_Color{
    "lineX0:Y0:X1:Y1:Width:Color:"};
inline const Message<id(int, int, int, int, unsigned, unsigned char)> rectangleX0_Y0_X1_Y1_Width_Color{
    "rectangleX0:Y0:X1:Y1:Width:Color:"};
// Takes the object to draw and the place, sending it drawX:Y:.
inline const Message<id(id, int, int)> draw_X_Y{"draw:X:Y:"};
// What draw:X:Y: sends to the object drawn.
inline const Message<id(int, int)> drawX_Y{"drawX:Y:"};
// Both take no argument and answer an id.
inline const Message<id()> erase{"erase"};
inline const Message<id()> drawSelf{"drawSelf"};

// ZoomRaster.
inline const Message<unsigned()> getZoomFactor{"getZoomFactor"};
// A zoom factor is the number of pixels per cell edge.
inline const Message<id(unsigned)> setZoomFactor{"setZoomFactor:"};
inline const Message<id()> increaseZoom{"increaseZoom"};
inline const Message<id()> decreaseZoom{"decreaseZoom"};
// Takes the largest zoom to try; the zoom it chooses is 1 when no zoom up to it lets the picture
// fit.
inline const Message<id(unsigned)> fitZoomUpTo{"fitZoomUpTo:"};
// Sent only to a ZoomRaster.
inline const Message<id(int, int, int, int, unsigned char)> fillCenteredRectangleX0_Y0_X1_Y1_Color{
    "fillCenteredRectangleX0:Y0:X1:Y1:Color:"};
// Both take a new width and height; on a ZoomRaster a configure changes the zoom only after pack
// has set its flag.
inline const Message<id(unsigned, unsigned)> handleConfigureWidth_Height{"handleConfigureWidth:Height:"};
inline const Message<id(unsigned, unsigned)> handleExposeWidth_Height{"handleExposeWidth:Height:"};
}  // namespace msg
