// Small helpers shared by the whole game: bit flags, the one-decimal number text,
// dice, and the soft shadow drawn around window panels.
#pragma once
#include <string>

// 1 when bit n (value 1 << n) of the value is set, else 0; bit 31 of a negative value is 1.
int CheckBit(int value, int bit);
void SetBit(int& var, int bit);
void ClearBit(int& var, int bit);
void ToggleBit(int& var, int bit);

// The number as text with one decimal, rounded half up on the hundredths digit
// ("0.0" for anything below 0.05, negatives included).
std::string Round(double value);

// The sum of count draws from low to high (either order); 0 for a count of 0 or less.
int RollDice(int count, int low, int high);

// Five black one-pixel rings outside the rectangle, alpha 0.7 fading by 0.16 per
// ring; leaves the colour white and alpha 1.
void GUI_SHADE(int x, int y, int w, int h);

// Window services of another desktop platform: nothing to do here.
void CenterWindow();
int SetCornerIcon();
int ccDetectVista();  // always 0
