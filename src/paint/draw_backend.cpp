#include "paint/draw_backend.hpp"

namespace pellox::paint {

namespace {

unsigned char level(int step, int steps) {
  return static_cast<unsigned char>((step * 255 + (steps - 1) / 2) / (steps - 1));
}

// The sixteen named colours at the start of the map.
constexpr rgb first_sixteen[16] = {
    {0, 0, 0},       {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
    {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
    {85, 85, 85},    {198, 113, 113}, {113, 198, 113}, {142, 142, 56},
    {113, 113, 198}, {142, 56, 142},  {56, 142, 142},  {170, 170, 170}};

} // namespace

rgb rgb_of(colour c) {
  if ((c & 0xffffff00u) != 0) {
    return {static_cast<unsigned char>(c >> 24), static_cast<unsigned char>(c >> 16),
            static_cast<unsigned char>(c >> 8)};
  }
  const int i = static_cast<int>(c);
  if (i < 16) {
    return first_sixteen[i];
  }
  if (i < 32) {
    // The toolkit's free slots; no chart colour uses them.
    return {0, 0, 0};
  }
  if (i < 56) {
    // The grey ramp; the toolkit's background grey (49) is 192.
    if (i == static_cast<int>(background_grey)) {
      return {192, 192, 192};
    }
    const unsigned char v = level(i - 32, 24);
    return {v, v, v};
  }
  // The colour cube: 5 reds, 8 greens, 5 blues.
  const int k = i - 56;
  return {level((k / 8) % 5, 5), level(k % 8, 8), level(k / 40, 5)};
}

} // namespace pellox::paint
