/*
 * Holds the built-in pointer shapes as tables of steps and hands them out by kind. Each table is a
 * chain of moves in twips, 20 to the pixel, from a start point given in kOutlines; the steps of
 * each sub-path add up to zero, so it ends where it began. CursorOutline checks the kind and
 * returns the entry at that index.
 */
#include "writer/swf_cursor_outlines.h"

#include <string>

#include "writer/swf_errors.h"

namespace vidlomar {
namespace {

// The x steps 200 - 80 + 60 - 40 - 80 - 60 + 0 sum to 0, and so do the y steps; a changed step
// needs another one changed to match, or the outline stays open.
constexpr TOutlinePoint kKind0[] = {{200, 200},  {-80, 0},  {60, 140}, {-40, 20},
                                    {-80, -140}, {-60, 60}, {0, -280}};
constexpr TOutlinePoint kKind1[] = {{-20, -20}, {0, -60},   {-100, -160}, {0, -40},  {40, 0},
                                    {40, 60},   {0, -200},  {20, -20},    {20, 0},   {20, 20},
                                    {0, 140},   {0, -80},   {40, 0},      {20, 80},  {0, -60},
                                    {40, 0},    {20, 80},   {0, -60},     {40, 0},   {20, 20},
                                    {0, 100},   {-60, 100}, {0, 80},      {-20, 20}, {-120, 0}};
constexpr TOutlinePoint kKind2[] = {{80, -80}, {20, 0},  {0, 60},   {200, 0},  {0, -60},
                                    {20, 0},   {80, 80}, {-80, 80}, {-20, 0},  {0, -60},
                                    {-200, 0}, {0, 60},  {-20, 0},  {-80, -80}};
constexpr TOutlinePoint kKind3[] = {{80, 80},  {0, 20},   {-60, 0},   {0, 180}, {60, 0},
                                    {0, 20},   {-80, 80}, {-80, -80}, {0, -20}, {60, 0},
                                    {0, -180}, {-60, 0},  {0, -20},   {80, -80}};
constexpr TOutlinePoint kKind4[] = {{60, 60},   {140, -140}, {-60, -60}, {140, 0},  {0, 140},
                                    {-60, -60}, {-140, 140}, {60, 60},   {-140, 0}, {0, -140}};
constexpr TOutlinePoint kKind5[] = {{0, -140}, {140, 0},  {-60, 60}, {140, 140},   {60, -60},
                                    {0, 140},  {-140, 0}, {60, -60}, {-140, -140}, {-60, 60}};
// Two sub-paths: the seven steps before kPenUp close the first, the seven after it the second. The
// second starts at this kind's penUpX and penUpY, pixel (1, 1).
constexpr TOutlinePoint kKind6[] = {{60, 120}, {60, 0},   {-40, -120}, {120, 0}, {0, 240},
                                    {-200, 0}, {0, -240}, kPenUp,      {0, 300}, {80, -80},
                                    {60, 160}, {60, -20}, {-60, -160}, {80, 0},  {-220, -200}};
constexpr TOutlinePoint kKind7[] = {{240, 0},  {0, 40},    {-20, 0},  {0, 100},  {-60, 60},
                                    {0, 20},   {60, 60},   {0, 100},  {20, 0},   {0, 40},
                                    {-240, 0}, {0, -40},   {20, 0},   {0, -100}, {60, -60},
                                    {0, -20},  {-60, -60}, {0, -100}, {-20, 0},  {0, -40}};
constexpr TOutlinePoint kKind8[] = {{0, -120}, {80, -160}, {80, 40}, {-80, 160}, {-80, 80}};
constexpr TOutlinePoint kKind9[] = {{60, 160},  {-20, 60}, {20, 0},    {-20, 60}, {-80, 0},
                                    {-20, -60}, {20, 0},   {-20, -60}, {60, -160}};
constexpr TOutlinePoint kKind10[] = {{20, -20}, {0, -20},  {180, -180}, {-40, 0},    {60, -20},
                                     {20, -40}, {40, 0},   {20, 20},    {0, 40},     {-20, 20},
                                     {-20, 0},  {-20, 60}, {0, -40},    {-180, 180}, {-20, 0},
                                     {-20, 20}, {-20, -20}};

// The position in this table is the kind, so the order must stay. Start points allow for steps up
// or to the left: kind 2 starts at y 4 and rises 80 twips, 4 pixels, which puts its top at 0.
const TCursorOutline kOutlines[kCursorKinds] = {
    {1, 1, kKind0, 0, 0},  {6, 22, kKind1, 0, 0}, {1, 4, kKind2, 0, 0},   {5, 1, kKind3, 0, 0},
    {0, 7, kKind4, 0, 0},  {0, 7, kKind5, 0, 0},  {5, 14, kKind6, 1, 1},  {2, 1, kKind7, 0, 0},
    {1, 14, kKind8, 0, 0}, {4, 0, kKind9, 0, 0},  {0, 15, kKind10, 0, 0},
};

}  // namespace

const TCursorOutline& CursorOutline(int kind) {
    // Both -1 and 11 end here, before the table is indexed.
    if (kind < 0 || kind >= kCursorKinds)
        throw TSwfArgumentError("Unknown pointer kind " + std::to_string(kind));
    return kOutlines[kind];
}

}  // namespace vidlomar
