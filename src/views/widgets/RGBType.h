#pragma once

// A colour as red, green and blue levels (0 to 255), with the components
// (0 to 1) they were taken from beside them.
struct RGBType
{
    int redValue = 0;
    int greenValue = 0;
    int blueValue = 0;
    double red = 0;
    double green = 0;
    double blue = 0;
};
