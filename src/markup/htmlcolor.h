#pragma once

#include <QString>

namespace brelto {

// A colour value as the colour lists and dialogs hand it over: the lowest byte is
// red, the next green, the next blue. -1 stands for no colour.
inline constexpr int kNoColor = -1;
constexpr int colorValue(int red, int green, int blue) {
    return (red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16;
}

// "#RRGGBB" for a colour value: red first, then green, then blue, upper-case digits.
// Bits above the blue byte are ignored; kNoColor (any negative value) gives "".
QString Color2HTML(int color);

// The colour value of a colour field's text: trimmed, one leading "#" dropped, the
// character pairs 1-2, 3-4 and 5-6 read as red, green and blue (a missing pair is
// empty). kNoColor for an empty text or pairs that are not base-16 digits.
int HTML2Color(const QString& text);

// The text normalised to "#RRGGBB" when it is exactly "#" and six base-16 digits in
// any case; empty otherwise. What a script may give as a chosen colour.
QString strictHtmlColor(const QString& text);

} // namespace brelto
