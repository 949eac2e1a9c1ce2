#pragma once

// A colour as hue (0 to 360), saturation and brightness (0 to 100), whole
// numbers, with the same three as fractions of 1 beside them.
struct HSVType
{
    int hueValue = 0;
    int saturationValue = 0;
    int brightnessValue = 0;
    double hue = 0;
    double saturation = 0;
    double brightness = 0;
};
