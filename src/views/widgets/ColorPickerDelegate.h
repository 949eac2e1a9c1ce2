#pragma once

class ColorPickerController;

// Hears the colour picker's Save and Cancel; reads the chosen colour from
// the picker and closes it. Both optional.
class ColorPickerDelegate
{
public:
    virtual ~ColorPickerDelegate() = default;
    virtual void colorPickerSaved(ColorPickerController *picker) { (void)picker; }
    virtual void colorPickerCancelled(ColorPickerController *picker) { (void)picker; }
};
